// A card number is shown, printed and logged only by its last four digits.

#include "core/card_number.h"

#include <gmock/gmock.h>

#include "core/log.h"

namespace {

TEST(CardNumber, OnlyTheLastFourDigitsStay) {
  for (const auto& [number, masked] : std::vector<std::pair<std::string, std::string>>{
           {"4111111111111234", "************1234"},
           {"4111 1111 1111 1234", "**** **** **** 1234"},
           {"123", "123"},
           {"", ""},
           {"5555-4444", "****-4444"}}) {
    EXPECT_EQ(MaskCardNumber(number), masked) << number;
  }
  EXPECT_EQ(MaskCardNumberField("P151 4111111111111234 000", 5, 16), "P151 ************1234 000");
  EXPECT_EQ(MaskCardNumberField("P15141111111", 4, 16), "P151****1111");
  EXPECT_EQ(MaskCardNumberField("P151", 9, 16), "P151");
}

// A terminal's own receipt text has no field to mask: every run that may be a card number is,
// down to the last four digits of the whole run, however it is grouped and however long it is.
TEST(CardNumber, RunsOfThirteenDigitsOrMoreInAnyTextAreMasked) {
  for (const auto& [text, masked] : std::vector<std::pair<std::string, std::string>>{
           {"CARD 4111111111111234\n", "CARD ************1234\n"},
           {"4111 1111 1111 1234 EUR 12,34", "**** **** **** 1234 EUR 12,34"},
           {"PAN:5555-4444-3333-2222", "PAN:****-****-****-2222"},
           {"AUT 123456789012 13:45", "AUT 123456789012 13:45"},  // Twelve digits.
           {"1234567890123", "*********0123"},                    // Thirteen.
           {"3782 822463 10005", "**** ****** *0005"},
           {"4111 1111 1111 22", "**** **** **11 22"},  // Fourteen, the last group short.
           // An expiry or an amount written so is no group of the number.
           {"4111111111111111 12/26", "************1111 12/26"},
           {"4111 1111 1111 1111 12,34", "**** **** **** 1111 12,34"},
           {"x 4111111111111234-", "x ************1234-"},
           {"4111111111111234  22", "************1234  22"},  // Two spaces end it.
           // Beside an expiry, an authorisation code or leading zeros it is still one run.
           {"VISA 4111111111111111 0312", "VISA **************** 0312"},
           {"4111111111111111 123456", "**************** **3456"},
           {"PAN 6011000990139424 1226 CVM", "PAN **************** 1226 CVM"},
           {"00004111111111111111", "****************1111"},
           {"REF 12345678901234567890", "REF ****************7890"},
           // Pairs, as a hex dump shows bytes, and the parts of a date and time stay apart.
           {"34 31 31 31 31 31 31 31 31", "34 31 31 31 31 31 31 31 31"},
           {"2026-12-29 21:16:16 (   1234567 ms)", "2026-12-29 21:16:16 (   1234567 ms)"},
           {"", ""}}) {
    EXPECT_EQ(MaskCardNumbersInText(text), masked) << text;
  }
}

// Whatever a driver forgets to mask, no log target is given a card number.
TEST(CardNumber, EveryLogLineIsMaskedBeforeATargetTakesIt) {
  std::vector<std::string> lines;
  AddLogTarget({.levels = {{LogClass::kDevice, kMostDetailedLogLevel}},
                .write = [&](std::string_view line) { lines.emplace_back(line); }});
  LogMessage(LogClass::kDevice, 3, "PAN %s AUT %s", "4111111111111234", "123456");
  LogHexDump(LogClass::kDevice, 3, AsBytes(std::string_view("4111111111111234")));
  ASSERT_EQ(lines.size(), 2);
  EXPECT_THAT(lines[0], testing::EndsWith("PAN ************1234 AUT 123456\n"));
  EXPECT_THAT(lines[1], testing::HasSubstr("34 31 31 31 31 31 31 31 31 31 31 31 31 32 33 34"));
  EXPECT_THAT(lines[1], testing::EndsWith("************1234\n"));
}

}  // namespace
