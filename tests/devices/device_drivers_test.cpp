#include "devices/device_drivers.h"

#include <gmock/gmock.h>

#include "core/scheduler.h"
#include "devices/device_config.h"
#include "devices/driver_info.h"
#include "support/device_site.h"
#include "support/operator.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

class DeviceDrivers : public DeviceSite {
 protected:
  // Serial port 1 with printer 1, "Kitchen", on its slot.
  void StartPortWithKitchenPrinter() {
    WriteDeviceConfig({"[CONNECTIONS]", "0106020001=0101010001", "", "[06020001]",
                       "DEV_ID=0x06020004", "NAME=Port", "POSTO=1", "", "[01010001]",
                       "DEV_ID=0x01010001", "NAME=Kitchen", "POSTO=1", ""});
    InitDeviceDrivers();
  }
};

TEST_F(DeviceDrivers, StartsAndConnectsThisTerminalsDevicesAndSkipsUnknownTypes) {
  const StandInDriver file = ProbeType(kGenericFileType);
  const StandInDriver printer = ProbeType(kGenericPrinterType);
  WriteDeviceConfig({"[CONNECTIONS]",
                     "0106030001=0101010001",
                     "",
                     "[06030001]",
                     "DEV_ID=0x06030001",
                     "NAME=File",
                     "POSTO=1",
                     "",
                     "[01010001]",
                     "DEV_ID=0x01010001",
                     "NAME=Kitchen",
                     "POSTO=1",
                     "",
                     "[0F0F0001]",
                     "DEV_ID=0x0F0F0001",
                     "NAME=Mystery",
                     "POSTO=1",
                     "",
                     "[01010002]",
                     "DEV_ID=0x01010001",
                     "NAME=Elsewhere",
                     "POSTO=2",
                     ""});

  InitDeviceDrivers();

  EXPECT_THAT(DeviceLog(), Contains("starting File"));
  EXPECT_THAT(DeviceLog(), Contains("starting Kitchen"));
  EXPECT_THAT(DeviceLog(), Contains("connecting File to Kitchen"));
  EXPECT_THAT(DeviceLog(), Not(Contains("starting Mystery")));
  // Four devices are configured but two are built: Mystery has an unknown type and Elsewhere
  // belongs to terminal 2. The size is asserted because the probes are indexed below.
  ASSERT_THAT(probes(), SizeIs(2));
  // The port starts first, and the printer through it.
  EXPECT_THAT(journal, ElementsAre("start File", "start Kitchen"));
  const auto port = probes()[0];
  const auto kitchen = probes()[1];
  // Outputs and inputs count from zero, so slot 01 in the file is output 0. The link has to be
  // visible from both ends.
  ASSERT_NE(port->output(0), nullptr);
  EXPECT_EQ(port->output(0)->Peer(), kitchen);
  EXPECT_EQ(kitchen->input(0)->Peer(), port);
  EXPECT_EQ(kitchen->instance_id, 0x01010001u);
  EXPECT_EQ(kitchen->dev_id, kGenericPrinterType);

  ClearLog();
  CloseDeviceDrivers();
  EXPECT_THAT(DeviceLog(), Contains("Closing device drivers"));
  EXPECT_THAT(RunningDrivers(), IsEmpty());
}

