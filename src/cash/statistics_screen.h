#pragma once

// "Statistics": the charts of one business day, their bar style, and their printout.

#include "core/dates.h"

class DailyRecords;

// Asks the day and shows its charts; a day without documents is refused.
void StatisticsMenu();
void ShowStatisticsChart(const DailyRecords& records, DayNumber day);
