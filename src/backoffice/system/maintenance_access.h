#pragma once

// How a technician proves the right to the Maintenance menu: the letters of the maintenance
// password typed as the digits a shuffled keypad shows under them, or, on a site without one,
// the answer to a challenge of date, hour and number, computed with the site's maintenance key.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

inline constexpr int kKeypadLetters = 26;
using PinKeypad = std::array<int, kKeypadLetters>;

// The digits 1 to 5 five times over, and one more 1: one digit under each letter A to Z.
PinKeypad StartingPinKeypad();

// Swaps every position with one drawn among all of them, from a generator seeded with the clock's
// seconds.
void ShufflePinKeypad(std::span<int> digits);

// The typed digits are right when there is one for each letter of the password, and each is the
// digit that the keypad shows under that letter. A password with anything but A to Z never matches.
bool IsKeypadAnswerRight(std::string_view password, const PinKeypad& keypad,
                         std::string_view typed);

// A blank maintenance password (missing, or only characters 1 to 32) leaves the challenge.
bool IsBlankMaintenancePassword(std::string_view password);

// The setting that holds the site's maintenance key, drawn when the site was made.
inline constexpr std::string_view kMaintenanceKeySetting = "MaintenanceKey";

struct ChallengeQuestion {
  std::string date;  // dd/mm/yyyy
  std::string hour;  // hh:mm:ss
  int number = 0;    // 0 to 99999
};

struct ChallengeResponses {
  std::string eventual;  // Seven digits: one pass through the Maintenance menu.
  std::string visit;     // Eight digits: a maintenance visit.
};

// Empty responses when there is no key: then every answer is refused.
ChallengeResponses ComputeChallengeResponses(std::string_view key,
                                             const ChallengeQuestion& question);

enum class ChallengeOutcome { kVisit, kEventual, kRefused, kLeft };

ChallengeOutcome CheckChallengeAnswer(std::string_view key, const ChallengeQuestion& question,
                                      std::string_view typed);

// MANUTC keeps the start of a visit with each of its 20 positions shifted, so that it does not
// read as a date in the table.
std::string EncodeMaintenanceStart(std::string_view text);
std::string DecodeMaintenanceStart(std::string_view stored);
