/*
 * Turns a set of small numbers into a decimal code of fixed width and back. Writing packs the
 * fields into one integer, scrambles its bits with a key and pads the result with zeros; reading
 * parses the digits, undoes the scramble, splits the fields and then checks store, item and date.
 * A descriptor of six characters sets the field widths, and both directions need the same
 * descriptor and key. The item and day fields hold remainders, so they are checked by computing
 * the fields expected now, not by turning them back.
 */
#include "shop/unique_codes.h"

#include <cctype>

#include "core/format.h"
#include "shop/business_day.h"
#include "shop/daily_meals.h"
#include "shop/store_number.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

// Every terminal and every reader of a site must use the same values, or no code reads back.
constexpr int kShortKeyWidth = 30;
constexpr int kLongKeyWidth = 64;
constexpr int kKeyStride = 7;
// Smaller than the 8 bits of a window, so neighbouring windows share 3 bits and a change in one
// carries into the next.
constexpr int kScrambleStep = 5;
constexpr int kScrambleLast = 95;
constexpr int kWindowBits = 8;
// Nineteen nines still fit in 64 bits; twenty would overflow.
constexpr int kMostDigits = 19;

std::optional<int> Base36(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const int upper = std::toupper(static_cast<unsigned char>(c));
  if (upper >= 'A' && upper <= 'Z') return upper - 'A' + 10;
  return std::nullopt;
}

// The full width is a case of its own because shifting a 64-bit value by 64 is undefined.
std::uint64_t Mask(int bits) {
  if (bits <= 0) return 0;
  return bits >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
}

// The 8 bits from bit p of a w-bit value, going round past its top bit.
std::uint8_t Window(std::uint64_t value, int width, int position) {
  std::uint8_t window = 0;
  for (int k = 0; k < kWindowBits; ++k) {
    const int bit = (position + k) % width;
    if ((value >> bit) & 1) window |= static_cast<std::uint8_t>(1u << k);
  }
  return window;
}

// Puts back what Window reads, with the same wrap. Bits are cleared as well as set, and those
// outside the window stay as they are.
std::uint64_t WriteWindow(std::uint64_t value, int width, int position, std::uint8_t window) {
  for (int k = 0; k < kWindowBits; ++k) {
    const int bit = (position + k) % width;
    const std::uint64_t mask = std::uint64_t{1} << bit;
    value = (window >> k) & 1 ? value | mask : value & ~mask;
  }
  return value;
}

// The code's value, most significant field first: item, store, day-and-meal, issuer, sequence.
std::uint64_t PackFields(const UidLayout& layout, const UidCodeKey& fields) {
  std::uint64_t value = 0;
  const auto put = [&value](std::int32_t field, int bits) {
    if (bits <= 0) return;
    // A field too large for its width loses its high bits: 5 in two bits is packed as 1. The
    // fields after it are not disturbed.
    value = (value << bits) | (static_cast<std::uint32_t>(field) & Mask(bits));
  };
  put(fields.item, layout.item_bits);
  put(fields.store, layout.store_bits);
  put(fields.day_meal, layout.day_meal_bits);
  put(fields.issuer, layout.issuer_bits);
  put(fields.sequence, layout.sequence_bits);
  return value;
}

// With the daily family 300, the product families 300 to 399 belong to it; with 310, only 310
// itself.
bool SameFamily(int product_family, int daily_family) {
  if (product_family == daily_family) return true;
  // A family holds its sub-families: those of its hundred.
  return daily_family % 100 == 0 && product_family / 100 == daily_family / 100;
}

// The product of the daily dishes whose order code gives the field; none when none or several do.
std::optional<int> DailyProductOfField(const UidLayout& layout, std::int32_t field) {
  const int family = GetDailyFamily();
  if (family == 0) return std::nullopt;
  std::optional<int> found;
  for (const ProductRow product : gtrlmart) {
    if (product.order_code <= 0 || !SameFamily(product.family_code, family)) continue;
    if (UidItemField(layout, product.order_code) != field) continue;
    if (found) return std::nullopt;
    found = product.code;
  }
  return found;
}

