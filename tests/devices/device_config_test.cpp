#include "devices/device_config.h"

#include <gmock/gmock.h>

#include "core/error_queue.h"
#include "support/device_site.h"
#include "support/test_disk.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

class DeviceConfig : public DeviceSite {};

TEST_F(DeviceConfig, LoadingAndSavingGivesTheSameBytes) {
  const std::string text =
      "[CONNECTIONS]\r\n0106020001=0101010001\r\n\r\n"
      "[06020001]\r\nDEV_ID=0x06020004\r\nNAME=Serial Port\r\nPOSTO=1\r\nPORT=COM1\r\n\r\n"
      "[01010001]\r\nDEV_ID=0x01010001\r\nNAME=Kitchen\r\nPOSTO=1\r\n\r\n";
  site.Write("files/data/gtrldrvs.win", text);

  ASSERT_TRUE(LoadDeviceConfig());
  const std::vector<DeviceConnection> connections = ConfiguredConnections();
  ASSERT_THAT(connections, SizeIs(1));
  EXPECT_EQ(connections[0], (DeviceConnection{1, 0x06020001, 1, 0x01010001}));
  ASSERT_NE(FindDeviceInfo(0x01010001), nullptr);
  EXPECT_EQ(FindDeviceInfo(0x01010001)->GetText("NAME"), "Kitchen");

  ASSERT_TRUE(SaveDeviceConfig());
  EXPECT_EQ(DeviceConfigText(), text);
}

TEST_F(DeviceConfig, StoredFilesAreReadAsTheyAlwaysWere) {
  WriteDeviceConfig({"[CONNECTIONS]", "", "[01010001]", "DEV_ID=0x01010001", "SPEC8=Bar;1",
                     "NAME = Kitchen", "  POSTO=010  ", "[0101000a]", "NAME=Lower", "",
                     "[END-OF-FILE]", "[01010003]", "NAME=Never"});

  ASSERT_TRUE(LoadDeviceConfig());

  const DriverInfo* printer = FindDeviceInfo(0x01010001);
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(printer->GetText("SPEC8"), "Bar");
  EXPECT_EQ(printer->GetText("NAME"), "");
  EXPECT_EQ(printer->GetText("NAME "), " Kitchen");
  EXPECT_EQ(printer->GetInt("POSTO"), 8);
  EXPECT_EQ(FindDeviceInfo(0x0101000A), nullptr);
  EXPECT_THAT(ConfiguredDevices(), SizeIs(3));
}

TEST_F(DeviceConfig, AMalformedSectionKeepsWhatCameBeforeAndSaysWhichItWas) {
  WriteDeviceConfig({"[CONNECTIONS]", "", "[01010001]", "NAME=Kitchen", "", "[01010002]",
                     "NAME=Bar", "broken line", "[01010003]", "NAME=Lost", ""});
  DiscardQueuedMessages();

  EXPECT_FALSE(LoadDeviceConfig());

  EXPECT_THAT(ConfiguredDevices(), SizeIs(2));
  EXPECT_EQ(FindDeviceInfo(0x01010002), nullptr);
  const auto error = TakeQueuedMessage();
  ASSERT_TRUE(error.has_value());
  EXPECT_THAT(error->text, HasSubstr("[01010002]"));
  EXPECT_THAT(error->text, HasSubstr("gtrldrvs.win"));
  EXPECT_FALSE(TakeQueuedMessage().has_value());
}

TEST_F(DeviceConfig, WithoutAFileOnlyAnEmptyConnectionsRecordIsConfigured) {
  EXPECT_TRUE(LoadDeviceConfig());
  ASSERT_THAT(ConfiguredDevices(), SizeIs(1));
  EXPECT_EQ(ConnectionsRecord().section(), "CONNECTIONS");
  EXPECT_TRUE(ConnectionsRecord().properties().empty());
}

TEST_F(DeviceConfig, ASaveThatCannotBeWrittenSaysSoAndLeavesTheOldFileWhole) {
  WriteDeviceConfig({"[CONNECTIONS]", "", "[01010001]", "NAME=Kitchen", ""});
  const std::string old = DeviceConfigText();
  ASSERT_TRUE(LoadDeviceConfig());
  FindDeviceInfo(0x01010001)->SetText("NAME", "Changed");
  DiscardQueuedMessages();
  TestDisk disk;
  disk.FailAfter(1);

  EXPECT_FALSE(SaveDeviceConfig());

  disk.Repair();
  EXPECT_EQ(DeviceConfigText(), old);
  const auto error = TakeQueuedMessage();
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->error, ErrorType::kFile);
}

TEST_F(DeviceConfig, NewInstancesTakeTheFirstFreeNumberOfTheirKind) {
  WriteDeviceConfig({"[CONNECTIONS]", "", "[01010001]", "", "[01010003]", "", "[01020002]", ""});
  ASSERT_TRUE(LoadDeviceConfig());
  EXPECT_EQ(NewDeviceInstanceId(0x01010002), 0x01010002u);
  EXPECT_EQ(NewDeviceInstanceId(0x01020000), 0x01020001u);

  for (std::uint32_t n = 1; n <= 9999; ++n) {
    ConfiguredDevices().push_back(
        std::make_shared<DriverInfo>(InstanceSectionName(0x07010000 | n)));
  }
  EXPECT_EQ(NewDeviceInstanceId(0x07010001), 0u);
}

TEST_F(DeviceConfig, LocalDevicesAreFoundByKindOrByCategory) {
  WriteDeviceConfig({"[CONNECTIONS]", "", "[01010001]", "POSTO=2", "", "[01020003]", "POSTO=1", "",
                     "[01010004]", "POSTO=1", ""});
  ASSERT_TRUE(LoadDeviceConfig());
  EXPECT_EQ(FindLocalDeviceOfKind(0x01010000), 0x01010004u);
  EXPECT_EQ(FindLocalDeviceOfKind(0x01000000), 0x01020003u);
  EXPECT_EQ(FindLocalDeviceOfKind(0x07010000), 0u);
}

}  // namespace
