#pragma once

// Unique codes: numbers printed on documents and tickets and read back at a gate or a meal
// counter, which pack the day, meal, store, item and issuer with a sequence the server hands out,
// scrambled by a keyed permutation of their bits so that codes cannot be made up. This is the
// layout and the arithmetic; the server's counters and used-code register are in
// network/unique_code_requests.h.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/dates.h"

inline constexpr std::string_view kDefaultUidLayout = "C557D0";

struct UidFields {
  DayNumber day = 0;
  int meal = 0;
  int store = 0;
  int item = 0;
  int offset = 0;  // Has no effect on the code.
  long long key = 0;
  int issuer = 0;
};

// The six base-36 digits of a layout descriptor.
struct UidLayout {
  int digits = 0;          // Of the printed code, 1 to 19.
  int day_multiplier = 0;  // c1
  int item_bits = 0;       // c2
  int store_bits = 0;      // c3
  int day_meal_bits = 0;   // c4
  int issuer_bits = 0;     // c5
  int total_bits = 0;      // n
  int sequence_bits = 0;   // s, below 0 when the fields do not fit.

  // A width of 1 leaves the item formula nothing to count in, and a day-and-meal width of 0
  // leaves its formula a remainder by zero: such a field is 0 and is not checked.
  bool HasItem() const { return item_bits >= 2; }
  bool HasDayMeal() const { return day_meal_bits >= 1; }
};

// None for a text of another length, or with a character outside 0-9, A-Z (either case).
std::optional<UidLayout> ParseUidLayout(std::string_view descriptor);
// The bits that every value of that many decimal digits can hold: 39 for 12 digits.
int DigitsToBits(int digits);

// What a code carries, as the server's messages hold it: five 32-bit fields.
struct UidCodeKey {
  std::int32_t day_meal = 0;
  std::int32_t item = 0;  // The product's code once the item check found it.
  std::int32_t store = 0;
  std::int32_t sequence = 0;
  std::int32_t issuer = 0;

  bool operator==(const UidCodeKey&) const = default;
};

// 0 when no day is given.
std::int32_t UidDayMealKey(const UidLayout& layout, DayNumber day, int meal);
// The item field of an item code: 0 for none, never all ones.
std::int32_t UidItemField(const UidLayout& layout, int item_code);

// The scrambled value as a text of exactly the layout's digits.
std::string FormatUidCode(const UidLayout& layout, const UidCodeKey& fields, std::uint64_t key);
// The fields of a value read back, before any check.
UidCodeKey SplitUidValue(const UidLayout& layout, std::uint64_t unscrambled);

// The keyed permutation of the value's n low bits; bits from n up are never touched.
std::uint64_t ScrambleUidValue(std::uint64_t value, int bits, std::uint64_t key);
std::uint64_t UnscrambleUidValue(std::uint64_t value, int bits, std::uint64_t key);
// The key's width in bits: short up to kUidShortKeyBound, long above.
int UidKeyWidth(std::uint64_t key);
inline constexpr std::uint64_t kUidShortKeyBound = 999999999;
std::array<std::uint8_t, 256> UidScrambleTable(std::uint64_t key);

// What a reader knows of the series that it accepts.
struct UidReaderSettings {
  std::uint64_t key = 0;
  std::string layout = std::string(kDefaultUidLayout);
  int tolerance_days = 0;
  bool check_store = false;
  bool check_item = false;
};

enum UidResult : int {
  kUidValid = 0,
  kUidInvalid = 1,
  kUidWrongStore = 2,
  kUidWrongItem = 3,
  kUidOutOfDate = 5,
  kUidUsed = 6,
  kUidReserved = 7,
  kUidFileError = 8,
  // The server did not answer in time: the code was neither checked nor marked.
  kUidNoAnswer = 9,
};

// 0, or 1, 2, 3, 5. Fills the key whatever the result, once the text was read.
int DecodeUidCode(std::string_view text, const UidReaderSettings& settings, UidCodeKey& key);
