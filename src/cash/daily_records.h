#pragma once

// The document tables of one business day: the live tables for today's, the day close's archive for
// a closed day.

#include <memory>
#include <string_view>

#include "core/dates.h"

class tabela;

class DailyRecords {
 public:
  virtual ~DailyRecords() = default;
  // That day's table of the registered name ("files.data.session"); null when it has none.
  virtual const tabela* FindTable(std::string_view name) const = 0;
};

// Null when the day's tables cannot be read.
std::unique_ptr<DailyRecords> OpenDailyRecords(DayNumber day);
// A closed day's tables as the day close archived them; null without an archive.
std::unique_ptr<DailyRecords> OpenArchivedRecords(DayNumber day);
