/*
 * Does the calculations behind the access to the Maintenance menu, without touching a window or a
 * table. One keypad array goes through the first three functions: it is filled, shuffled in place,
 * and then used to check the typed digits. The challenge is answered by computing both responses
 * again from the same key and question and comparing the texts. The start of a visit is encoded
 * and decoded with one shared shift per position.
 */
#include "backoffice/system/maintenance_access.h"

#include <random>

#include "core/clock.h"
#include "core/digest.h"
#include "core/format.h"

PinKeypad StartingPinKeypad() {
  PinKeypad keypad{};
  for (int i = 0; i < kKeypadLetters; ++i) keypad[i] = i % 5 + 1;
  return keypad;
}

void ShufflePinKeypad(std::span<int> digits) {
  // Without this, size() - 1 would wrap round to a huge upper limit for an empty span.
  if (digits.empty()) return;
  std::mt19937 generator(static_cast<std::uint32_t>(Now()));
  std::uniform_int_distribution<std::size_t> position(0, digits.size() - 1);
  // Swapping only moves digits about, so each digit still appears as often as before.
  for (std::size_t i = 0; i < digits.size(); ++i) std::swap(digits[i], digits[position(generator)]);
}

bool IsKeypadAnswerRight(std::string_view password, const PinKeypad& keypad,
                         std::string_view typed) {
  // The equal lengths are what makes typed[i] valid in the loop below.
  if (password.empty() || typed.size() != password.size()) return false;
  for (std::size_t i = 0; i < password.size(); ++i) {
    const char letter = password[i];
    // Also keeps the index into the keypad within 0 to 25. Small letters are refused, not
    // converted.
    if (letter < 'A' || letter > 'Z') return false;
    // If the keypad shows 4 under C, a C in the password needs the character 4 at the same place.
    if (typed[i] != static_cast<char>('0' + keypad[letter - 'A'])) return false;
  }
  return true;
}

bool IsBlankMaintenancePassword(std::string_view password) {
  for (const char c : password) {
    const auto code = static_cast<unsigned char>(c);
    // The first character that is not 1 to 32 decides: a zero ends the text as blank, anything
    // higher makes it a real password.
    if (code == 0 || code > 32) return code == 0;
  }
  return true;
}

namespace {

// The first fifteen hex digits of the keyed hash, as a number: 60 bits, so that a shell with
// signed 64-bit arithmetic computes the same.
std::uint64_t KeyedNumber(std::string_view key, std::string_view message) {
  const std::string hex = HmacSha256Hex(key, message);
  return std::stoull(hex.substr(0, 15), nullptr, 16);
}

}  // namespace

ChallengeResponses ComputeChallengeResponses(std::string_view key,
                                             const ChallengeQuestion& question) {
  if (key.empty()) return {};
  // The number is padded as the dialog shows it, so 42 enters the hash as 00042. The letter put in
  // front makes the two responses independent. Adding 1000000 to a remainder below 9000000 gives
  // 1000000 to 9999999, thus seven digits with no leading zero; the visit's response gets eight in
  // the same way.
  const std::string asked = Format("%s|%s|%05d", question.date, question.hour, question.number);
  return {
      .eventual = Format("%d", 1000000 + KeyedNumber(key, "E|" + asked) % 9000000),
      .visit = Format("%d", 10000000 + KeyedNumber(key, "V|" + asked) % 90000000),
  };
}

ChallengeOutcome CheckChallengeAnswer(std::string_view key, const ChallengeQuestion& question,
                                      std::string_view typed) {
  const ChallengeResponses responses = ComputeChallengeResponses(key, question);
  // Both responses are empty together, so testing one is enough.
  if (responses.visit.empty() || typed.empty()) return ChallengeOutcome::kRefused;
  if (typed == responses.visit) return ChallengeOutcome::kVisit;
  if (typed == responses.eventual) return ChallengeOutcome::kEventual;
  return ChallengeOutcome::kRefused;
}

namespace {

constexpr std::size_t kStartLength = 20;

// Gives 1 to 11: positions 0, 1, 2 and 3 shift by 1, 8, 4 and 11.
int Shift(std::size_t position) { return 1 + static_cast<int>(position * 7 % 11); }

}  // namespace

std::string EncodeMaintenanceStart(std::string_view text) {
  std::string stored(text.substr(0, kStartLength));
  for (std::size_t i = 0; i < stored.size(); ++i)
    stored[i] = static_cast<char>(stored[i] + Shift(i));
  return stored;
}

std::string DecodeMaintenanceStart(std::string_view stored) {
  std::string text(stored.substr(0, kStartLength));
  // Works only on text that starts at position 0 of the stored value, as each shift depends on the
  // position.
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(text[i] - Shift(i));
  return text;
}
