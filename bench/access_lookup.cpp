// The look-ups that every button and order line makes, on a large site: an employee's access
// option and the store number, each against one look-up of a row by its key in the same tables.

#include <random>
#include <string>
#include <vector>

#include "core/format.h"
#include "figure.h"
#include "shop/access_rights.h"
#include "shop/store_number.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/people.h"

namespace {

// Times two small reads against FindByKey on a table of 50,000 rows and caps each ratio: 4.0 for
// the access option, 1.0 for the store number. Both figures first fill the same global tables,
// outside the timed lambdas, so the fill does not count in either ratio.
constexpr int kEmployees = 50'000;
constexpr int kLevels = 99;
constexpr int kConfigRows = 50'000;

void FillLargeSite() {
  for (int code = 1; code <= kEmployees; ++code) {
    // The remainder plus one keeps the category within 1 to 99, the levels that get rows below:
    // employee 98 gets 99 and employee 99 gets 1.
    gtrlmemp.Insert({.code = code, .category = code % kLevels + 1});
  }
  for (int level = 1; level <= kLevels; ++level) {
    for (const AccessOptionEntry& entry : AccessOptionTable()) {
      gtrlaccs.Insert({level, static_cast<int>(entry.option), (level + entry.depth) % 2});
    }
  }
  for (int row = 0; row < kConfigRows; ++row) {
    gtrlsc01.Insert({row % 500, Format("K%05d", row), "", row});
  }
  gtrlsc01.Insert({0, "ZONABO", "12", 0});
}

const Figure kAccessOption("access_option_per_button", AtMost(4.0), [] {
  FillLargeSite();
  std::minstd_rand ours(5);
  // The same seed gives both sides the same run of employees.
  std::minstd_rand theirs(5);
  return TimeRatio(
      [&] {
        const int employee = static_cast<int>(ours() % kEmployees) + 1;
        benchmark::DoNotOptimize(
            IsOptionAllowedForEmployee(employee, AccessOption::kDeleteRequests));
      },
      [&] {
        const int employee = static_cast<int>(theirs() % kEmployees) + 1;
        benchmark::DoNotOptimize(gtrlmemp.FindByKey(employee));
      });
});

const Figure kStoreNumber("store_number_per_button", AtMost(1.0), [] {
  FillLargeSite();
  std::vector<std::string> keys;
  for (int row = 0; row < kConfigRows; ++row) keys.push_back(Format("K%05d", row));
  std::minstd_rand theirs(5);
  return TimeRatio([&] { benchmark::DoNotOptimize(GetStoreNumber()); },
                   [&] {
                     const int row = static_cast<int>(theirs() % kConfigRows);
                     // The pair must match the fill: row 1234 is stored under 234 and K01234.
                     benchmark::DoNotOptimize(gtrlsc01.FindByKey(row % 500, keys[row]));
                   });
});

}  // namespace
