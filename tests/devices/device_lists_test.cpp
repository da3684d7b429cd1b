/*
 * Checks the lists from which a device is picked, first as plain values and then inside a Lista
 * widget. Both forms pair a device's name with its instance number, the low half of its id. The
 * fixture's records are only loaded, and no driver is started.
 */
#include "devices/device_lists.h"

#include <gmock/gmock.h>

#include "devices/device_config.h"
#include "devices/device_lists_screen.h"
#include "screen/widgets/lista.h"
#include "support/device_site.h"

namespace {

using testing::ElementsAre;
using testing::Pair;

// Reduces the devices to name and number pairs, keeping their order.
std::vector<std::pair<std::string, int>> Lines(const std::vector<ListedDevice>& devices) {
  std::vector<std::pair<std::string, int>> lines;
  for (const ListedDevice& device : devices) lines.emplace_back(device.name, device.number);
  return lines;
}

class DeviceLists : public DeviceSite {
 protected:
  DeviceLists() {
    // Numbers, types and names are all out of step, so a list sorted or coded by the wrong one
    // fails.
    WriteDeviceConfig({"[CONNECTIONS]", "", "[01010004]", "DEV_ID=0x01010001", "NAME=Kitchen", "",
                       "[01010002]", "DEV_ID=0x01010003", "NAME=Fiscal", "", "[01010003]",
                       "DEV_ID=0x01010002", "NAME=Bar screen", "", "[01020001]",
                       "DEV_ID=0x01020001", "NAME=Display", ""});
    EXPECT_TRUE(LoadDeviceConfig());
  }
};

TEST_F(DeviceLists, InstancesAreListedByKindOrByTypeCodedByTheirNumber) {
  // A zero low half asks for the whole kind, in file order; 0x01010003 asks for that one type.
  EXPECT_THAT(Lines(ListDeviceInstances(0x01010000)),
              ElementsAre(Pair("Kitchen", 4), Pair("Fiscal", 2), Pair("Bar screen", 3)));
  EXPECT_THAT(Lines(ListDeviceInstances(0x01010003)), ElementsAre(Pair("Fiscal", 2)));
  EXPECT_THAT(Lines(ListDeviceInstancesOfDriver(0x01020001)), ElementsAre(Pair("Display", 1)));
}

TEST_F(DeviceLists, DocumentPrintersAreTheGenericAndScreenPrintersByName) {
  // Fiscal is left out, and the rest are sorted by name.
  EXPECT_THAT(Lines(ListDevicePrinters(PrinterListing::kTicketPrinters)),
              ElementsAre(Pair("Bar screen", 3), Pair("Kitchen", 4)));
  EXPECT_EQ(ListDevicePrinters(PrinterListing::kAll).size(), 3u);
}

TEST_F(DeviceLists, AScreensListIsEmptiedAndShowsEachDeviceCodedByItsNumber) {
  Lista list;
  list.AddItem("old", 1);
  ListDeviceInstances(0x01010000, list);
  // Three and not four: the old item is gone.
  ASSERT_EQ(list.size(), 3);
  EXPECT_EQ(list.items()[0].text, "Kitchen");
  EXPECT_EQ(list.items()[0].code, 4);
  EXPECT_EQ(list.selected_index(), 0);

  ListDevicePrinters(list, PrinterListing::kTicketPrinters);
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list.items()[1].text, "Kitchen");
  EXPECT_EQ(list.items()[1].code, 4);
}

}  // namespace