TEST_F(DeviceDrivers, ALaterConnectionToTheSameSlotWinsAndBadSlotsAreSkipped) {
  const StandInDriver port = ProbeType(kSerialPortType);
  const StandInDriver printer = ProbeType(kGenericPrinterType);
  // Two lines claim slot 1 of the port, and the second, for printer 2, replaces the first. The
  // third names slot 2, which the port doesn't have, so printer 1 ends up connected to nothing and
  // doesn't start.
  WriteDeviceConfig({"[CONNECTIONS]",
                     "0106020001=0101010001",
                     "0106020001=0101010002",
                     "0206020001=0101010001",
                     "",
                     "[06020001]",
                     "DEV_ID=0x06020004",
                     "NAME=Port",
                     "POSTO=1",
                     "",
                     "[01010001]",
                     "DEV_ID=0x01010001",
                     "NAME=First",
                     "POSTO=1",
                     "",
                     "[01010002]",
                     "DEV_ID=0x01010001",
                     "NAME=Second",
                     "POSTO=1",
                     ""});

  InitDeviceDrivers();

  const auto second = std::dynamic_pointer_cast<ProbeDriver>(FindRunningDevice(0x01010002));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(FindRunningDevice(0x06020001)->output(0)->Peer(), second);
  EXPECT_THAT(journal, ElementsAre("start Port", "start Second"));
}

TEST_F(DeviceDrivers, WithoutConnectionsFirstTheDriversExistButNeitherStartNorArePolled) {
  const StandInDriver port = ProbeType(kSerialPortType);
  // There is no connections section at all here. With an empty one, as in the next test, drivers
  // are started and polled.
  WriteDeviceConfig({"[06020001]", "DEV_ID=0x06020004", "NAME=Port", "POSTO=1", ""});

  InitDeviceDrivers();
  // Gives polling time to happen, so that a count of zero means something.
  clock.RunForMs(20);

  ASSERT_THAT(probes(), SizeIs(1));
  EXPECT_EQ(probes()[0]->starts, 0);
  EXPECT_EQ(probes()[0]->polls, 0);
}

TEST_F(DeviceDrivers, EveryDriverIsPolledAndHearsTheActiveEventOnceAcrossReloads) {
  const StandInDriver scale = ProbeType(0x04010002);
  const StandInDriver drawer = ProbeType(kGenericDrawerType);
  // The scale may stand directly under the terminal and is started there. A drawer needs a parent,
  // and this one has none.
  WriteDeviceConfig({"[CONNECTIONS]", "", "[04010001]", "DEV_ID=0x04010002", "NAME=Scale",
                     "POSTO=1", "", "[07010001]", "DEV_ID=0x07010001", "NAME=Loose drawer",
                     "POSTO=1", ""});
  InitDeviceDrivers();
  clock.RunForMs(20);

  auto first = probes().at(0);
  EXPECT_GE(first->polls, 5);
  // The active event is sent after the first load; the probe built by the reload below must not
  // receive it again.
  EXPECT_THAT(first->messages, ElementsAre(Bytes{kDeviceEventOn}));
  // Nothing starts a device that hangs on nothing, yet it is polled all the same.
  auto loose = probes().at(1);
  EXPECT_EQ(loose->starts, 0);
  EXPECT_GE(loose->polls, 5);

  InitDeviceDrivers();
  clock.RunForMs(20);
  auto second = probes().at(0);
  // The first probe is still held here, so its address can't have been reused and the two pointers
  // differ only if the reload built a new driver.
  EXPECT_NE(first, second);
  EXPECT_GE(second->polls, 5);
  EXPECT_THAT(second->messages, IsEmpty());
}

TEST_F(DeviceDrivers, ABusyPortIsStoppedAfterTheDevicesBelowItWithinTheQuietSecond) {
  const StandInDriver port = ProbeType(kSerialPortType);
  const StandInDriver printer = ProbeType(kGenericPrinterType);
  StartPortWithKitchenPrinter();
  const auto serial = probes().at(0);
  const auto kitchen = probes().at(1);
  // 600,000 microseconds is 0.6 seconds, short of the full second after which the shutdown window
  // opens. No operator is present to answer that window, so the close has to finish by itself.
  const std::int64_t drained_at = clock.Microseconds() + 600'000;
  serial->busy = [&] { return clock.Microseconds() < drained_at; };
  bool printer_stopped_first = false;
  // Stopping begins by asking whether a driver is busy, so this callback also notes that the
  // printer was asked.
  kitchen->busy = [&] {
    printer_stopped_first = true;
    return false;
  };

  CloseDeviceDrivers();

  EXPECT_TRUE(printer_stopped_first);
  EXPECT_GE(clock.Microseconds(), drained_at);
  EXPECT_THAT(RunningDrivers(), IsEmpty());
  // The printer's link was cleared when it was deleted, before the port agreed to stop.
  EXPECT_EQ(serial->output(0), nullptr);
}

