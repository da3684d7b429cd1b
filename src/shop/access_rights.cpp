/*
 * Answers permission questions in layers: a maintenance override first, then the level's own row,
 * then the built-in default. The employee question is reduced to the level question through the
 * `category` of the employee's row. The two level queries that skip the override show what is
 * stored, even while maintenance is open. The PIN functions stand apart and share one scrambling
 * routine that is run with two pairs of tables.
 */
#include "shop/access_rights.h"

#include <algorithm>
#include <array>

#include "core/format.h"
#include "shop/startup_defaults.h"
#include "shop/toolbar_options.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/people.h"

namespace {

constexpr std::array kDefaultDeniedOptions = {AccessOption::kCreateCreditNotes};

// Both conditions must hold. A missing MNTTOT counts as 0, so an open maintenance period alone
// overrides nothing.
bool MaintenanceOverride() {
  return StartupDefaults.maintenance_open && GetConfigInt("MNTTOT", 0) != 0;
}

bool LevelRowOrDefault(int level, AccessOption option) {
  // Options are 100 or more and levels at most 99: this never meets a conditioned-access row.
  if (const auto row = gtrlaccs.FindByKey(level, static_cast<int>(option))) return row->allow != 0;
  return AccessOptionDefault(option);
}

using DigitTable = std::array<int, 10>;
using PositionTable = std::array<int, 4>;

// Fixed for good: stored PINs depend on them.
constexpr DigitTable kEncodeDigits = {7, 3, 9, 0, 5, 1, 8, 2, 6, 4};
constexpr PositionTable kEncodePositions = {2, 0, 3, 1};
// Each decode table is the inverse of its encode table: 7 stands at place 0 above, so 0 stands at
// place 7 here. Changing one without the other breaks the round trip.
constexpr DigitTable kDecodeDigits = {3, 5, 7, 1, 9, 4, 8, 0, 6, 2};
constexpr PositionTable kDecodePositions = {1, 3, 0, 2};

// Expects 0 to 9999, padded to four digits so that leading zeros take part. Encoding 1234 picks 3,
// 1, 4, 2 and maps them to 0, 3, 5, 9, which gives 359; decoding reads that as 0359 and returns
// 1234.
int Scramble(int number, const DigitTable& digits, const PositionTable& positions) {
  const std::string text = Format("%04d", number);
  int result = 0;
  for (const int position : positions) {
    const char c = text[position];
    const int digit = c >= '0' && c <= '9' ? c - '0' : 0;
    result = result * 10 + digits[digit];
  }
  return result;
}

}  // namespace

bool AccessOptionDefault(AccessOption option) {
  return std::ranges::find(kDefaultDeniedOptions, option) == kDefaultDeniedOptions.end();
}

bool IsOptionAllowedForLevel(int level, AccessOption option) {
  if (MaintenanceOverride()) return true;
  return LevelRowOrDefault(level, option);
}

bool AccessLevelOptionAllowed(int level, AccessOption option) {
  return LevelRowOrDefault(level, option);
}

bool PendingAccessLevelOptionAllowed(int level, AccessOption option) {
  // Readers see the working copy while an edit session of the table is open.
  return LevelRowOrDefault(level, option);
}

bool IsOptionAllowedForEmployee(int employee, AccessOption option) {
  if (MaintenanceOverride()) return true;
  const int code = static_cast<int>(option);
  // Only whole hundreds are modes: with nobody identified, 300 asks toolbar option 3, while 301
  // goes on to the employee lookup.
  if (employee == 0 && code % kModeOptionStep == 0 && code >= 100 && code <= 700) {
    return (GetTerminalToolbarOption(code / kModeOptionStep) &
            static_cast<int>(ToolbarOptionFlag::kEnabled)) != 0;
  }
  const auto row = gtrlmemp.FindByKey(employee);
  if (!row) return false;
  return IsOptionAllowedForLevel(row->category, option);
}

bool HasNoExclusionRow(int employee, int terminal) {
  return !gtrlexcl.ExistsByKey(terminal, ExclusionKind::kTerminal, employee,
                               ExcludedEntity::kEmployee);
}

int EncodeEmployeePin(int pin) { return Scramble(pin, kEncodeDigits, kEncodePositions); }

int DecodeEmployeePin(int stored) { return Scramble(stored, kDecodeDigits, kDecodePositions); }
