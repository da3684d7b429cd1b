#pragma once

// The "Select Config" window of one report: its saved configurations, made, changed, deleted and
// printed. The report server's own configurations are not shown.

#include <string_view>

#include "core/dates.h"
#include "core/sml.h"

// With `first_day` -1 the window asks for the days and the printer itself, preset to the business
// date and the terminal's system printer; otherwise it prints over the days and on the printer
// given. The window stays until another mode is asked for; a request to go back ends here.
void SelectReportConfigDialog(const SMLnode& report, std::string_view report_path,
                              DayNumber first_day, DayNumber last_day, int printer);

// Loads the report and runs the window on it, its own dictionary current meanwhile.
void OpenReportAndSelectConfig(std::string_view report_path, DayNumber first_day,
                               DayNumber last_day, int printer);