bool InDate(const UidLayout& layout, std::int32_t field, int tolerance) {
  const std::int64_t today = GetLogicDate();
  const std::int64_t meal = GetCurrentDailyMeal();
  const std::int64_t modulus = static_cast<std::int64_t>(Mask(layout.day_meal_bits));
  for (std::int64_t day = today - tolerance; day <= today + tolerance; ++day) {
    const std::int64_t base = day * layout.day_multiplier;
    // The first value is what UidDayMealKey gives for meal -1, the second what it gives for the
    // current meal. With 8 bits, multiplier 4, day 100 and meal 1 they are 400 % 255 + 1 = 146 and
    // 402 % 255 + 1 = 148. The current meal is used for each day of the range, which reaches the
    // tolerance both back and ahead.
    if (base % modulus + 1 == field || (base + meal + 1) % modulus + 1 == field) return true;
  }
  return false;
}

}  // namespace

// Gives the widest field whose values all fit in the digits. For 3 digits, 999 needs 10 bits, but
// ten bits reach 1023, so the result is 9 and the largest value 511.
int DigitsToBits(int digits) {
  if (digits <= 0) return 0;
  std::uint64_t largest = 9;
  for (int d = 1; d < digits && d < kMostDigits; ++d) largest = largest * 10 + 9;
  int length = 0;
  for (; largest != 0; largest >>= 1) ++length;
  return length - 1;
}

std::optional<UidLayout> ParseUidLayout(std::string_view descriptor) {
  if (descriptor.size() != 6) return std::nullopt;
  int c[6];
  for (std::size_t i = 0; i < 6; ++i) {
    const std::optional<int> digit = Base36(descriptor[i]);
    if (!digit) return std::nullopt;
    c[i] = *digit;
  }
  if (c[0] < 1 || c[0] > kMostDigits) return std::nullopt;
  UidLayout layout{.digits = c[0],
                   .day_multiplier = c[1],
                   .item_bits = c[2],
                   .store_bits = c[3],
                   .day_meal_bits = c[4],
                   .issuer_bits = c[5]};
  layout.total_bits = DigitsToBits(layout.digits);
  // The sequence takes what the other fields leave over. "C48483" means 12 digits, hence 39 bits,
  // less 8 + 4 + 8 + 3, which leaves 16. The result can be negative when the fields ask for too
  // much; DecodeUidCode refuses such a layout.
  layout.sequence_bits = layout.total_bits - c[2] - c[3] - c[4] - c[5];
  return layout;
}

std::int32_t UidDayMealKey(const UidLayout& layout, DayNumber day, int meal) {
  if (day == 0 || !layout.HasDayMeal()) return 0;
  const std::int64_t modulus = static_cast<std::int64_t>(Mask(layout.day_meal_bits));
  const std::int64_t value =
      static_cast<std::int64_t>(meal) + static_cast<std::int64_t>(day) * layout.day_multiplier + 1;
  // The second modulo brings negative remainders back into range, so the result runs from 1 to the
  // modulus and 0 stays free for "no day".
  return static_cast<std::int32_t>(((value % modulus) + modulus) % modulus + 1);
}

std::int32_t UidItemField(const UidLayout& layout, int item_code) {
  if (item_code == 0 || !layout.HasItem()) return 0;
  // One less than the mask, so fields run from 1 up to the mask less one: 0 means no item and the
  // value of all ones is not produced. With 4 bits the modulus is 14, and codes 1 and 15 both give
  // field 1.
  const std::int64_t modulus = static_cast<std::int64_t>(Mask(layout.item_bits)) - 1;
  const std::int64_t value = static_cast<std::int64_t>(item_code) - 1;
  return static_cast<std::int32_t>(((value % modulus) + modulus) % modulus + 1);
}

int UidKeyWidth(std::uint64_t key) {
  return key <= kUidShortKeyBound ? kShortKeyWidth : kLongKeyWidth;
}

// Starts with each byte value in its own place and only swaps entries, so the table stays a
// permutation. UnscrambleUidValue depends on that to invert it.
std::array<std::uint8_t, 256> UidScrambleTable(std::uint64_t key) {
  std::array<std::uint8_t, 256> table;
  for (int i = 0; i < 256; ++i) table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  const int width = UidKeyWidth(key);
  int j = 0;
  for (int i = 0; i < 256; ++i) {
    j = (j + table[static_cast<std::size_t>(i)] + Window(key, width, (kKeyStride * i) % width)) %
        256;
    std::swap(table[static_cast<std::size_t>(i)], table[static_cast<std::size_t>(j)]);
  }
  return table;
}

