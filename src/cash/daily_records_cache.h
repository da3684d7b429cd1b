#pragma once

// The document tables of past business days, each opened once for the rest of the run: planning
// reads the same days again and again. An entry is never refreshed or removed, so a pointer that
// was handed out stays valid until the program ends; a day asked for while it was the business
// date stays as it was then opened, the live tables.

#include "cash/daily_records.h"

DailyRecords& DailyRecordsForDate(DayNumber day);
