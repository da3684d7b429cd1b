#pragma once

// The window "Report data", in which a report's parameters are chosen for a configuration or for
// one run (see report_parameters.h for what it stores).

#include "core/dates.h"
#include "core/sml.h"

enum class ReportDataAnswer { kNoParameters = -1, kOk = 0, kCancel = 1 };

// What a run is asked for besides the parameters.
struct ReportRunRequest {
  DayNumber first_day = 0;
  DayNumber last_day = 0;
  int printer = 0;
};

// On OK the choices replace what `data` holds. With `run` the window asks for the days and the
// printer too, preset to the business date and the system printer, and keeps only the parameters;
// without, it asks for the closing events the configuration is printed at, and stores their flags
// after the parameters. Cancel changes nothing.
ReportDataAnswer ReportParametersDialog(const SMLnode& report, SMLnode& data,
                                        ReportRunRequest* run = nullptr);
