/*
 * Operates the antenna configuration dialog and checks what it stores for the radio terminals. The
 * dialog shows the stored settings or their defaults, takes edits in its fields, and writes them
 * at OK, after the terminal set has been checked. A configuration key can hold a text and an
 * integer side by side, and the tests check that the dialog changes the one it owns and leaves the
 * other.
 */
#include "backoffice/system/antenna_configuration_dialog.h"

#include <gtest/gtest.h>

#include "core/error_queue.h"
#include "core/settings.h"
#include "shop/radio_terminal_settings.h"
#include "support/operator.h"
#include "support/site_fixture.h"
#include "tabledb/config_keys.h"

namespace {

class AntennaConfiguration : public SiteTest {
 protected:
  AntennaConfiguration() { ApplyTerminalSettings(1); }
};

TEST_F(AntennaConfiguration, CheckingDisplayLightAndPrintStoresTheControlByteAndTheDefaults) {
  Operator technician([] { AntennaConfigurationDialog(); });
  ASSERT_EQ(technician.Title(), "Antenna Configuration");
  EXPECT_TRUE(technician.Shows("24:00:00")) << technician.Sees();
  technician.Press("Display Light").Press("Print").Press("OK");
  ASSERT_TRUE(technician.Finished());

  // 43 is 0x2B: the 0x0A that the next test also has in its byte, plus 0x01 and 0x20.
  EXPECT_EQ(FindConfigText("CMHARD"), "43");
  EXPECT_EQ(FindConfigText("LIGHT1"), "0");
  // Times are stored as seconds of the day, so 0 to 86400 covers the whole day and the end shows
  // as 24:00:00.
  EXPECT_EQ(FindConfigText("LIGHT2"), "86400");
  EXPECT_EQ(FindConfigText("COMAUT"), "1:9999");
  EXPECT_EQ(FindConfigInt("PEDEMP"), 0);
  EXPECT_EQ(FindConfigInt("AUTOUP"), 1);
  EXPECT_EQ(FindConfigInt("CMCRMS"), 0);
}

TEST_F(AntennaConfiguration, TheStoredSettingsAreShownAndKeepTheirOtherValue) {
  ASSERT_TRUE(SetConfigText("CMHARD", std::to_string(0x0A | 0x04 | 0x80)));
  ASSERT_TRUE(SetConfigInt("CMHARD", 7));  // Not this dialog's: kept as it is.
  // 30600 is 8 * 3600 + 30 * 60, shown as 8:30:00.
  ASSERT_TRUE(SetConfigText("LIGHT1", "30600"));
  ASSERT_TRUE(SetConfigInt("PEDEMP", 1));
  Operator technician([] { AntennaConfigurationDialog(); });
  EXPECT_TRUE(technician.Shows("8:30:00")) << technician.Sees();
  // "Since" is typed again; an unreadable "Until" reads as midnight.
  technician.Press("Since").Type("7:15:30").PressKey(key::kEnter);
  technician.Press("Until").Type("25:00").PressKey(key::kEnter);
  // Both boxes are on at this point, so pressing them turns them off: Persons takes 0x04 out of
  // the byte, leaving 0x8A of 0x8E, and the other clears upload_texts.
  technician.Press("Persons").Press("Update remote control automaticaly").Press("OK");
  ASSERT_TRUE(technician.Finished());

  const RadioTerminalSettings stored = LoadRadioTerminalSettings();
  EXPECT_EQ(stored.features.bits(), 0x0A | 0x80);
  EXPECT_EQ(stored.light_from, 7 * 3600 + 15 * 60 + 30);
  EXPECT_EQ(stored.light_until, 0);
  EXPECT_TRUE(stored.ask_employee);
  EXPECT_FALSE(stored.upload_texts);
  EXPECT_EQ(FindConfigInt("CMHARD"), 7);
  // A key stored with an integer alone has an empty text; nullopt would mean that the key does not
  // exist.
  EXPECT_EQ(FindConfigText("PEDEMP"), "");
}

TEST_F(AntennaConfiguration, AnInvalidTerminalSetIsRefusedOnlyAtOkAndCancelWritesNothing) {
  Operator technician([] { AntennaConfigurationDialog(); });
  // The field accepts the unreadable set without complaint; the check waits for OK, and its
  // message returns to the dialog with nothing written.
  technician.Press("Configure Radio Terminals").Type("1:x").PressKey(key::kEnter);
  EXPECT_EQ(technician.Title(), "Antenna Configuration");
  technician.Press("OK");
  EXPECT_TRUE(technician.Shows("Invalid terminal set.")) << technician.Sees();
  technician.Press("OK");
  EXPECT_EQ(technician.Title(), "Antenna Configuration");
  technician.Press("Cancel");
  ASSERT_TRUE(technician.Finished());
  EXPECT_EQ(FindConfigText("COMAUT"), std::nullopt);
  EXPECT_EQ(FindConfigText("CMHARD"), std::nullopt);
}

}  // namespace
