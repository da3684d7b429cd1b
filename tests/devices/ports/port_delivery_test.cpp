/*
 * Runs the whole path from a print job to the bytes at the far end, with real drivers started from
 * a written configuration. A job is handed to a running printer, which renders it and sends it
 * through its port to a terminal, a network listener or a file, while Until() keeps the program's
 * tasks going. Two tests break the network connection, between jobs and in the middle of one, and
 * check that each job arrives whole and that nothing is repeated.
 */
#include <gmock/gmock.h>

#include "core/format.h"
#include "devices/device_drivers.h"
#include "printing/printers/printer_driver.h"
#include "support/device_site.h"
#include "support/printer_bench.h"
#include "support/scripted_peer.h"

namespace {

using namespace std::string_literals;

// What a Generic Printer whose line feed is 0A and whose end of document cuts sends for the ticket.
const std::string kTicket =
    "Soup\x0A"
    "Bread\x0A"
    "\x1D\x56\x01"s;

// Three receipt printers, on a serial line, the network and a file.
class PortDelivery : public DeviceSite {
 protected:
  // A section's name is the device's number and DEV_ID its type, so the serial port is device
  // 06020001 of type 06020004. Each connection joins a port on the left to a printer on the right,
  // both written with 01 in front of the number.
  std::vector<std::string> Config(const std::string& pty, int tcp_port) {
    std::vector<std::string> lines = {"[CONNECTIONS]",
                                      "0106020001=0101010001",
                                      "0106060001=0101010002",
                                      "0106030001=0101010003",
                                      "",
                                      "[06020001]",
                                      "DEV_ID=0x06020004",
                                      "NAME=Serial",
                                      "POSTO=1",
                                      "PORT=" + pty,
                                      "BAUDRATE=4800",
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
                                      "OUTPUTFILE=output.prn",
                                      ""};
    // Adds printers 01010001 to 01010003. SPEC8 and SPEC14 supply the line feed and the cut that
    // the expected texts contain, so a change here needs the same change there.
    for (int number = 1; number <= 3; ++number) {
      lines.insert(lines.end(), {"[0101000" + std::to_string(number) + "]", "DEV_ID=0x01010001",
                                 "NAME=Printer " + std::to_string(number), "POSTO=1", "SPEC8=0A",
                                 "SPEC14=1D5601", ""});
    }
    return lines;
  }

