#pragma once

// Unique codes: numbers printed on documents and tickets and read back at a gate or a meal
// counter, which pack the day, meal, store, item and issuer with a sequence the server hands out.

#include <optional>
#include <string>
#include <string_view>

#include "core/dates.h"

struct UidFields {
  DayNumber day = 0;
  int meal = 0;
  int store = 0;
  int item = 0;
  int offset = 0;
  long long key = 0;  // The code's value.
  int issuer = 0;
};

// The code as a decimal text of the layout's digits; none when it cannot be made.
std::optional<std::string> ComposeUidCode(const UidFields& fields, std::string_view layout);
