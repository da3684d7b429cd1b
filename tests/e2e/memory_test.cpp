// The resident memory of a real terminal of the starter site with its window open on a display:
// under 80 MB, and, with its printers printing to files, no more after 10,000 bills than the rows
// of the day that it holds. The terminal measured is the server, terminal 1, whose window shows
// its login while other terminals close bills on it over the network. Memory is read from the
// program's status in /proc whenever its printers have caught up, since a document waits in
// memory until it is printed.
//
// A file port writes 64 bytes each time the devices are polled, every 2 ms, so one printer prints
// some 40 bills a second. Each selling terminal's bills print on a printer of its own, all of them
// attached to the server, so that ten printers print side by side.

#include <gmock/gmock.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bill_close.h"
#include "core/format.h"
#include "core/settings.h"
#include "core/text.h"
#include "network/message_types.h"
#include "network/terminal_network.h"
#include "raw_terminal.h"
#include "station.h"
#include "support/free_net.h"
#include "support/paths.h"
#include "support/running_program.h"
#include "support/temporary_site.h"
#include "support/virtual_display.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/journal.h"

namespace {

using enum NetMessageType;

constexpr long kMegabyte = 1024;  // In the kilobytes of /proc.
constexpr long kTerminalLimitKb = 80 * kMegabyte;
constexpr int kEmployee = 1;
constexpr int kCashier = 1;
constexpr int kProduct = 1;
// Terminals 2 to 11 sell, each printing its bills on its own printer, 1 to 10. A seller closes
// the bills of tables of its own: bill n comes from seller n % 10, on table 1 + n % 30.
constexpr int kFirstSeller = 2;
constexpr int kSellers = 10;
constexpr int kTables = 30;
constexpr int kWarmUpBills = 200;
constexpr int kBills = 10'000;
constexpr int kBillsBetweenWaits = 100;
// What may differ between a terminal that sold the day and one that started with it: the
// allocator's free lists and the pages that it keeps. A leak of 400 bytes a bill is more.
constexpr long kSlackKb = 4 * kMegabyte;
// "iPPSSSSS.000": the printer and the sequence.
constexpr std::size_t kSpoolNameSize = 12;
// For a hundred documents at most.
constexpr auto kPrintingTime = std::chrono::minutes(1);

int PrinterOf(int seller) { return seller - kFirstSeller + 1; }
std::string PrinterFile(int printer) { return Format("receipt%d.prn", printer); }

// The server's printers, each a Generic Printer appending to a file of its own through a Generic
// File port.
std::string PrintersToFiles() {
  std::string connections = "[CONNECTIONS]\r\n";
  std::string records;
  for (int printer = 1; printer <= kSellers; ++printer) {
    const std::string port = Format("%08X", 0x06030000 | printer);
    const std::string device = Format("%08X", 0x01010000 | printer);
    connections += Format("01%s=01%s\r\n", port, device);
    records += Format(
        "[%s]\r\nDEV_ID=0x06030001\r\nNAME=Receipt file %d\r\nPOSTO=1\r\n"
        "OUTPUTFILE=%s\r\n\r\n",
        port, printer, PrinterFile(printer));
    records +=
        Format("[%s]\r\nDEV_ID=0x01010001\r\nNAME=Receipt %d\r\nPOSTO=1\r\n\r\n", device, printer);
  }
  return connections + "\r\n" + records;
}

std::ptrdiff_t Occurrences(std::string_view text, std::string_view part) {
  std::ptrdiff_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Wakes when a file of the folder is deleted, as a printer deletes a document's spool file once it
// is printed.
class DeletionWatch {
 public:
  explicit DeletionWatch(const std::string& folder) : descriptor_(inotify_init1(IN_NONBLOCK)) {
    if (descriptor_ >= 0) inotify_add_watch(descriptor_, folder.c_str(), IN_DELETE);
  }
  DeletionWatch(const DeletionWatch&) = delete;
  ~DeletionWatch() {
    if (descriptor_ >= 0) close(descriptor_);
  }
  // Waits at most a second for the next deletion.
  void Await() const {
    pollfd wanted{descriptor_, POLLIN, 0};
    if (poll(&wanted, 1, 1000) <= 0) return;
    char events[4096];
    while (read(descriptor_, events, sizeof events) > 0) {
    }
  }

 private:
  int descriptor_;
};

// The site lives in memory where the machine offers it: the syncs of a busy disk would hold the
// printers up, and their speed is not what this measures.
std::filesystem::path SiteParent() {
  return std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path();
}

using Sellers = std::vector<std::unique_ptr<RawTerminal>>;

class TerminalMemory : public testing::Test {
 protected:
  void SetUp() override {
    if (display_.name().empty()) GTEST_SKIP() << "Xvfb is not installed: no display for the window";
    const std::string command = SourceFolder() + "/scripts/new-site " + site_path() + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    folder_.Write("site/files/data/gtrldrvs.win", PrintersToFiles());
    LogOnConsole(folder_, "GUI=1\n");
    OpenTill(site_path(), kCashier, kEmployee);
    InFolder(site_path(), [] {
      for (int seller = kFirstSeller; seller < kFirstSeller + kSellers; ++seller) {
        EXPECT_TRUE(
            gtrltpos.InsertOrUpdate({.mpos_codg = seller, .mpos_tipo = TerminalRole::kSecondary}));
        static_cast<void>(SetTerminalConfigInt("IMPSIS", PrinterOf(seller), seller));
        EXPECT_EQ(GetTerminalConfigInt("IMPSIS", 0, seller), PrinterOf(seller));
      }
      EXPECT_TRUE(gtrltpos.Save());
      EXPECT_TRUE(CheckpointJournal());
    });
  }

  std::string site_path() const { return folder_.path() / "site"; }
  int port() const { return kNetBasePort + net_; }

  // The server in its window on the test's display.
  std::unique_ptr<RunningProgram> StartServer() {
    read_to_ = 0;
    setenv("DISPLAY", display_.name().c_str(), 1);
    unsetenv("VNCServer");
    auto server = std::make_unique<RunningProgram>(
        site_path(), std::vector<std::string>{"1", std::to_string(net_)});
    unsetenv("DISPLAY");
    EXPECT_TRUE(server->WaitForLine("window opened")) << server->output();
    EXPECT_TRUE(server->WaitForLine("Startup complete")) << server->output();
    return server;
  }
  Sellers ConnectSellers() const {
    Sellers sellers;
    for (int seller = kFirstSeller; seller < kFirstSeller + kSellers; ++seller) {
      sellers.push_back(std::make_unique<RawTerminal>(seller, port(), site_path()));
    }
    return sellers;
  }

  // Closes bills on tables 1 to 30 in turn, each printed, as fast as the printers print them;
  // true once the server has written them all and the printers have printed them.
  bool SellBills(RunningProgram& server, const Sellers& sellers, int count) {
    const DeletionWatch printed(site_path() + "/temp");
    for (int sent = 0; sent < count;) {
      const int sent_before = sent;
      for (int bill = 0; bill < kBillsBetweenWaits && sent < count; ++bill, ++sent) {
        ++process_;
        sellers[process_ % kSellers]->Send(kServerTerminal,
                                           CloseOf({.table = 1 + process_ % kTables,
                                                    .process = process_,
                                                    .employee = kEmployee,
                                                    .product = kProduct,
                                                    .price = 2.50 + process_ % 7,
                                                    .print = DocPrint::kPrinted}));
      }
      // The server logs each close on its console, and stops when nobody reads it.
      if (!ReadLoggedCloses(server, sent - sent_before)) {
        ADD_FAILURE() << "the server did not log the closes";
        return false;
      }
      if (!AwaitPrinters(sellers, printed, kBillsBetweenWaits)) return false;
    }
    return AwaitPrinters(sellers, printed, 0);
  }

  // Reads the server's console past the next `count` logged closes.
  bool ReadLoggedCloses(RunningProgram& server, int count) {
    constexpr std::string_view kLogged = "close of table ";
    for (int found = 0; found < count;) {
      const std::size_t at = server.output().find(kLogged, read_to_);
      if (at != std::string::npos) {
        read_to_ = at + kLogged.size();
        ++found;
      } else if (server.WaitForOneOf({std::string(kLogged)}, read_to_) != 0) {
        return false;
      }
    }
    return true;
  }

  // Until the server has written every close sent, and the printers have at most `waiting`
  // documents left to print.
  bool AwaitPrinters(const Sellers& sellers, const DeletionWatch& printed, int waiting) const {
    // On a busy machine a hundred closes may take longer than one wait for a frame.
    const auto deadline = std::chrono::steady_clock::now() + kPrintingTime;
    // Each seller's ping is queued behind its closes, so its answer comes once they are written.
    const std::uint8_t ping[] = {TypeByte(kRequestPingTest)};
    for (const auto& seller : sellers) seller->Send(kServerTerminal, ping);
    for (const auto& seller : sellers) {
      while (!seller->Next(TypeByte(kPingTestAcknowledge))) {
        if (!seller->connected() || std::chrono::steady_clock::now() > deadline) {
          ADD_FAILURE() << "the server did not write the closes";
          return false;
        }
      }
    }
    while (DocumentsToPrint() > waiting) {
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << DocumentsToPrint() << " documents are still to print";
        return false;
      }
      printed.Await();
    }
    return true;
  }
  // The spool files that wait for a printer: an odd sequence marks one kept for a reprint.
  int DocumentsToPrint() const {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(site_path() + "/temp")) {
      const std::string name = entry.path().filename().string();
      if (name.size() != kSpoolNameSize || !name.starts_with("i") || !name.ends_with(".000")) {
        continue;
      }
      count += (name[kSpoolNameSize - 5] - '0') % 2 == 0;
    }
    return count;
  }

