#include "devices/device_lists.h"

#include <gmock/gmock.h>

#include "devices/device_config.h"
#include "screen/widgets/lista.h"
#include "support/device_site.h"

namespace {

using testing::ElementsAre;
using testing::Pair;

std::vector<std::pair<std::string, CommandCode>> Lines(const Lista& list) {
  std::vector<std::pair<std::string, CommandCode>> lines;
  for (const ListItem& item : list.items()) lines.emplace_back(item.text, item.code);
  return lines;
}

class DeviceLists : public DeviceSite {
 protected:
  DeviceLists() {
    WriteDeviceConfig({"[CONNECTIONS]", "", "[01010004]", "DEV_ID=0x01010001", "NAME=Kitchen", "",
                       "[01010002]", "DEV_ID=0x01010003", "NAME=Fiscal", "", "[01010003]",
                       "DEV_ID=0x01010002", "NAME=Bar screen", "", "[01020001]",
                       "DEV_ID=0x01020001", "NAME=Display", ""});
    EXPECT_TRUE(LoadDeviceConfig());
  }
};

TEST_F(DeviceLists, InstancesAreListedByKindOrByTypeCodedByTheirNumber) {
  Lista list;
  list.AddItem("old", 1);
  ListDeviceInstances(0x01010000, list);
  EXPECT_THAT(Lines(list),
              ElementsAre(Pair("Kitchen", 4), Pair("Fiscal", 2), Pair("Bar screen", 3)));

  ListDeviceInstances(0x01010003, list);
  EXPECT_THAT(Lines(list), ElementsAre(Pair("Fiscal", 2)));

  ListDeviceInstancesOfDriver(0x01020001, list);
  EXPECT_THAT(Lines(list), ElementsAre(Pair("Fiscal", 2), Pair("Display", 1)));
}

TEST_F(DeviceLists, DocumentPrintersAreTheGenericAndScreenPrintersByName) {
  Lista list;
  ListDevicePrinters(list, PrinterListing::kTicketPrinters);
  EXPECT_THAT(Lines(list), ElementsAre(Pair("Bar screen", 3), Pair("Kitchen", 4)));
  ListDevicePrinters(list, PrinterListing::kAll);
  EXPECT_EQ(list.items().size(), 3u);
}

}  // namespace
