#pragma once

// Table reservations: a client books tables for some hours on one or more days. A stored
// reservation of several days means "these hours on each day", so day ranges and time ranges are
// compared apart, both ends inclusive.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tabledb/dictionary/site.h"

// Why the reservation cannot be stored: "Invalid period", or "Records superimpose" when another
// reservation meets it on a day and an hour for a table of both. Nothing when it can.
std::optional<std::string> ReservationConflict(const ReservationRow& reservation);
// The same, showing the reason as error 2693.
bool ValidateReservation(const ReservationRow& reservation);

// Every member of the set is a table, and none a self-consumption table.
bool TablesExist(std::string_view set_text);

// "%02d:%02d" of seconds after midnight, and the seconds of "hh:mm[:ss]": parts out of range, or
// a time beyond the day, read 0.
std::string ReservationTimeText(int seconds);
int ReadReservationTime(std::string_view text);
// Hours and minutes as typed: "20:30", "20", or "2030".
int ReadHourAndMinute(std::string_view text);

// Every reservation, or with `filter` those that meet the days and the hours, sorted by first day.
std::vector<ReservationRow> ReservationsToList(bool filter, DayNumber first_day, DayNumber last_day,
                                               int start_time, int end_time);

// The screens.
int NewReservationDialog();
void ReservationListScreen();
void ReservationChart();