TEST_F(DeviceDrivers, TheShutdownListShowsTheTerminalAndTheTreesStillRunning) {
  const StandInDriver port = ProbeType(kSerialPortType);
  const StandInDriver printer = ProbeType(kGenericPrinterType);
  StartPortWithKitchenPrinter();
  // The printer refuses to stop, and its port has to wait for it. Both therefore stay running and
  // listed, although the pass counts just 1 as running.
  probes().at(1)->busy = [] { return true; };

  const DeviceShutdownPass pass = TryCloseDeviceDrivers();
  EXPECT_EQ(pass.running, 1);
  ASSERT_EQ(pass.lines.size(), 3u);
  EXPECT_EQ(pass.lines[0].text, "@.Bar");
  EXPECT_EQ(pass.lines[0].code, 0u);
  EXPECT_EQ(pass.lines[1].text, "\t@MPort");
  EXPECT_EQ(pass.lines[2].text, "\t\t@FKitchen");
  EXPECT_EQ(pass.lines[2].code, 0x01010001u);
  EXPECT_THAT(RunningDrivers(), SizeIs(2));
  // Lets the printer stop from here on; if it stayed busy, it would hold up any later close.
  probes().at(1)->busy = [] { return false; };
}

TEST_F(DeviceDrivers, AfterASecondTheShutdownWindowShowsWhatIsBusyAndAbortForcesTheRest) {
  const StandInDriver port = ProbeType(kSerialPortType);
  const StandInDriver printer = ProbeType(kGenericPrinterType);
  StartPortWithKitchenPrinter();
  probes().at(1)->busy = [] { return true; };
  const std::int64_t start = clock.Microseconds();

  Operator person([] { CloseDeviceDrivers(); });

  EXPECT_EQ(person.Title(), "Device Shutdown");
  // The clock moves while the close waits, so this measures the quiet second before the window
  // appears.
  EXPECT_GE(clock.Microseconds() - start, 1'000'000);
  EXPECT_TRUE(person.Shows("Kitchen"));
  // The printer's callback still answers busy, so what empties the list is the abort and not a
  // driver that gave in.
  person.Press("Abort");
  EXPECT_TRUE(person.Finished());
  EXPECT_THAT(RunningDrivers(), IsEmpty());
}

TEST_F(DeviceDrivers, TheSystemInformationListsThisTerminalsTrees) {
  WriteDeviceConfig({"[CONNECTIONS]", "0106020001=0101010001", "", "[06020001]",
                     "DEV_ID=0x06020004", "NAME=Port", "POSTO=1", "", "[01010001]",
                     "DEV_ID=0x01010001", "NAME=Kitchen", "POSTO=1", "", "[06020002]",
                     "DEV_ID=0x06020004", "NAME=Other", "POSTO=2", ""});
  const StandInDriver port = ProbeType(kSerialPortType);
  const StandInDriver printer = ProbeType(kGenericPrinterType);
  // Only loads the configuration and starts nothing: the listing is made from the records. Other
  // belongs to terminal 2 and is left out, and each level is indented by two more spaces.
  ASSERT_TRUE(LoadDeviceConfig());

  std::vector<std::string> lines;
  ListLocalDevices(lines);

  EXPECT_THAT(lines, ElementsAre("  Devices:", "    Port", "      Kitchen"));
}

