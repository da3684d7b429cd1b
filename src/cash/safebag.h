#pragma once

// Safebag withdrawals: money of the pay methods listed in SAFEBAG leaves a cashier into a sealed,
// bar-coded bag. The slip is printed twice and the money recorded as count movements of the
// cashier, described "0" and the bag code; a cancelled bag's movements read "1" and the code.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shop/cashier_movements.h"

using SafebagMethods = std::array<bool, kPayMethodCount>;
// The pay methods listed in SAFEBAG; nothing when it is blank, so that withdrawals are off.
std::optional<SafebagMethods> ReadSafebagSettings();

// The EAN-13 check digit of the first twelve digits.
int Ean13CheckDigit(std::string_view digits);

enum class SafebagCodeCheck {
  kUsable = 0,
  kInvalidCharacters = -1,
  kWrongSize = -2,
  kWrongChecksum = -3,
  kUsedToday = -4,
};
SafebagCodeCheck ValidateSafebagCode(std::string_view code);
// The warning that a refused code shows; empty for a usable one.
std::string_view SafebagCodeWarning(SafebagCodeCheck check);

struct SafebagWithdrawal {
  std::string code;
  PayMethodAmounts values{};
  // The supervisors at the start and at the confirmation.
  std::pair<int, int> supervisors{-1, -1};
};
// The control number that the slip carries, of the bag code, the store, the business date and the
// total in cents.
int SafebagControlNumber(std::string_view code, int store, DayNumber day, double total);
// Prints the slip twice and records the movements in one transaction; a total of zero prints and
// records nothing. False when the movements could not be stored.
[[nodiscard]] bool PrintWithdrawalSlip(int cashier, const SafebagWithdrawal& withdrawal);

// The withdrawals of the day that can be cancelled, by bag code with their totals, of the
// terminal's fixed cashier when it has one.
std::vector<std::pair<std::string, double>> CancellableWithdrawals();
// Marks the bag's movements as cancelled, which frees its code for the day.
[[nodiscard]] bool CancelWithdrawal(std::string_view code);

// Network message 22 with the text, to every other terminal.
void BroadcastNetworkText(std::string_view text);
