#pragma once

// The current date record that printed documents copy at their start: the time of day from the
// clock and the date of the business day, which may lag the calendar after midnight.

#include "core/dates.h"
#include "printing/document_print_record.h"

struct CurrentDateTime {
  DocumentDateTime date_time;  // Second, minute, hour now; day, month and year of the business day.
  DayNumber business_date = 0;
  int weekday = 0;  // Of the business day, 0 = Sunday.
};

// Changes only through RefreshCurrentDateTime.
const CurrentDateTime& CurrentDate();
void RefreshCurrentDateTime();
