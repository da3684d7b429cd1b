#pragma once

// The portions of the daily products that clients reserved for a day and a meal, and how many of
// them they used: the site's table `gtrltres`. The regular client is 999999.

#include "tabledb/dictionary/catalogue.h"

inline constexpr int kRegularReservationClient = 999999;
