/*
 * Checks the operations behind the configuration window directly, without a screen: listing a
 * terminal's tree, finding a free slot, adding, removing and renumbering devices, detecting port
 * conflicts, and moving setups in and out as presets. They all work on the device records and
 * connection lines that the fixture loads, so a change made by one call shows in the next listing
 * or lookup. A tree line leads to a slot, a slot with a type leads to a new device, and the
 * connection lines tie the two together. The later tests send a tree through export and import,
 * and apply the preset file shipped with the program.
 */
#include "devices/device_configuration.h"

#include <gmock/gmock.h>

#include "core/file.h"
#include "devices/attachment_table.h"
#include "devices/device_config.h"
#include "devices/device_drivers.h"
#include "devices/driver_type.h"
#include "support/device_site.h"
#include "support/paths.h"
#include "tabledb/dictionary/site.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// Keeps just the text of each line, so that a whole tree can be compared at once; tabs at the
// start give the depth.
std::vector<std::string> Texts(const std::vector<DeviceTreeLine>& lines) {
  std::vector<std::string> texts;
  for (const DeviceTreeLine& line : lines) texts.push_back(line.text);
  return texts;
}

class DeviceConfiguration : public DeviceSite {
 protected:
  DeviceConfiguration() {
    // Terminal 1 has a port, a printer on its first slot and a drawer on the printer's first slot.
    // The last record belongs to no known type and hangs on nothing.
    WriteDeviceConfig({"[CONNECTIONS]",
                       "0106020001=0101010003",
                       "0101010003=0107010001",
                       "",
                       "[06020001]",
                       "DEV_ID=0x06020004",
                       "NAME=Serial",
                       "POSTO=1",
                       "PORT=COM1",
                       "",
                       "[01010003]",
                       "DEV_ID=0x01010001",
                       "NAME=Kitchen",
                       "POSTO=1",
                       "",
                       "[07010001]",
                       "DEV_ID=0x07010001",
                       "NAME=Drawer",
                       "POSTO=1",
                       "",
                       "[0F000001]",
                       "DEV_ID=0x0F000001",
                       "NAME=Odd",
                       "POSTO=1",
                       ""});
    EXPECT_TRUE(LoadDeviceConfig());
  }

  // Created before the constructor's body loads the configuration, and kept for the whole test.
  const StandInDriver serial = ProbeType(kSerialPortType);
  const StandInDriver socket = ProbeType(kSocketPortType);
  const StandInDriver printer = ProbeType(kGenericPrinterType);
};

TEST_F(DeviceConfiguration, TheListShowsEachTreeWithItsEmptySlots) {
  const std::vector<DeviceTreeLine> lines = DeviceTreeLines(1);
  EXPECT_THAT(Texts(lines), ElementsAre("@.Bar", "\t@MSerial", "\t\t@FKitchen", "\t\t\t@ODrawer",
                                        "\t\t\t[empty]", "\t\t\t[empty]"));
  // What code and value hold depends on the line. A device's line has its id as code. An empty
  // slot has its number, counted from one, as code and the parent's id as value: 2 and 0x01010003
  // for the printer's second slot. The terminal's line has code 0 and its own number as value.
  EXPECT_EQ(lines[2].code, 0x01010003u);
  EXPECT_EQ(lines[4].code, 2u);
  EXPECT_EQ(lines[4].value, 0x01010003u);
  EXPECT_EQ(lines[0].code, 0u);
  EXPECT_EQ(lines[0].value, 1u);
  // A terminal that is not configured has no lines.
  EXPECT_THAT(DeviceTreeLines(9), IsEmpty());

  // A tree under an unknown type shows as invalid, with no empty slots.
  std::vector<DeviceTreeLine> lone;
  // Odd belongs to terminal 1, yet the listing above leaves it out, so its lines are asked for
  // directly.
  AddDeviceTreeLines(1, lone, *FindDeviceInfo(0x0F000001));
  EXPECT_THAT(Texts(lone), ElementsAre("\t@/Invalid"));
}

