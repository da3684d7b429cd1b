#pragma once

// The two CSV files of a business day that an outside kitchen management system takes: the day's
// sales by half hour (PeriodSales) and the raw parts that the products sold used in theory
// (RawUsage). Written at every day close, and for a range of past days on demand, when the settings
// file's KitchenMinder is set.

#include <functional>
#include <string>
#include <vector>

#include "core/dates.h"

class DailyRecords;

// The lines of each file, without their line ends.
std::vector<std::string> KitchenPeriodSalesLines(const DailyRecords& day);
std::vector<std::string> KitchenRawUsageLines(const DailyRecords& day);

// Both files of the day into KitchenMinderFolder (files\export when empty). A file that cannot be
// written is told, and the other is written all the same.
void ExportKitchenSystemFiles(DayNumber day);

// The days of the range that have records, each exported; `progress` gets the share done before
// each, in percent. Nothing is exported when the range is refused.
void ExportKitchenSystemDays(DayNumber first, DayNumber last,
                             const std::function<void(int percent)>& progress);
