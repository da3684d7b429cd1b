#pragma once

// The portions of the daily products that clients reserved for a day and a meal, and how many of
// them they used: the site's table `gtrltres`. The regular client is 999999.

#include <functional>
#include <string_view>

#include "tabledb/dictionary/catalogue.h"

inline constexpr int kRegularReservationClient = 999999;

// The server's lock under which a terminal changes the reservations.
inline constexpr std::string_view kMealReservationsLock = "GTRLTRES";

// Runs `change` on the reservations while this terminal holds their lock, so that it reads the
// rows as stored and two terminals that count a portion at once both count it; the rows that it
// writes are saved as one replicated change before another terminal may read them. `change`
// answers false to store nothing. While another terminal changes them, this waits until it has
// let go. False when they could not be stored; then nothing changed.
[[nodiscard]] bool ChangeMealReservations(const std::function<bool()>& change);
