/*
 * Drives the device configuration window through a simulated operator and checks the outcome in
 * three places: the saved configuration text, the device log and the records in memory. Tests
 * start from a configuration with an empty connections section, which some replace with their own.
 * The Operator runs ShowDeviceConfiguration, and its chained presses and choices edit the tree. OK
 * then saves and restarts the drivers, while Cancel drops the edits.
 */
#include "devices/device_configuration_screen.h"

#include <gmock/gmock.h>

#include <memory>

#include "core/error_queue.h"
#include "devices/device_config.h"
#include "devices/device_drivers.h"
#include "devices/device_network.h"
#include "screen/grob.h"
#include "support/device_site.h"
#include "support/operator.h"
#include "support/test_disk.h"

namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

class DeviceConfigurationScreen : public DeviceSite {
 protected:
  DeviceConfigurationScreen() {
    WriteDeviceConfig({"[CONNECTIONS]", ""});
    EXPECT_TRUE(LoadDeviceConfig());
  }

  const StandInDriver serial = ProbeType(kSerialPortType);
  const StandInDriver printer = ProbeType(kGenericPrinterType);
};

TEST_F(DeviceConfigurationScreen, ATreeBuiltHereIsSavedAndEveryTerminalRestartsItsDrivers) {
  Operator person([] { ShowDeviceConfiguration(); });
  ASSERT_EQ(person.Title(), "Device Configuration");
  // Without a preset file there is nothing to fill in automatically.
  ASSERT_NE(person.Find("Auto"), nullptr);
  EXPECT_FALSE(person.Find("Auto")->enabled());

  person.Press("Add").Choose("Serial Port").Press("OK");
  // The empty line chosen here is the port's slot. Once the printer fills it, the next empty line
  // is the printer's own first slot, where a port isn't offered.
  person.Choose("[empty]").Press("Add").Choose("Generic Printer").Press("OK");
  person.Choose("[empty]").Press("Add");
  EXPECT_FALSE(person.Shows("Serial Port"));
  person.Choose("Generic Drawer").Press("OK");
  // Renumbers the printer from 1 to 7, so its section becomes 01010007 while its DEV_ID, the type,
  // stays 0x01010001.
  person.Choose("Generic Printer").Press("Code").Type("7").PressKey(key::kEnter);
  // Cleared just before saving, so the log lines checked below can come only from this OK.
  ClearLog();
  person.Press("OK");

  EXPECT_TRUE(person.Finished());
  const std::string file = DeviceConfigText();
  // The key is a two-digit slot followed by the parent's eight-digit id, and the value ends in the
  // id of the device connected: slot 01 of port 06020001 holds printer 01010007.
  EXPECT_THAT(file, HasSubstr("0106020001=0101010007\r\n"));
  EXPECT_THAT(file, HasSubstr("0101010007=0107010001\r\n"));
  EXPECT_THAT(file, HasSubstr("[01010007]\r\nDEV_ID=0x01010001\r\nNAME=Generic Printer\r\n"));
  EXPECT_THAT(DeviceLog(), Contains("Initializing device drivers"));
  EXPECT_THAT(DeviceLog(), Contains("starting Generic Printer"));
  EXPECT_THAT(DeviceLog(), Contains("connecting Generic Printer to Generic Drawer"));
}

TEST_F(DeviceConfigurationScreen, AnAddedDeviceTakesTheSelectedLinesPlaceAndStaysSelected) {
  Operator person([] { ShowDeviceConfiguration(); });
  person.Press("Add").Choose("Serial Port").Press("OK");
  // Still on the terminal's line, where another port can be added.
  EXPECT_TRUE(person.Find("Add")->enabled());
  EXPECT_FALSE(person.Find("Configure")->enabled());

  person.Choose("[empty]").Press("Add").Choose("Generic Printer").Press("OK");
  // On the printer now, which replaced the empty slot's line.
  EXPECT_FALSE(person.Find("Add")->enabled());
  EXPECT_TRUE(person.Find("Configure")->enabled());
  EXPECT_TRUE(person.Find("Remove")->enabled());
  person.Press("Cancel");
  EXPECT_TRUE(person.Finished());
}