TEST_F(DeviceConfiguration, ALineLeftByAGoneDeviceDoesNotHideTheOneOnItsSlot) {
  // The file names printer 9 on the port's slot before printer 3, and printer 9 is gone.
  std::vector<DeviceProperty> lines = ConnectionsRecord().properties();
  ConnectionsRecord().Clear();
  ConnectionsRecord().Append({"0106020001", "0101010009"});
  for (DeviceProperty& line : lines) ConnectionsRecord().Append(std::move(line));

  // The port's slot now has two lines, for printers 9 and 3. The lookup has to pass over the one
  // whose device has no record, or Kitchen and its drawer would vanish from the tree.
  EXPECT_THAT(Texts(DeviceTreeLines(1)),
              ElementsAre("@.Bar", "\t@MSerial", "\t\t@FKitchen", "\t\t\t@ODrawer", "\t\t\t[empty]",
                          "\t\t\t[empty]"));
}

TEST_F(DeviceConfiguration, EachSlotOffersOnlyTheTypesThatMayHangThere) {
  EXPECT_THAT(AllowedTypes(kGenericPrinterType, 1), ElementsAre(kGenericDrawerType));
  // A pole display may hang on a printer's second slot.
  EXPECT_THAT(AllowedTypes(kGenericPrinterType, 2), ElementsAre(0x01020001u));
  // The virtual and graphical displays, and the controller on the terminal's own I/O ports, need
  // no port.
  EXPECT_THAT(AllowedTypes(kTopLevelParent, 0),
              ElementsAre(kParallelPortType, kSerialPortType, kBluetoothPortType, kGenericFileType,
                          kNulPortType, kSocketPortType, kServerSocketPortType, kScreenPrinterType,
                          kRequestScreenType, 0x01020004u, 0x01020006u, 0x05010002u, 0x04010002u));
  EXPECT_TRUE(IsTopLevelType(kNulPortType));
  EXPECT_TRUE(IsTopLevelType(kScreenPrinterType));
  EXPECT_FALSE(IsTopLevelType(kGenericPrinterType));
}

TEST_F(DeviceConfiguration, ADeviceAddedOnAnEmptySlotIsConnectedThereWithItsDefaults) {
  const std::vector<DeviceTreeLine> lines = DeviceTreeLines(1);
  // The slot found counts from zero, unlike the line's code and ConsumerOnSlot: the line with code
  // 2 gives slot 1, and the new drawer is later found on slot 2.
  const auto slot = SlotOfLine(lines[4]);
  ASSERT_TRUE(slot.has_value());
  EXPECT_EQ(slot->parent_type, kGenericPrinterType);
  EXPECT_EQ(slot->slot, 1u);

  const std::uint32_t id = AddDeviceInstance(1, *slot, kGenericDrawerType);

  // Number 1 of this kind is taken by the drawer in the fixture, so the new one gets 2.
  EXPECT_EQ(id, 0x07010002u);
  const DriverInfo* drawer = FindDeviceInfo(id);
  ASSERT_NE(drawer, nullptr);
  // A property holds its text and that text's numeric value side by side: DEV_ID is both
  // "0x07010001" and 0x07010001, while a name counts as 0.
  EXPECT_THAT(drawer->properties(),
              ElementsAre(DeviceProperty{"DEV_ID", "0x07010001", 0x07010001},
                          DeviceProperty{"NAME", "Generic Drawer", 0},
                          DeviceProperty{"POSTO", "1", 1}, DeviceProperty{"TERMINAL", "0", 0},
                          DeviceProperty{"INVERT", "0", 0}, DeviceProperty{"POLL", "0", 0}));
  EXPECT_EQ(ConsumerOnSlot(0x01010003, 2), id);
  // A line that already shows a device offers no slot to add on.
  EXPECT_FALSE(SlotOfLine(lines[2]).has_value());
  // The terminal's line adds at the top.
  const auto top = SlotOfLine(lines[0]);
  ASSERT_TRUE(top.has_value());
  EXPECT_EQ(top->parent_type, kTopLevelParent);
  EXPECT_EQ(top->parent, 0u);
}

TEST_F(DeviceConfiguration, OnlyADeviceWithNothingBelowItCanBeRemoved) {
  EXPECT_FALSE(HasNoConsumers(0x01010003));
  EXPECT_TRUE(HasNoConsumers(0x07010001));
  // Removing the drawer must also drop its connection line. Otherwise the printer would still
  // count as having something below it and could not be removed in turn.
  RemoveDeviceInstance(0x07010001);
  EXPECT_EQ(FindDeviceInfo(0x07010001), nullptr);
  EXPECT_TRUE(HasNoConsumers(0x01010003));
  EXPECT_FALSE(ConsumerOnSlot(0x01010003, 1).has_value());
}

