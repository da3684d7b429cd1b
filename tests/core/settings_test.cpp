/*
 * Checks where settings come from and how their values are read. An ini file in a temporary site
 * is loaded into the global ProgramSettings, the terminal number is read, and that terminal's
 * section is then laid over the general part, while the environment keeps the last word. Other
 * tests put values straight into the settings and check the network number, the country mask and
 * the company fields made from them.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/company.h"
#include "core/country.h"
#include "support/temporary_site.h"

namespace {

TEST(Settings, TheTerminalSectionAndThenTheEnvironmentHaveTheirSay) {
  TemporarySite site;
  site.Write("gastrel.ini",
             "; comment\r\nSERVER=10.0.0.1\r\nNET=2\r\nDisableHTTP=YES\r\nPrinter=plain\r\n"
             "[Terminal3]\r\nPrinter=kitchen\r\nNET=4\r\nSERVER=10.0.0.3\r\n");
  setenv("SERVER", "server.local", 1);
  setenv("POSTO", "3", 1);
  // A NET variable in the environment of the test run could otherwise win over the file.
  unsetenv("NET");
  LoadProgramSettings();

  EXPECT_EQ(ProgramSettings.GetInt("DisableHTTP"), 1);
  EXPECT_EQ(ProgramSettings.GetString("Printer"), "plain");
  const std::optional<int> terminal = ReadTerminalNumber(std::nullopt);
  ASSERT_EQ(terminal, 3);
  // Before this call Printer is still the general value. Afterwards the section's Printer and NET
  // apply, but SERVER keeps the value from the environment although the section has one too.
  ApplyTerminalSettings(*terminal);
  EXPECT_EQ(POSTO, 3);
  EXPECT_FALSE(IsServerTerminal());
  EXPECT_EQ(ProgramSettings.GetString("Printer"), "kitchen");
  EXPECT_EQ(NetworkNumber, 4);
  EXPECT_EQ(ProgramSettings.GetString("SERVER"), "server.local");
}

TEST(Settings, TheTerminalNumberComesFromTheCommandLineThenPosto) {
  TemporarySite site;
  unsetenv("POSTO");
  LoadProgramSettings();
  EXPECT_EQ(ReadTerminalNumber(std::nullopt), kServerTerminal);
  EXPECT_EQ(ReadTerminalNumber(5), 5);
  // Terminal 0 is refused, not taken as missing: the result is empty instead of the server's
  // number. A valid number on the command line wins even when POSTO holds a refused one.
  EXPECT_EQ(ReadTerminalNumber(0), std::nullopt);

  setenv("POSTO", "0", 1);
  LoadProgramSettings();
  EXPECT_EQ(ReadTerminalNumber(std::nullopt), std::nullopt);
  EXPECT_EQ(ReadTerminalNumber(2), 2);
}

TEST(Settings, TheRadioNetworkIsASixteenBitNumberOrNone) {
  const struct {
    const char* text;
    int id;
  } cases[] = {{"4660", 0x1234}, {"65535", 0xffff}, {"65536", 0}, {"-1", 0}, {"", 0}};
  for (const auto& c : cases) {
    ProgramSettings.SetString("RadioNetworkId", c.text);
    EXPECT_EQ(RadioNetworkId(), c.id) << c.text;
  }
  ProgramSettings.Remove("RadioNetworkId");
  EXPECT_EQ(RadioNetworkId(), 0);
}

TEST(Settings, CountryMask) {
  const struct {
    const char* setting;
    std::uint32_t mask;
  } cases[] = {{"PT", 0x420},    {"pt", 0x420}, {" es ", 0x140}, {"SE", 0x13}, {"TR", 0x4},
               {"BR", 0x23b},    {"GR", 0x80},  {"GB", 0x800},   {"AO", 0x20}, {"1056", 0x420},
               {"0x800", 0x800}, {"", 0},       {"XX", 0},       {"P", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(CountryFeaturesOf(c.setting).bits(), c.mask) << c.setting;
  }
  ProgramSettings.SetString("Country", "PT");
  ReadCountrySetting();
  EXPECT_TRUE(HasCountryFeature(CountryFeature::kPortugueseRules));
  EXPECT_FALSE(HasCountryFeature(CountryFeature::kServiceChargeWithoutTax));
}

TEST(Settings, AFileThatBeginsLikeACompressedOneLoadsAgainAsItWasWritten) {
  TemporarySite site;
  // Once First is removed, the saved file begins with the three bytes that open a gzip stream.
  // Loading must then fall back to plain text instead of failing to unpack it.
  site.Write("kept.ini", "First=1\r\n\x1F\x8B\x08Odd=2\r\nLast=3\r\n");
  Ini settings;
  ASSERT_TRUE(settings.Load("kept.ini"));
  settings.Remove("First");
  ASSERT_TRUE(settings.Save("kept.ini"));
  ASSERT_TRUE(site.Read("kept.ini").starts_with("\x1F\x8B\x08"));

  Ini again;
  ASSERT_TRUE(again.Load("kept.ini"));
  EXPECT_EQ(again.Keys().size(), 2u);
  EXPECT_EQ(again.GetInt("Last"), 3);
}

TEST(Settings, CompanyTextsAreCutToTheirFields) {
  Ini settings;
  settings.SetString("NOME", std::string(50, 'n'));
  settings.SetString("NCONTRIBUINTE", "999999990");
  settings.SetString("CONSERVATORIA", std::string(30, 'c'));
  const CompanyData company = ReadCompanyData(settings);
  // The name is cut from 50 to 40 characters and the registry office from 30 to 25, and a missing
  // key gives an empty text.
  EXPECT_EQ(company.name, std::string(40, 'n'));
  EXPECT_EQ(company.taxpayer_number, "999999990");
  EXPECT_EQ(company.registry_office, std::string(25, 'c'));
  EXPECT_EQ(company.fax, "");
}

}  // namespace