// A driver whose message runs the scheduler, during which the configuration is reloaded.
class ReloadingDriver : public ProbeDriver {
 public:
  // A message of the single byte 7 is this test's signal to reload. The write to settings
  // afterwards touches a driver that has already been replaced, which works only if its memory
  // outlives the call.
  int Message(ByteSpan bytes) override {
    ProbeDriver::Message(bytes);
    if (bytes.size() == 1 && bytes[0] == 7) {
      InitDeviceDrivers();
      settings.SetText("NAME", "still here");
    }
    return 0;
  }
};

TEST_F(DeviceDrivers, AReloadInsideADriversOwnOperationLeavesItWholeUntilItReturns) {
  const StandInDriver display =
      StandInDriver(0x01020004, [] { return std::make_unique<ReloadingDriver>(); });
  WriteDeviceConfig(
      {"[CONNECTIONS]", "", "[01020001]", "DEV_ID=0x01020004", "NAME=Display", "POSTO=1", ""});
  InitDeviceDrivers();
  std::shared_ptr<DeviceDriver> before = FindRunningDevice(0x01020001);
  // The handle doesn't keep the driver alive. The shared pointer is dropped at once, or the test
  // itself would be what holds the driver through the reload.
  DriverHandle<> handle(*before);
  before.reset();

  const std::uint8_t reload[] = {7};
  // The pointer returned by Lock lives until the end of this statement and so covers the whole
  // Message call. After it nothing owns the old driver, and the handle reports it gone.
  handle.Lock()->Message(reload);

  EXPECT_FALSE(handle.alive());
  EXPECT_NE(FindRunningDevice(0x01020001), nullptr);
}

}  // namespace

namespace {

// Kept outside the class because the driver built by the reload must see that the reload has
// already happened; a count in each driver would start at zero again and reload without end.
int reloads = 0;

// A driver whose own task reloads the configuration once, which deletes the driver under it.
class SelfReloadingDriver : public ProbeDriver {
 public:
  void Start() override {
    task_ = MakeDriverTask(*this, "Reloading", &SelfReloadingDriver::Step, 10);
  }
  // The reload drops this driver, and with it the task that is running this very step. The write
  // after it needs the driver to stay whole until the step returns.
  bool Step() {
    ++steps;
    if (reloads++ == 0) InitDeviceDrivers();
    settings.SetText("NAME", "after the reload");
    return true;
  }
  int steps = 0;

 private:
  // Owned by the driver, so it ends along with it.
  SchedulerTask task_;
};

TEST_F(DeviceDrivers, ADriversOwnTaskMayOutliveNothingOfItEvenWhenItReloads) {
  int created = 0;
  const StandInDriver display = StandInDriver(0x01020004, [&created] {
    ++created;
    return std::make_unique<SelfReloadingDriver>();
  });
  WriteDeviceConfig(
      {"[CONNECTIONS]", "", "[01020001]", "DEV_ID=0x01020004", "NAME=Display", "POSTO=1", ""});
  InitDeviceDrivers();
  // The pointer found here is released when the statement ends, which leaves the handle as the
  // test's only link to the first driver.
  DriverHandle<> first(*FindRunningDevice(0x01020001));

  clock.RunForMs(100);

  EXPECT_FALSE(first.alive());
  // One driver from the first load and one from the single reload. A third would mean that the new
  // driver's task had reloaded as well.
  EXPECT_EQ(created, 2);
  const auto second = std::dynamic_pointer_cast<SelfReloadingDriver>(FindRunningDevice(0x01020001));
  ASSERT_NE(second, nullptr);
  // The new driver's own task has to keep repeating after the reload that took place inside the
  // old one's step.
  EXPECT_GE(second->steps, 5);
}

}  // namespace