TEST_F(DeviceConfiguration, RenumberingRewritesTheSectionAndBothSidesOfItsConnections) {
  // Printer 3 appears as the value of the port's line and inside the key of the drawer's line.
  // Both have to change to 7, or one of its neighbours would be cut off.
  EXPECT_EQ(RenumberDeviceInstance(0x01010003, 7), 0x01010007u);
  EXPECT_NE(FindDeviceInfo(0x01010007), nullptr);
  EXPECT_EQ(ConsumerOnSlot(0x06020001, 1), 0x01010007u);
  EXPECT_EQ(ConsumerOnSlot(0x01010007, 1), 0x07010001u);

  // Failure is reported as id 0.
  EXPECT_EQ(RenumberDeviceInstance(0x01010007, 99), 0u);  // Not below the kind's highest.
  EXPECT_EQ(RenumberDeviceInstance(0x01010009, 8), 0u);   // Not configured.
}

TEST_F(DeviceConfiguration, TwoDevicesOfOneTerminalMayNotShareAPortButSocketsMay) {
  EXPECT_FALSE(CheckDeviceConflicts());
  auto second = std::make_shared<DriverInfo>(NewDeviceRecord(0x06020002, kSerialPortType, 1));
  second->SetText("PORT", "com1");
  ConfiguredDevices().push_back(second);
  // The list shares this record, so the change reaches it. The port name equals Serial's COM1 but
  // for case, and being on terminal 2 is what prevents a conflict.
  second->SetInt("POSTO", 2);
  EXPECT_FALSE(CheckDeviceConflicts());

  // Both sockets are on terminal 1 with the same port number, which is allowed for this type.
  auto one = std::make_shared<DriverInfo>(NewDeviceRecord(0x06060001, kSocketPortType, 1));
  one->SetText("PORT", "9100");
  auto two = std::make_shared<DriverInfo>(NewDeviceRecord(0x06060002, kSocketPortType, 1));
  two->SetText("PORT", "9100");
  ConfiguredDevices().push_back(one);
  ConfiguredDevices().push_back(two);
  EXPECT_FALSE(CheckDeviceConflicts());
}

TEST_F(DeviceConfiguration, AnExportIsATerminalPresetThatImportsAsTheSameTree) {
  // Two of these values are secrets that must stay out of the export. SPEC10 is set before SPEC9,
  // so that the key order checked below can't come from insertion order.
  FindDeviceInfo(0x06020001)->SetText("OPERATORPW", "1234");
  FindDeviceInfo(0x01010003)->SetText("SPEC10", "1B");
  FindDeviceInfo(0x01010003)->SetText("SPEC9", "0A");
  FindDeviceInfo(0x01010003)->SetText("UIDCODE", "secret");
  ASSERT_TRUE(SaveDeviceConfig());
  InitDeviceDrivers();

  ASSERT_TRUE(ExportDeviceSetup("Bar setup"));

  const std::string dump = site.Read("dump.xml");
  EXPECT_THAT(dump, Not(HasSubstr("1234")));
  EXPECT_THAT(dump, Not(HasSubstr("secret")));
  EXPECT_THAT(dump, HasSubstr("\t\t<name>Bar setup</name>"));
  SMLnode exported;
  ASSERT_TRUE(exported.ParseString(dump));
  const SMLnode* add = exported.Find("setup.add");
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->GetText("device"), "dev06020004");
  // Ports count from zero in the export, so the first slot has id 0. The default of -1 keeps a
  // missing node from passing as that slot.
  EXPECT_EQ(add->GetInt("ports.port.id", -1), 0);
  EXPECT_EQ(add->GetText("ports.port.device"), "dev01010001");
  EXPECT_EQ(add->GetInt("ports.port.ports.port.id", -1), 0);
  EXPECT_EQ(add->GetText("ports.port.ports.port.device"), "dev07010001");
  // Numbered keys in their order, the others from the end of the alphabet.
  std::vector<std::string> keys;
  for (const SMLnode& leaf : *add->Find("ports.port.params")) keys.push_back(leaf.name());
  EXPECT_THAT(keys, ElementsAre("spec9", "spec10", "name"));

  // Imported under a whole-terminal preset, the tree comes back with the first free numbers.
  SMLnode preset("cfg");
  // Import looks for the setup inside a preset node, so the exported one is wrapped in it.
  preset.AddChild(*exported.FindChild("setup"));
  ImportSetup(2, preset);
  // Terminal 2 needs a row before its tree can be listed, since a terminal that isn't configured
  // has no lines. The import itself comes first and works without it.
  ASSERT_TRUE(gtrltpos.Insert(TerminalRow{.mpos_codg = 2, .mpos_nome = "Till"}));
  EXPECT_THAT(Texts(DeviceTreeLines(2)),
              ElementsAre("@.Till", "\t@MSerial", "\t\t@FKitchen", "\t\t\t@ODrawer",
                          "\t\t\t[empty]", "\t\t\t[empty]"));
  // Free numbers are sought kind by kind. Port 1 is in use, so the imported port becomes 2; the
  // only printer so far is 3, so the imported printer becomes 1.
  EXPECT_NE(FindDeviceInfo(0x06020002), nullptr);
  EXPECT_EQ(FindDeviceInfo(0x01010001)->GetText("SPEC10"), "1B");
}

