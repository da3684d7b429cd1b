/*
 * Checks the cash drawer that hangs on a printer: which command bytes it sends, how it spaces them
 * and what it reports to a terminal. The drawer writes 1 to open and 2 to ask for its state, and
 * the test answers from the printer's end of the pipe. Reports leave through the device network,
 * where the fixture notes the terminal and the state. Time moves on the test clock while the
 * drawer is polled.
 */
#include "devices/generic_drawer.h"

#include <gmock/gmock.h>

#include "devices/device_network.h"
#include "devices/device_settings.h"
#include "devices/drawer_state.h"
#include "support/device_site.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class GenericDrawer : public DeviceSite {
 protected:
  GenericDrawer() {
    SetDeviceNetwork({.send = [this](int destination, ByteSpan body) {
      // The first byte of the body is the kind of message; the second carries the state, 1 for
      // open.
      reports.push_back({destination, body[1]});
      return true;
    }});
    pipe->provider = printer;
    pipe->consumer = drawer;
    printer_end.emplace(pipe, DeviceLink::Side::kProvider);
    drawer->inputs().emplace_back(std::in_place, pipe, DeviceLink::Side::kConsumer);
  }
  // The send function points at this fixture and must not outlive it.
  ~GenericDrawer() override { SetDeviceNetwork({}); }

  void Configure(int terminal, int invert, int poll) {
    DriverInfo info;
    info.SetInt("TERMINAL", terminal);
    info.SetInt("INVERT", invert);
    info.SetInt("POLL", poll);
    drawer->SetParameters(info);
    drawer->Start();
  }

  // What the drawer wrote to its provider.
  std::string Commands() {
    std::string written;
    // Reading empties the queue, so each call returns just what was written since the one before.
    for (int byte; (byte = printer_end->ReadByte()) != kNoByte;) written += static_cast<char>(byte);
    return written;
  }

  void PollFor(int milliseconds) {
    for (int elapsed = 0; elapsed < milliseconds; elapsed += 10) {
      drawer->Poll();
      clock.AdvanceMs(10);
    }
  }

  std::shared_ptr<ProbeDriver> printer = std::make_shared<ProbeDriver>();
  std::shared_ptr<Device07010001> drawer = std::make_shared<Device07010001>();
  std::shared_ptr<BiDirBuffer> pipe = std::make_shared<BiDirBuffer>();
  std::optional<DeviceLink> printer_end;
  std::vector<std::pair<int, int>> reports;
};

TEST_F(GenericDrawer, OpeningsAreKeptAtLeastOneAndAHalfSecondsApart) {
  Configure(0, 0, 0);
  const std::uint8_t open[] = {1};
  const std::uint8_t other[] = {2};

  drawer->Message(open);
  clock.AdvanceMs(1000);
  drawer->Message(open);
  // The second attempt comes 1,000 ms after the first and is dropped, not put off until later.
  EXPECT_EQ(Commands(), "\x01");

  clock.AdvanceMs(1000);
  // Now 2,000 ms after the first opening but just 1,000 after the refused one. It goes through, so
  // a refused attempt does not restart the wait.
  drawer->Message(open);
  // A message that is not an opening sends no command.
  drawer->Message(other);
  EXPECT_EQ(Commands(), "\x01");
  EXPECT_THAT(reports, IsEmpty());
}

TEST_F(GenericDrawer, WithATerminalToNotifyItAsksEveryTwoSecondsAndReportsEachAnswer) {
  Configure(4, 1, 0);
  PollFor(100);
  EXPECT_EQ(Commands(), "\x02");

  printer_end->Send(*printer, Bytes{0});
  // Long enough for the answer to be taken and for the next request to fall due.
  PollFor(2100);
  EXPECT_EQ(Commands(), "\x02");
  // Reversed: a sensor reading 0 means open.
  EXPECT_THAT(reports, ElementsAre(std::pair{4, 1}));

  // Neither 0 nor 1, so it is no valid answer and adds no report.
  printer_end->Send(*printer, Bytes{5});
  PollFor(2100);
  EXPECT_THAT(reports, ElementsAre(std::pair{4, 1}));
}

TEST_F(GenericDrawer, ADrawerThatNeverAnswersCountsAsOpenOnlyWhenPolled) {
  Configure(2, 0, 1);
  // Requests go out once more than two seconds have passed on the clock of whole steps.
  PollFor(7600);
  // Three waits of just over 2,000 ms end within the 7,600, and a fourth would end past 8,000.
  // Each missing answer is reported as open.
  EXPECT_THAT(reports, ElementsAre(std::pair{2, 1}, std::pair{2, 1}, std::pair{2, 1}));

  reports.clear();
  // The same silence without POLL gives no report, since the state is simply not known.
  Configure(2, 0, 0);
  PollFor(7600);
  EXPECT_THAT(reports, IsEmpty());
}

TEST_F(GenericDrawer, ANewDrawerNotifiesNobodyAndTheReportSetsTheTerminalsFlag) {
  DriverInfo info;
  ApplyDefaultSettings(FindDriverType(kGenericDrawerType)->functions.settings, info);
  EXPECT_EQ(info.GetText("TERMINAL"), "0");
  EXPECT_EQ(info.GetText("INVERT"), "0");
  EXPECT_EQ(info.GetText("POLL"), "0");

  HandleDrawerStatus(Bytes{51, 1});
  EXPECT_TRUE(DrawerState());
  // Also puts the flag, which lives outside the fixture, back to closed for later tests.
  HandleDrawerStatus(Bytes{51, 0});
  EXPECT_FALSE(DrawerState());
}

}  // namespace
