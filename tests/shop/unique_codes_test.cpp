/*
 * Checks the printed codes that carry a day and meal, an item, a store, a sequence and an issuer
 * inside one decimal number. A six-character descriptor gives the width of each field; the fields
 * are packed into bits, scrambled with a key and written as digits. The first tests take the
 * layout, field and scramble functions one by one. The fixture then composes codes with
 * `FormatUidCode` and reads them with `DecodeUidCode`, whose reader settings decide the key, the
 * layout and the checks.
 */
#include "shop/unique_codes.h"

#include <gmock/gmock.h>

#include "shop/business_day.h"
#include "shop/store_number.h"
#include "support/temporary_site.h"

namespace {

TEST(UniqueCodeLayout, DescriptorsAreSixBase36DigitsAndGiveTheFieldWidths) {
  const std::optional<UidLayout> layout = ParseUidLayout("C557D0");
  // Stops the test here if parsing failed, because reading an empty optional below would be
  // undefined.
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->digits, 12);
  EXPECT_EQ(layout->day_multiplier, 5);
  EXPECT_EQ(layout->item_bits, 5);
  EXPECT_EQ(layout->store_bits, 7);
  EXPECT_EQ(layout->day_meal_bits, 13);
  EXPECT_EQ(layout->issuer_bits, 0);
  // Twelve decimal digits can hold any number of 39 bits, since 2^39 is below 10^12, but not of
  // 40.
  EXPECT_EQ(layout->total_bits, 39);
  // The sequence gets what the other fields leave: 39 - 5 - 7 - 13 - 0 = 14.
  EXPECT_EQ(layout->sequence_bits, 14);
  EXPECT_TRUE(ParseUidLayout("c557d0")) << "either case";
  EXPECT_EQ(DigitsToBits(13), 43);
  EXPECT_EQ(DigitsToBits(19), 63);
  // In turn: five characters, one that is not a base 36 digit, seven characters, and a code of
  // zero digits.
  for (const std::string_view invalid : {"C557D", "C5-7D0", "C557D00", "0557D0"}) {
    EXPECT_FALSE(ParseUidLayout(invalid)) << invalid;
  }
}

TEST(UniqueCodeLayout, TheKeyWidthChangesJustAboveTheBound) {
  EXPECT_EQ(UidKeyWidth(kUidShortKeyBound), UidKeyWidth(12345));
  EXPECT_NE(UidKeyWidth(kUidShortKeyBound + 1), UidKeyWidth(kUidShortKeyBound));
  // The width found just above the bound still holds at 2^32, so the change is not at the 32-bit
  // limit.
  EXPECT_EQ(UidKeyWidth(std::uint64_t{1} << 32), UidKeyWidth(kUidShortKeyBound + 1));
}

TEST(UniqueCodeLayout, ItemFieldsAreNeverAllOnes) {
  const UidLayout layout = *ParseUidLayout("C557D0");
  EXPECT_EQ(UidItemField(layout, 0), 0);
  EXPECT_EQ(UidItemField(layout, 1), 1);
  // Five bits of ones make 31, which is kept out of use, so item 31 wraps round to 1 while 30
  // still fits.
  EXPECT_EQ(UidItemField(layout, 31), 1);
  EXPECT_EQ(UidItemField(layout, 30), 30);
}

TEST(UniqueCodeScramble, ThePermutationIsUndoneByTheSameKeyAndKeepsTheHighBits) {
  const std::uint64_t keys[] = {0, 12345, kUidShortKeyBound + 1, 0xFEDCBA9876543210ull};
  for (const std::uint64_t key : keys) {
    const std::array<std::uint8_t, 256> table = UidScrambleTable(key);
    std::array<bool, 256> seen{};
    for (const std::uint8_t value : table) seen[value] = true;
    // All 256 values occur, so none occurs twice; without that the scrambling could not be undone.
    EXPECT_THAT(seen, testing::Each(true)) << key;
    for (const std::uint64_t value : {0ull, 1ull, 123456789ull, (1ull << 39) - 1}) {
      const std::uint64_t scrambled = ScrambleUidValue(value, 39, key);
      // The result must stay within 39 bits, or it might no longer fit the twelve digits.
      EXPECT_LT(scrambled, 1ull << 39);
      EXPECT_EQ(UnscrambleUidValue(scrambled, 39, key), value);
    }
  }
  EXPECT_NE(ScrambleUidValue(1000, 39, 12345), ScrambleUidValue(1000, 39, 12346));
}

class UniqueCodes : public testing::Test {
 protected:
  // Fields that pass the checks: the current business day, no item and this store. Tests change
  // one field at a time to make one check fail.
  UidCodeKey Fields(int sequence) const {
    const UidLayout layout = *ParseUidLayout("C557D0");
    return {.day_meal = UidDayMealKey(layout, GetLogicDate(), 0),
            .item = 0,
            .store = GetStoreNumber(),
            .sequence = sequence,
            .issuer = 0};
  }

