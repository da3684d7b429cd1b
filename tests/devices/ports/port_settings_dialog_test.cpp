/*
 * Opens the settings dialog of each port type and works it as an operator would, pressing buttons
 * and typing. Edit() runs one dialog on its own copy of the settings, checks the title and returns
 * the copy, so a test can compare what was stored with what it put in.
 */
#include <gmock/gmock.h>

#include "devices/device_settings_dialog.h"
#include "devices/driver_type.h"
#include "support/device_site.h"
#include "support/operator.h"

namespace {

class PortSettingsDialog : public DeviceSite {
 protected:
  // The actions must end by closing the dialog, with OK or Cancel, or Finished() fails. The dialog
  // changes the local copy by reference; the caller's settings stay as they were.
  DriverInfo Edit(std::uint32_t type, DriverInfo info, std::string_view title,
                  const std::function<void(Operator&)>& act) {
    Operator person([&] { ConfigureDeviceSettings(type, info); });
    EXPECT_EQ(person.Title(), title);
    act(person);
    EXPECT_TRUE(person.Finished());
    return info;
  }
};

TEST_F(PortSettingsDialog, TheSerialPortShowsStoredIndicesAsTheirValues) {
  DriverInfo info;
  info.SetText("PORT", "COM2");
  info.SetInt("BAUDRATE", 7);
  info.SetInt("DATABITS", 2);
  info.SetInt("STOPBITS", 0);
  const DriverInfo stored =
      Edit(kSerialPortType, info, "Serial Port", [](Operator& person) { person.Press("OK"); });
  // OK alone rewrites the stored indices as values: rate index 7 becomes 9600, data bits index 2
  // becomes 7 and stop bits index 0 becomes 1.
  EXPECT_EQ(stored.GetInt("BAUDRATE"), 9600);
  EXPECT_EQ(stored.GetInt("DATABITS"), 7);
  EXPECT_EQ(stored.GetInt("STOPBITS"), 1);
  EXPECT_EQ(stored.GetText("PORT"), "COM2");

  const DriverInfo kept =
      Edit(kSerialPortType, info, "Serial Port", [](Operator& person) { person.Press("Cancel"); });
  // Cancel leaves the indices themselves in place, not their values.
  EXPECT_EQ(kept, info);
}

TEST_F(PortSettingsDialog, TheSocketPortStoresItsAddressAndPort) {
  DriverInfo info;
  info.SetText("ADDRESS", "127.0.0.1");
  info.SetInt("PORT", 2425);
  const DriverInfo stored = Edit(kSocketPortType, info, "Socket Port", [](Operator& person) {
    // Typing replaces the old text of a field: 2425 becomes 9100, with nothing left of the former
    // number.
    person.Press("Address").Type("printer.local").PressKey(key::kEnter);
    person.Press("Port").Type("9100").PressKey(key::kEnter).Press("OK");
  });
  EXPECT_EQ(stored.GetText("ADDRESS"), "printer.local");
  EXPECT_EQ(stored.GetInt("PORT"), 9100);
}

TEST_F(PortSettingsDialog, TheParallelPortStoresDevAndEmptiesAnOlderPort) {
  DriverInfo info;
  info.SetText("PORT", "1");
  const DriverInfo stored = Edit(kParallelPortType, info, "Parallel Port", [](Operator& person) {
    EXPECT_TRUE(person.Shows("1"));
    person.Press("Port").Type("/dev/usb/lp0").PressKey(key::kEnter).Press("OK");
  });
  EXPECT_EQ(stored.GetText("DEV"), "/dev/usb/lp0");
  // A filled PORT takes precedence over DEV when the port looks for its device, so an old "1" left
  // here would override the new path. The key stays, but empty.
  EXPECT_TRUE(stored.Has("PORT"));
  EXPECT_EQ(stored.GetText("PORT"), "");
}

TEST_F(PortSettingsDialog, TheServerSocketFileAndBluetoothPortsHaveTheirOwnDialogs) {
  Edit(kServerSocketPortType, {}, "Socket Port", [](Operator& person) { person.Press("Cancel"); });
  Edit(kGenericFileType, {}, "DOS File", [](Operator& person) { person.Press("Cancel"); });
  const DriverInfo bluetooth =
      Edit(kBluetoothPortType, {}, "Android Bluetooh Port", [](Operator& person) {
        // With no address stored, the dialog shows dashes in its place.
        EXPECT_TRUE(person.Shows("--"));
        person.Press("Other").Type("00:11:22:33:44:55").PressKey(key::kEnter);
        person.Press("Channel").Type("3").PressKey(key::kEnter).Press("OK");
      });
  EXPECT_EQ(bluetooth.GetText("DEVP_BLUETOOTH_ADDRESS"), "00:11:22:33:44:55");
  EXPECT_EQ(bluetooth.GetInt("DEVP_BLUETOOTH_CHANNEL"), 3);
}

}  // namespace