  // Every bill that a seller sent, printed once on its printer, in the Portuguese of the site.
  void ExpectPrinted(int bills) const {
    for (int seller = kFirstSeller; seller < kFirstSeller + kSellers; ++seller) {
      const int printer = PrinterOf(seller);
      EXPECT_EQ(Occurrences(folder_.Read("site/" + PrinterFile(printer)), "Fatura Simplificada"),
                bills / kSellers)
          << "printer " << printer;
    }
  }

  VirtualDisplay display_;
  TemporaryFolder folder_{SiteParent()};
  int net_ = FreeNetNumber();
  int process_ = 0;
  std::size_t read_to_ = 0;  // In the console of the server that runs.
};

TEST_F(TerminalMemory, StaysUnderItsLimitAndGrowsOnlyByTheDaysRowsOver10000Bills) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "The sanitizers' shadow memory is not the terminal's: measured without them";
#endif
  std::unique_ptr<RunningProgram> server = StartServer();
  Sellers sellers = ConnectSellers();
  ASSERT_TRUE(SellBills(*server, sellers, kWarmUpBills)) << server->output();
  const long started = server->ResidentKilobytes();
  EXPECT_LT(started, kTerminalLimitKb);

  ASSERT_TRUE(SellBills(*server, sellers, kBills)) << server->output();
  const long sold = server->ResidentKilobytes();
  EXPECT_LT(sold, kTerminalLimitKb);
  ExpectPrinted(kWarmUpBills + kBills);
  // A terminal that starts with the same day holds the day's rows and nothing else.
  sellers.clear();
  server->Signal(SIGTERM);
  ASSERT_EQ(server->WaitForExit(), 1) << server->output();
  server = StartServer();
  sellers = ConnectSellers();
  ASSERT_TRUE(SellBills(*server, sellers, kWarmUpBills)) << server->output();
  const long day = server->ResidentKilobytes();
  EXPECT_LT(sold - started, day - started + kSlackKb);
  std::printf("Resident: %ld kB started, %ld kB after %d bills, %ld kB started with that day\n",
              started, sold, kBills, day);

  server->Signal(SIGTERM);
  EXPECT_EQ(server->WaitForExit(), 1) << server->output();
}

}  // namespace