namespace {

TEST_F(DeviceDrivers, DevicesJoinedInALoopStartAndListAFiniteTree) {
  const StandInDriver port = ProbeType(kSerialPortType);
  const StandInDriver printer = ProbeType(kGenericPrinterType);
  // A leads to B and B back to A, so following the connections without a limit would never end.
  WriteDeviceConfig({"[CONNECTIONS]",
                     "0106020001=0101010001",
                     "0101010001=0101010002",
                     "0101010002=0101010001",
                     "",
                     "[06020001]",
                     "DEV_ID=0x06020004",
                     "NAME=Port",
                     "POSTO=1",
                     "",
                     "[01010001]",
                     "DEV_ID=0x01010001",
                     "NAME=A",
                     "POSTO=1",
                     "",
                     "[01010002]",
                     "DEV_ID=0x01010001",
                     "NAME=B",
                     "POSTO=1",
                     ""});

  InitDeviceDrivers();
  std::vector<std::string> lines;
  ListLocalDevices(lines);

  // The bound is loose on purpose: for three devices it checks that the walk ends, not how often a
  // looped device is visited.
  EXPECT_LT(journal.size(), 40u);
  EXPECT_LT(lines.size(), 40u);
  for (const auto& probe : probes()) probe->busy = [] { return false; };
}

}  // namespace

namespace {

TEST_F(DeviceDrivers, AReloadThatArrivesWhileTheDriversCloseStartsNothingBehindTheClose) {
  const StandInDriver port = ProbeType(kSerialPortType);
  WriteDeviceConfig(
      {"[CONNECTIONS]", "", "[06020001]", "DEV_ID=0x06020004", "NAME=Port", "POSTO=1", ""});
  InitDeviceDrivers();
  bool reloaded = false;
  // Runs in the middle of the close, when the driver is asked whether it may stop. The flag is set
  // before the reload, so being asked again can't start a second one.
  probes().at(0)->busy = [&] {
    if (!reloaded) {
      reloaded = true;
      InitDeviceDrivers();
    }
    return false;
  };

  CloseDeviceDrivers();

  EXPECT_TRUE(reloaded);
  // A reload that was obeyed here would leave a new port running after the close had returned.
  EXPECT_THAT(RunningDrivers(), IsEmpty());
  EXPECT_THAT(DeviceLog(), Contains("Reload of the device drivers while they close: ignored"));
}

TEST_F(DeviceDrivers, AReloadInsideADriversStartLeavesOneSetOfDriversStartedOnce) {
  // Local to this test and unrelated to the counter of the same name above, which it hides.
  int reloads = 0;
  const StandInDriver port = StandInDriver(kSerialPortType, [&] {
    auto probe = std::make_unique<ProbeDriver>();
    probe->journal = &journal;
    return probe;
  });
  WriteDeviceConfig({"[CONNECTIONS]", "", "[06020001]", "DEV_ID=0x06020004", "NAME=First",
                     "POSTO=1", "", "[06020002]", "DEV_ID=0x06020004", "NAME=Second", "POSTO=1",
                     ""});
  InitDeviceDrivers();
  // Drops the two starts of the first load, so the journal below covers only the reload.
  journal.clear();
  // The first port's start reloads once, as a configuration saved elsewhere would.
  const StandInDriver reloading = StandInDriver(kSerialPortType, [&] {
    struct Reloader : ProbeDriver {
      // A pointer, because a class declared inside a function can't use that function's local
      // variables directly.
      int* reloads = nullptr;
      void Start() override {
        // Records its start before reloading, so the outer start comes first in the journal.
        ProbeDriver::Start();
        if ((*reloads)++ == 0) InitDeviceDrivers();
      }
    };
    auto probe = std::make_unique<Reloader>();
    probe->journal = &journal;
    probe->reloads = &reloads;
    return probe;
  });
  InitDeviceDrivers();

  // The outer load starts First, which reloads and builds a new pair. The inner load starts both
  // of them, and the outer one must then stop, or its own Second would add a fourth entry.
  EXPECT_THAT(journal, ElementsAre("start First", "start First", "start Second"));
  EXPECT_THAT(RunningDrivers(), SizeIs(2));
  clock.RunForMs(10);
  EXPECT_GT(probes().at(1)->polls, 0);
}

}  // namespace