  // The printer must already be running, because the device found is used without a check.
  static void Print(std::uint32_t printer, PrintJob job) {
    FindRunningDevice(printer)->Message(job.Serialize());
  }
  static bool Until(const std::function<bool()>& done, int milliseconds = 5000) {
    return WaitUntil(done, milliseconds, Urgency::kAllTasks, "test");
  }
};

TEST_F(PortDelivery, TheSameJobReachesATerminalAListenerAndAFile) {
  PtyPeer terminal;
  TcpPeer listener;
  site.Write("output.prn", "Earlier\n");
  WriteDeviceConfig(Config(terminal.path(), listener.port()));
  InitDeviceDrivers();
  for (std::uint32_t printer : {0x01010001u, 0x01010002u, 0x01010003u}) {
    ASSERT_NE(FindRunningDevice(printer), nullptr);
    Print(printer, Ticket({"Soup", "Bread"}));
  }

  EXPECT_TRUE(Until([&] { return terminal.received() == kTicket; }));
  EXPECT_EQ(terminal.Speed(), 4800);
  EXPECT_TRUE(Until([&] { return listener.received() == kTicket; }));
  EXPECT_TRUE(Until([&] { return site.Read("output.prn") == "Earlier\n" + kTicket; }));
  // Runs on for 2 s after the text is complete, so that a job sent twice would show.
  clock.RunForMs(2000);
  EXPECT_EQ(terminal.received(), kTicket);
  EXPECT_EQ(listener.received(), kTicket);
}

TEST_F(PortDelivery, ANetworkPrinterUnpluggedAndPluggedInAgainPrintsEveryJobOnce) {
  PtyPeer terminal;
  TcpPeer listener;
  WriteDeviceConfig(Config(terminal.path(), listener.port()));
  InitDeviceDrivers();
  Print(0x01010002, Ticket({"Soup"}));
  const std::string first = "Soup\x0A\x1D\x56\x01"s;
  ASSERT_TRUE(Until([&] { return listener.received() == first; }));

  listener.Disconnect();
  // Dropping the connection is not enough: with the listener still open, the port could simply
  // connect again.
  listener.StopListening();
  clock.RunForMs(1000);
  Print(0x01010002, Ticket({"Bread"}));
  clock.RunForMs(3000);

  listener.Listen();
  // The listener keeps what it received before the break, so a first job sent again would make the
  // text differ from this.
  const std::string both = first + "Bread\x0A\x1D\x56\x01"s;
  ASSERT_TRUE(Until([&] { return listener.received() == both; }, 10'000));
  clock.RunForMs(3000);
  EXPECT_EQ(listener.received(), both);
}

// A network printer that takes the first bytes of a job and then goes (switched off, jammed,
// its cable pulled): what it had not printed must come out whole once it is back.
TEST_F(PortDelivery, ANetworkPrinterThatGoesHalfwayThroughAJobPrintsItWholeWhenBack) {
  PtyPeer terminal;
  // Port 0 lets the system pick a free port, which is then read back for the configuration.
  platform::Socket printer = platform::Socket::Listen({platform::kLoopbackAddress, 0});
  ASSERT_TRUE(printer);
  WriteDeviceConfig(Config(terminal.path(), printer.LocalEndpoint().port));
  InitDeviceDrivers();
  std::vector<std::string> lines;
  for (int line = 1; line <= 40; ++line) lines.push_back(Format("Line %02d of the order", line));
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  for (const std::string& line : lines) job.AddLine(line);
  job.AddCode(PrintJobCode::kEndDocument);
  std::string whole;
  // Each line is 20 characters and a line feed, so 40 lines and the 3 bytes of the cut make 843
  // bytes. Half of that is 421.
  for (const std::string& line : lines) whole += line + "\x0A";
  whole += "\x1D\x56\x01"s;
  Print(0x01010002, job);

  // Halfway: the printer reads a part of the job and drops the connection.
  platform::Socket connection;
  std::string half;
  ASSERT_TRUE(Until([&] {
    if (!connection) connection = printer.Accept();
    if (!connection) return false;
    std::uint8_t bytes[64];
    // The limit keeps a read from passing the halfway mark: after six full reads of 64 bytes, 384
    // are in and the seventh may take only 37.
    const platform::Transfer got = connection.Receive(
        std::span(bytes).first(std::min<std::size_t>(64, whole.size() / 2 - half.size())));
    half.append(reinterpret_cast<const char*>(bytes), got.count);
    return half.size() >= whole.size() / 2;
  }));
  // The empty socket replaces the old connection, which drops it, and also makes the next wait
  // accept a new one.
  connection = {};
  EXPECT_EQ(half, whole.substr(0, half.size()));

  // Back: the whole job comes on the next connection, and nothing after it.
  std::string again;
  bool ended = false;
  ASSERT_TRUE(Until(
      [&] {
        if (!connection) connection = printer.Accept();
        if (!connection) return false;
        std::uint8_t bytes[4096];
        const platform::Transfer got = connection.Receive(bytes);
        again.append(reinterpret_cast<const char*>(bytes), got.count);
        // The port closing the connection marks the end of the job. Bytes that came with the last
        // read are appended before this is looked at.
        if (got.status == platform::TransferStatus::kClosed) {
          ended = true;
          connection = {};
        }
        return ended;
      },
      10'000));
  EXPECT_EQ(again, whole);
  auto* network = static_cast<PrinterDriver*>(FindRunningDevice(0x01010002).get());
  // An empty queue shows that the printer counts the job as done and holds no copy to send again.
  ASSERT_TRUE(Until([&] { return network->queue().empty(); }));
  clock.RunForMs(2000);
  // The port is connected again for the next job, and has sent nothing more.
  std::string after;
  // Takes the connections that are waiting until Accept() has none left. A connection that is
  // merely open adds no bytes.
  while (platform::Socket idle = printer.Accept()) {
    std::uint8_t bytes[4096];
    const platform::Transfer got = idle.Receive(bytes);
    after.append(reinterpret_cast<const char*>(bytes), got.count);
  }
  EXPECT_EQ(after, "");
}

}  // namespace
