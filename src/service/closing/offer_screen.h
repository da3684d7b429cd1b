#pragma once

// "Offer": giving part of the bill away. The employee moves the offered lines to the right and
// sets the share offered, as a percentage or as an amount; the percentage is remembered for the
// employee on every terminal.

#include <optional>

struct Mesa;

void OfferScreen(Mesa& table, int employee_code);

// The percentage that the employee offered last: 10 when there is none.
double RememberedOfferPercentage(int employee_code);

// The percentage that an offered amount stands for on lines worth `full_value`: nothing when the
// amount is negative or above the value, or the lines are worth nothing.
std::optional<double> OfferPercentageOf(double amount, double full_value);
