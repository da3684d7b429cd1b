/*
 * Drives the device settings dialogs as a person would, by pressing buttons and typing, and then
 * looks at what the record holds. Each test fills a record, opens the dialog on it through an
 * operator, and reads the record back after the dialog has closed. The record is shared with the
 * dialog by reference, so it has to outlive the operator.
 */
#include "devices/device_settings_dialog.h"

#include <gmock/gmock.h>

#include "devices/device_settings.h"
#include "screen/grob.h"
#include "support/device_site.h"
#include "support/operator.h"

namespace {

class DeviceSettingsForm : public DeviceSite {};

TEST_F(DeviceSettingsForm, TheDrawersFormStoresItsKeysAndOffersItsChecksOnlyWithATerminal) {
  DriverInfo drawer;
  drawer.SetText("NAME", "Till");
  // Defaults go in before the dialog opens, so that the terminal shows as "(none)" and the
  // untouched POLL reads 0 at the end.
  ApplyDefaultSettings(FindDriverType(kGenericDrawerType)->functions.settings, drawer);

  Operator person([&] { ConfigureDeviceSettings(kGenericDrawerType, drawer); });
  ASSERT_EQ(person.Title(), "Generic Drawer");
  ASSERT_NE(person.Find("Reverse state"), nullptr);
  // The check box exists but is disabled, as without a terminal there is nobody to report the
  // drawer's state to. Choosing one enables it at once, with the form still open.
  EXPECT_FALSE(person.Find("Reverse state")->enabled());
  person.Press("(none)").Choose("Bar");
  EXPECT_TRUE(person.Find("Reverse state")->enabled());
  person.Press("Reverse state").Press("OK");

  EXPECT_TRUE(person.Finished());
  EXPECT_EQ(drawer.GetText("NAME"), "Till");
  EXPECT_EQ(drawer.GetInt("TERMINAL"), 1);
  EXPECT_EQ(drawer.GetInt("INVERT"), 1);
  // Not pressed, so OK stores its default.
  EXPECT_EQ(drawer.GetInt("POLL"), 0);
}

TEST_F(DeviceSettingsForm, ATypeWithNothingToSetGetsTheNameDialogAndCancelKeepsTheRecord) {
  const StandInDriver port = ProbeType(kNulPortType);
  DriverInfo nul;
  nul.SetText("NAME", "Nowhere");

  Operator person([&] { ConfigureDeviceSettings(kNulPortType, nul); });
  EXPECT_EQ(person.Title(), "NUL Port");
  // Enter accepts the new text in its field alone. The record would take it with OK, so after
  // Cancel the old name must remain.
  person.Press("Nowhere").Type("Void").PressKey(key::kEnter).Press("Cancel");
  EXPECT_TRUE(person.Finished());
  EXPECT_EQ(nul.GetText("NAME"), "Nowhere");
}

}  // namespace
