#include <gmock/gmock.h>

#include "../device_site.h"
#include "devices/device_drivers.h"
#include "support/scripted_peer.h"

namespace {

using testing::SizeIs;

// A job with a code page's accented letter, a control sequence and a zero byte.
const std::string kJob = std::string("\x1b@Caf\x82 1,20\n\x1dV\x01\x00", 15);

class PortDelivery : public DeviceSite {
 protected:
  // The printers in the order of their instance numbers, which follow the ports'.
  std::vector<std::string> Config(const std::string& pty, int tcp_port) {
    return {"[CONNECTIONS]",
            "0106020001=0101010001",
            "0106060001=0101010002",
            "0106030001=0101010003",
            "",
            "[06020001]",
            "DEV_ID=0x06020004",
            "NAME=Serial",
            "POSTO=1",
            "PORT=" + pty,
            "",
            "[06060001]",
            "DEV_ID=0x06060001",
            "NAME=Network",
            "POSTO=1",
            "ADDRESS=127.0.0.1",
            "PORT=" + std::to_string(tcp_port),
            "",
            "[06030001]",
            "DEV_ID=0x06030001",
            "NAME=File",
            "POSTO=1",
            "OUTPUTFILE=kitchen.prn",
            "",
            "[01010001]",
            "DEV_ID=0x01010001",
            "NAME=Bar",
            "POSTO=1",
            "",
            "[01010002]",
            "DEV_ID=0x01010001",
            "NAME=Kitchen",
            "POSTO=1",
            "",
            "[01010003]",
            "DEV_ID=0x01010001",
            "NAME=Office",
            "POSTO=1",
            ""};
  }

  static void Print(ProbeDriver& printer, const std::string& job) {
    printer.input(0)->Send(printer, AsBytes(job));
  }
  static bool Until(const std::function<bool()>& done) {
    return WaitUntil(done, 5000, Urgency::kAllTasks, "test");
  }
};

TEST_F(PortDelivery, TheSameJobReachesATerminalAListenerAndAFile) {
  PtyPeer terminal;
  TcpPeer listener;
  const StandInDriver printers = ProbeType(kGenericPrinterType);
  WriteDeviceConfig(Config(terminal.path(), listener.port()));
  InitDeviceDrivers();
  ASSERT_THAT(probes(), SizeIs(3));
  for (const auto& printer : probes()) Print(*printer, kJob);

  EXPECT_TRUE(Until([&] { return terminal.received() == kJob; }));
  EXPECT_TRUE(Until([&] { return listener.received() == kJob; }));
  EXPECT_TRUE(Until([&] { return site.Read("kitchen.prn") == kJob; }));
}

TEST_F(PortDelivery, AJobForANetworkPrinterThatWasUnpluggedComesOutOnceWhenItIsBack) {
  PtyPeer terminal;
  TcpPeer listener;
  const StandInDriver printers = ProbeType(kGenericPrinterType);
  WriteDeviceConfig(Config(terminal.path(), listener.port()));
  InitDeviceDrivers();
  ProbeDriver& kitchen = *probes()[1];
  Print(kitchen, "first");
  ASSERT_TRUE(Until([&] { return listener.received() == "first"; }));

  listener.Disconnect();
  listener.StopListening();
  Print(kitchen, "second");
  ASSERT_TRUE(Until([&] {
    return kitchen.state == (device_state::kLineError | device_state::kCauseNotDelivered);
  }));
  clock.RunForMs(3000);

  listener.Listen();
  ASSERT_TRUE(Until([&] { return listener.received() == "firstsecond"; }));
  clock.RunForMs(2000);
  EXPECT_EQ(listener.received(), "firstsecond");
  EXPECT_EQ(kitchen.state, device_state::kReady);
}

}  // namespace