  TemporarySite site;
  // The layout is left at its default, which has to agree with the "C557D0" that the tests compose
  // with.
  UidReaderSettings reader{.key = 12345, .check_store = true, .check_item = true};
};

TEST_F(UniqueCodes, AComposedCodeDecodesBackToItsFields) {
  const UidLayout layout = *ParseUidLayout("C557D0");
  // The mask keeps the sequence within its 14 bits: 40000 becomes 7232.
  const std::string code = FormatUidCode(layout, Fields(40000 & 0x3FFF), 12345);
  EXPECT_EQ(code.size(), 12u);
  UidCodeKey key;
  EXPECT_EQ(DecodeUidCode(code, reader, key), kUidValid);
  EXPECT_EQ(key, Fields(40000 & 0x3FFF));
  // The wrong secret gives other fields, which no longer fit today's date or this store.
  reader.key = 54321;
  EXPECT_NE(DecodeUidCode(code, reader, key), kUidValid);
}

TEST_F(UniqueCodes, EachCheckThatFailsReplacesTheOneBeforeAndAllThreeAreInvalid) {
  const UidLayout layout = *ParseUidLayout("C557D0");
  UidCodeKey other_store = Fields(5);
  other_store.store = GetStoreNumber() + 1;
  UidCodeKey key;
  EXPECT_EQ(DecodeUidCode(FormatUidCode(layout, other_store, 12345), reader, key), kUidWrongStore);

  UidCodeKey unknown_item = Fields(5);
  unknown_item.item = 4;  // No daily dish has it.
  EXPECT_EQ(DecodeUidCode(FormatUidCode(layout, unknown_item, 12345), reader, key), kUidWrongItem);
  unknown_item.item = 31;  // All ones.
  EXPECT_EQ(DecodeUidCode(FormatUidCode(layout, unknown_item, 12345), reader, key), kUidWrongItem);

  UidCodeKey old = Fields(5);
  old.day_meal = UidDayMealKey(layout, GetLogicDate() - 3, 0);
  EXPECT_EQ(DecodeUidCode(FormatUidCode(layout, old, 12345), reader, key), kUidOutOfDate);
  // The code is three days old, so a tolerance of three days just admits it.
  reader.tolerance_days = 3;
  EXPECT_EQ(DecodeUidCode(FormatUidCode(layout, old, 12345), reader, key), kUidValid);
  // Back to zero, so that the date check fails again in the combinations below.
  reader.tolerance_days = 0;

  // Store and date now both fail, and the date is what gets reported.
  old.store = other_store.store;
  EXPECT_EQ(DecodeUidCode(FormatUidCode(layout, old, 12345), reader, key), kUidOutOfDate);
  // With the item wrong as well all three checks fail, which gives the general answer instead of
  // the last reason.
  old.item = 4;
  EXPECT_EQ(DecodeUidCode(FormatUidCode(layout, old, 12345), reader, key), kUidInvalid);
}

TEST_F(UniqueCodes, TextsThatAreNotTheLayoutsDigitsAreInvalid) {
  UidCodeKey key;
  EXPECT_EQ(DecodeUidCode("12345678901", reader, key), kUidInvalid);
  EXPECT_EQ(DecodeUidCode("12345678901A", reader, key), kUidInvalid);
  reader.layout = "C5-7D0";
  EXPECT_EQ(DecodeUidCode("123456789012", reader, key), kUidInvalid);
  // Z is 35, so item and store alone would take 70 of the 39 bits.
  reader.layout = "CZZZD0";  // More field bits than the code holds.
  EXPECT_EQ(DecodeUidCode("123456789012", reader, key), kUidInvalid);
  // All zeros is a value like any other: it reads, and fails only its checks.
  reader = {.key = 12345};
  EXPECT_EQ(DecodeUidCode("000000000000", reader, key), kUidOutOfDate);
}

// An item width of 1 leaves the item formula nothing to count in, and a day-and-meal width of 0
// a remainder by zero: such fields are 0 and pass.
TEST_F(UniqueCodes, AnItemOfOneBitOrADayAndMealOfNoBitsIsNotChecked) {
  // Item 1 bit, store 7, day and meal none and issuer F, which is 15; the sequence gets the
  // remaining 16 of 39.
  const UidLayout layout = *ParseUidLayout("C5170F");
  ASSERT_EQ(layout.item_bits, 1);
  ASSERT_EQ(layout.day_meal_bits, 0);
  EXPECT_EQ(UidItemField(layout, 7), 0);
  EXPECT_EQ(UidDayMealKey(layout, GetLogicDate(), 2), 0);
  UidCodeKey fields{.item = 1, .store = GetStoreNumber(), .sequence = 77, .issuer = 3};
  reader.layout = "C5170F";
  UidCodeKey key;
  // Valid although the reader checks items and the code was composed with item 1, which reads back
  // as 0.
  EXPECT_EQ(DecodeUidCode(FormatUidCode(layout, fields, 12345), reader, key), kUidValid);
  EXPECT_EQ(key.item, 0);
  EXPECT_EQ(key.sequence, 77);
  EXPECT_EQ(key.issuer, 3);
}

}  // namespace