std::uint64_t ScrambleUidValue(std::uint64_t value, int bits, std::uint64_t key) {
  // A value narrower than a window would write over its own bits: it is printed as it is.
  if (bits < kWindowBits) return value;
  const std::array<std::uint8_t, 256> table = UidScrambleTable(key);
  // Twenty rounds, each replacing the 8 bits at its position through the table. Positions past the
  // top wrap round: with 39 bits, position 40 starts at bit 1.
  for (int position = 0; position <= kScrambleLast; position += kScrambleStep) {
    value = WriteWindow(value, bits, position, table[Window(value, bits, position)]);
  }
  return value;
}

std::uint64_t UnscrambleUidValue(std::uint64_t value, int bits, std::uint64_t key) {
  if (bits < kWindowBits) return value;
  const std::array<std::uint8_t, 256> table = UidScrambleTable(key);
  std::array<std::uint8_t, 256> inverse;
  for (int i = 0; i < 256; ++i)
    inverse[table[static_cast<std::size_t>(i)]] = static_cast<std::uint8_t>(i);
  // The undo must begin at the last position the scramble visited and go backwards, because the
  // windows overlap. The subtraction finds that position even if the last one is not a multiple of
  // the step.
  const int last = kScrambleLast - kScrambleLast % kScrambleStep;
  for (int position = last; position >= 0; position -= kScrambleStep) {
    value = WriteWindow(value, bits, position, inverse[Window(value, bits, position)]);
  }
  return value;
}

std::string FormatUidCode(const UidLayout& layout, const UidCodeKey& fields, std::uint64_t key) {
  const std::uint64_t value = ScrambleUidValue(PackFields(layout, fields) & Mask(layout.total_bits),
                                               layout.total_bits, key);
  return Format("%0*llu", layout.digits, static_cast<unsigned long long>(value));
}

// Takes the fields from the low end, so the order must be the reverse of the one in PackFields.
UidCodeKey SplitUidValue(const UidLayout& layout, std::uint64_t value) {
  UidCodeKey key;
  const auto take = [&value](int bits) {
    if (bits <= 0) return std::int32_t{0};
    const auto field = static_cast<std::int32_t>(value & Mask(bits));
    value = bits >= 64 ? 0 : value >> bits;
    return field;
  };
  key.sequence = take(layout.sequence_bits);
  key.issuer = take(layout.issuer_bits);
  key.day_meal = take(layout.day_meal_bits);
  key.store = take(layout.store_bits);
  key.item = take(layout.item_bits);
  if (!layout.HasItem()) key.item = 0;
  if (!layout.HasDayMeal()) key.day_meal = 0;
  return key;
}

int DecodeUidCode(std::string_view text, const UidReaderSettings& settings, UidCodeKey& key) {
  const std::optional<UidLayout> layout = ParseUidLayout(settings.layout);
  if (!layout || layout->sequence_bits < 0) return kUidInvalid;
  const auto digits = static_cast<std::size_t>(layout->digits);
  // Longer text is accepted, but only the leading digits of the layout are read.
  if (text.size() < digits) return kUidInvalid;
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return kUidInvalid;
    value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
  }
  // The caller's key is filled before the checks, so it holds the fields even when the result is a
  // failure.
  key = SplitUidValue(*layout, UnscrambleUidValue(value, layout->total_bits, settings.key));

  int result = kUidValid;
  int failed = 0;
  // Only the low bits of the store number are in the code: with 4 bits, store 18 is packed as 2
  // and cannot be told from store 2.
  if (settings.check_store &&
      key.store != static_cast<std::int32_t>(GetStoreNumber() & Mask(layout->store_bits))) {
    result = kUidWrongStore;
    ++failed;
  }
  if (settings.check_item && layout->HasItem() && key.item != 0) {
    // All ones is a field that UidItemField does not give, so it counts as no product without a
    // search.
    const std::optional<int> product =
        key.item == static_cast<std::int32_t>(Mask(layout->item_bits))
            ? std::nullopt
            : DailyProductOfField(*layout, key.item);
    if (product) {
      // On success the remainder is replaced by the product's own code, which is what the caller
      // gets.
      key.item = *product;
    } else {
      result = kUidWrongItem;
      ++failed;
    }
  }
  if (layout->HasDayMeal() && !InDate(*layout, key.day_meal, settings.tolerance_days)) {
    result = kUidOutOfDate;
    ++failed;
  }
  // A later failure overwrites an earlier one, so the date outranks the item and the item the
  // store. When all three fail, the code as a whole is reported as invalid.
  return failed == 3 ? kUidInvalid : result;
}