TEST_F(DeviceConfiguration, APresetOfATypeSetsItsParamsAsTheyStand) {
  site.Write("config/device.cfg",
             "<?xml version=\"1.0\"?>\n<root><dev01010001><cfg><name>Receipt</name><params>"
             "<SPEC8>0A</SPEC8><CODEPAGE>cp858</CODEPAGE></params></cfg></dev01010001></root>");
  const SMLnode presets = LoadPresets();
  const SMLnode* printers = PresetsOfType(presets, kGenericPrinterType);
  ASSERT_NE(printers, nullptr);
  // Type 0 asks for whole-terminal presets, and this file has none.
  EXPECT_EQ(PresetsOfType(presets, 0), nullptr);
  EXPECT_EQ(PresetName(presets, *printers->Child(0)), "Receipt");

  DriverInfo* kitchen = FindDeviceInfo(0x01010003);
  // Sets the params on the record itself, with their text unchanged: SPEC8 stays "0A".
  ApplyPreset(*printers->Child(0), *kitchen);
  EXPECT_EQ(kitchen->GetText("SPEC8"), "0A");
  EXPECT_EQ(kitchen->GetText("CODEPAGE"), "cp858");
}

}  // namespace

namespace {

TEST_F(DeviceConfiguration, TheShippedPresetsSetUpAnEscPosPrinterWithItsDrawer) {
  const StandInDriver parallel = ProbeType(kParallelPortType);
  site.Write("config/device.cfg",
             *ReadWholeFile(SourceFolder() + "/assets/starter/config/device.cfg"));
  const SMLnode presets = LoadPresets();

  const SMLnode* printers = PresetsOfType(presets, kGenericPrinterType);
  ASSERT_NE(printers, nullptr);
  // Starts blank, so every value checked must have come from the preset.
  DriverInfo receipt;
  ApplyPreset(*printers->Child(0), receipt);
  // A new printer sends nothing of its own: the preset gives line feed, cut and code page.
  EXPECT_EQ(receipt.GetText("SPEC8"), "0A");
  EXPECT_EQ(receipt.GetText("SPEC14"), "1D564103");
  EXPECT_EQ(receipt.GetText("CODEPAGE"), "858");

  const SMLnode* terminals = PresetsOfType(presets, 0);
  ASSERT_NE(terminals, nullptr);
  // Points into presets, which therefore has to outlive it. The search goes by name, so the
  // preset's place in the file doesn't matter.
  const SMLnode* usb = nullptr;
  for (const SMLnode& preset : *terminals) {
    if (preset.GetText("name").find("USB") != std::string::npos) usb = &preset;
  }
  ASSERT_NE(usb, nullptr);
  ASSERT_TRUE(gtrltpos.Insert(TerminalRow{.mpos_codg = 3, .mpos_nome = "Door"}));
  ImportSetup(3, *usb);
  const std::vector<DeviceTreeLine> lines = DeviceTreeLines(3);
  EXPECT_THAT(Texts(lines),
              ElementsAre("@.Door", "\t@LParallel Port", "\t\t@FGeneric Printer",
                          "\t\t\t@OGeneric Drawer", "\t\t\t[empty]", "\t\t\t[empty]"));
  // The port's id is read from the tree because the import chose its number.
  const std::uint32_t port = lines[1].code;
  EXPECT_EQ(FindDeviceInfo(port)->GetText("DEV"), "/dev/usb/lp0");
}

}  // namespace