TEST_F(DeviceConfigurationScreen, APortConflictKeepsTheWindowOpenAndCancelForgetsTheEdits) {
  WriteDeviceConfig({"[CONNECTIONS]", "", "[06020001]", "DEV_ID=0x06020004", "NAME=Left", "POSTO=1",
                     "PORT=COM1", "", "[06020002]", "DEV_ID=0x06020004", "NAME=Right", "POSTO=1",
                     "PORT=COM1", ""});
  ASSERT_TRUE(LoadDeviceConfig());

  Operator person([] { ShowDeviceConfiguration(); });
  // Both ports sit on terminal 1 with COM1, so removing one of them is enough to end the clash.
  person.Choose("Right");
  person.Press("Remove");
  EXPECT_FALSE(person.Shows("Right"));
  person.Press("Add").Choose("Serial Port").Press("OK");
  person.Press("OK");
  // The new port has no PORT of its own, so only the two old ones clash, and they are gone.
  EXPECT_TRUE(person.Finished());

  // The same clash again, but with COM1 against com1: port names are compared without regard to
  // case.
  WriteDeviceConfig({"[CONNECTIONS]", "", "[06020001]", "DEV_ID=0x06020004", "NAME=Left", "POSTO=1",
                     "PORT=COM1", "", "[06020002]", "DEV_ID=0x06020004", "NAME=Right", "POSTO=1",
                     "PORT=com1", ""});
  ASSERT_TRUE(LoadDeviceConfig());
  Operator again([] { ShowDeviceConfiguration(); });
  again.Press("OK");
  EXPECT_TRUE(again.Shows("There is a conflict between device Left e Right."));
  // This OK answers the conflict message, not the configuration window, which comes back with its
  // edits open.
  again.Press("OK");
  EXPECT_EQ(again.Title(), "Device Configuration");
  again.Choose("Left").Press("Remove").Press("Cancel");
  EXPECT_TRUE(again.Finished());
  // Left was removed in the window, so finding it again shows that Cancel restored the records in
  // memory.
  EXPECT_NE(FindDeviceInfo(0x06020001), nullptr);
}

TEST_F(DeviceConfigurationScreen, ASaveThatFailsKeepsTheWindowAndItsEditsToSaveAgain) {
  Operator person([] { ShowDeviceConfiguration(); });
  person.Press("Add").Choose("Serial Port").Press("OK");
  DiscardQueuedMessages();
  // Held by pointer so that the failing disk can be taken away halfway through the test.
  auto disk = std::make_unique<TestDisk>();
  disk->FailAfter(0);
  ClearLog();
  person.Press("OK");
  EXPECT_THAT(person.Sees(), HasSubstr("Opening file"));
  person.Press("OK");
  EXPECT_EQ(person.Title(), "Device Configuration");
  EXPECT_THAT(DeviceLog(), Not(Contains("Initializing device drivers")));

  // With the disk gone, a second OK saves the same edits without their being entered again.
  disk.reset();
  person.Press("OK");
  EXPECT_TRUE(person.Finished());
  EXPECT_THAT(DeviceConfigText(), HasSubstr("[06020001]\r\nDEV_ID=0x06020004\r\n"));
  EXPECT_THAT(DeviceLog(), Contains("Initializing device drivers"));
}

TEST_F(DeviceConfigurationScreen, WhileAnotherTerminalEditsTheWindowDoesNotOpen) {
  // A try_lock that returns false plays the part of another terminal holding the file.
  SetDeviceNetwork({.send = [](int, ByteSpan) { return true; },
                    .try_lock = [](std::string_view) { return false; }});
  Operator person([] { ShowDeviceConfiguration(); });
  EXPECT_TRUE(person.Shows("This file in use by other terminal."));
  person.Press("OK");
  EXPECT_TRUE(person.Finished());
  // Replaces the refusing network, so that its lock doesn't carry over into later tests.
  SetDeviceNetwork({});
}

}  // namespace
