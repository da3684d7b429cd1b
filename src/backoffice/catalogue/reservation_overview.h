#pragma once

// The overview of the daily products' reservations: for each placeholder of the daily family, what
// is reserved and used today at the current meal, and what is reserved for the next two working
// days; with its printed report and the list of clients' unused reservations.

#include <string>
#include <vector>

#include "core/dates.h"

struct ReservationOverviewRow {
  int product = 0;
  std::string name;
  int reserved = 0;
  int used = 0;
  int next = 0;
  int after = 0;
};

struct ReservationOverview {
  DayNumber today = 0;
  DayNumber next = 0;
  DayNumber after = 0;
  int meal = 0;
  std::vector<ReservationOverviewRow> rows;
};

ReservationOverview BuildReservationOverview();
// The column heads: product, reserved, used, difference and the weekdays of the next two days.
std::vector<std::string> ReservationOverviewHeads(const ReservationOverview& overview);

void PrintReservationReport(const ReservationOverview& overview);
void PrintClientReservations(int meal);
