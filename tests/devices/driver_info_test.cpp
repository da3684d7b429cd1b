/*
 * Checks the record of named settings that describes a device. A setting keeps its text and a
 * number read from it, and both are found by name whatever the case of the letters. The tests
 * cover how the number is read, which entry counts when a name occurs twice, the limits of the
 * fields and the separate reading of hexadecimal values.
 */
#include "devices/driver_info.h"

#include <gmock/gmock.h>

namespace {

TEST(DriverInfo, SettingATextReadsItsNumberWithBasePrefixes) {
  // The prefix chooses the base, so "010" is octal 8. Reading stops at the first character that
  // does not fit: "12ab" gives 12 and "abc" gives 0. 0x81000000 exceeds a signed 32-bit number and
  // wraps to -2130706432.
  const struct {
    std::string_view text;
    std::int32_t value;
  } cases[] = {{"0x1A", 26}, {"010", 8}, {"12ab", 12},
               {"abc", 0},   {"", 0},    {"0x81000000", static_cast<std::int32_t>(0x81000000u)},
               {"-5", -5}};
  for (const auto& c : cases) {
    DriverInfo info;
    info.SetText("VALUE", c.text);
    EXPECT_EQ(info.GetInt("VALUE"), c.value) << c.text;
    // The text comes back as it was set, not rebuilt from the number, and a name in small letters
    // finds it.
    EXPECT_EQ(info.GetText("value"), c.text);
  }
}

TEST(DriverInfo, MissingKeysReadAsNothingAndTheFirstRecordOfANameWins) {
  DriverInfo info("01010001");
  EXPECT_EQ(info.GetText("NAME"), "");
  EXPECT_EQ(info.GetInt("NAME"), 0);
  EXPECT_FALSE(info.Has("NAME"));

  // Appending does not look for an entry of the same name, so both remain. Setting a value changes
  // the first one found and leaves the second alone.
  info.Append({"Port", "COM1", 0});
  info.Append({"PORT", "COM2", 0});
  info.SetInt("port", 3);
  EXPECT_EQ(info.GetText("PORT"), "3");
  EXPECT_EQ(info.properties()[1].text, "COM2");
  EXPECT_EQ(info.GetInstanceId(), 0x01010001u);
}

TEST(DriverInfo, TextsAndNamesAreCutToTheirFields) {
  DriverInfo info;
  // Names and texts that are too long are shortened, not refused.
  info.SetText(std::string(40, 'K'), std::string(80, 'v'));
  EXPECT_EQ(info.properties()[0].name.size(), kMaxPropertyName);
  EXPECT_EQ(info.properties()[0].text.size(), kMaxPropertyText);
}

TEST(DriverInfo, HexadecimalSettingsTakeAnOptionalPrefix) {
  DriverInfo info;
  info.SetText("DEV_ID", "0x06020004");
  // Taken as hexadecimal even without a prefix, so "0A" is 10. The ordinary number would take the
  // leading 0 for octal.
  info.SetText("SPEC8", "0A");
  EXPECT_EQ(info.GetTypeCode(), 0x06020004u);
  EXPECT_EQ(info.GetHex("SPEC8"), 0x0Au);
  EXPECT_EQ(info.GetHex("MISSING"), 0u);
}

}  // namespace
