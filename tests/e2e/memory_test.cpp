// The resident memory of a real terminal of the starter site: under 80 MB, and, with its printers
// printing to files, no more after 10,000 bills than the rows of the day that it holds. Memory is
// read from the program's status in /proc whenever its printers have caught up, since a document
// waits in memory until it is printed.

#include <gmock/gmock.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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
constexpr int kSeller = 2;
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

// Every printer of the starter site, a Generic Printer appending to a file of its own.
constexpr std::string_view kPrintersToFiles =
    "[CONNECTIONS]\r\n"
    "0106030001=0101010001\r\n0106030002=0101010002\r\n0106030003=0101010003\r\n\r\n"
    "[06030001]\r\nDEV_ID=0x06030001\r\nNAME=Counter file\r\nPOSTO=1\r\n"
    "OUTPUTFILE=counter.prn\r\n\r\n"
    "[06030002]\r\nDEV_ID=0x06030001\r\nNAME=Kitchen file\r\nPOSTO=1\r\n"
    "OUTPUTFILE=kitchen.prn\r\n\r\n"
    "[06030003]\r\nDEV_ID=0x06030001\r\nNAME=Bar file\r\nPOSTO=1\r\nOUTPUTFILE=bar.prn\r\n\r\n"
    "[01010001]\r\nDEV_ID=0x01010001\r\nNAME=Counter\r\nPOSTO=1\r\n\r\n"
    "[01010002]\r\nDEV_ID=0x01010001\r\nNAME=Kitchen\r\nPOSTO=1\r\n\r\n"
    "[01010003]\r\nDEV_ID=0x01010001\r\nNAME=Bar\r\nPOSTO=1\r\n\r\n";

// The resident size of the process, in kilobytes, as its status in /proc gives it.
long ResidentKb(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  }
  return -1;
}

// Wakes when a file of the folder is deleted, as a printer deletes a document's spool file once it
// is printed.
std::ptrdiff_t Occurrences(std::string_view text, std::string_view part) {
  std::ptrdiff_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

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

class TerminalMemory : public testing::Test {
 protected:
  TerminalMemory() {
    const std::string command = SourceFolder() + "/scripts/new-site " + site_path() + " >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    folder_.Write("site/files/data/gtrldrvs.win", kPrintersToFiles);
    OpenTill(site_path(), kCashier, kEmployee);
    InFolder(site_path(), [] {
      EXPECT_TRUE(
          gtrltpos.InsertOrUpdate({.mpos_codg = kSeller, .mpos_tipo = TerminalRole::kSecondary}));
      EXPECT_TRUE(gtrltpos.Save());
      EXPECT_TRUE(CheckpointJournal());
    });
  }

  std::string site_path() const { return folder_.path() / "site"; }
  int port() const { return kNetBasePort + net_; }
  std::unique_ptr<RunningProgram> StartServer() {
    read_to_ = 0;
    unsetenv("DISPLAY");
    auto server =
        std::make_unique<RunningProgram>(site_path(), std::vector<std::string>{"1", net_text()});
    EXPECT_TRUE(server->WaitForLine("Startup complete")) << server->output();
    return server;
  }
  std::string net_text() const { return std::to_string(net_); }

  // Closes bills on tables 1 to 30 in turn, each printed, as fast as the printer prints them;
  // true once the server has written them all and the printer has printed them.
  bool SellBills(RunningProgram& server, RawTerminal& seller, int count) {
    const DeletionWatch printed(site_path() + "/temp");
    for (int sent = 0; sent < count;) {
      const int sent_before = sent;
      for (int bill = 0; bill < kBillsBetweenWaits && sent < count; ++bill, ++sent) {
        ++process_;
        seller.Send(kServerTerminal, CloseOf({.table = 1 + process_ % 30,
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
      if (!AwaitPrinter(seller, printed, kBillsBetweenWaits)) return false;
    }
    return AwaitPrinter(seller, printed, 0);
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

  // Until the server has written every close sent, and the printer has at most `waiting`
  // documents left to print.
  bool AwaitPrinter(RawTerminal& seller, const DeletionWatch& printed, int waiting) const {
    // Queued behind the closes, so its answer comes once they are written.
    // On a busy machine a hundred closes may take longer than one wait for a frame.
    const auto deadline = std::chrono::steady_clock::now() + kPrintingTime;
    const std::uint8_t ping[] = {TypeByte(kRequestPingTest)};
    seller.Send(kServerTerminal, ping);
    while (!seller.Next(TypeByte(kPingTestAcknowledge))) {
      if (!seller.connected() || std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the server did not write the closes";
        return false;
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
  // The spool files that wait for the printer: an odd sequence marks one kept for a reprint.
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
  RawTerminal seller(kSeller, port());
  ASSERT_TRUE(SellBills(*server, seller, kWarmUpBills)) << server->output();
  const long started = ResidentKb(server->pid());
  EXPECT_LT(started, kTerminalLimitKb);

  ASSERT_TRUE(SellBills(*server, seller, kBills)) << server->output();
  const long sold = ResidentKb(server->pid());
  EXPECT_LT(sold, kTerminalLimitKb);
  EXPECT_EQ(Occurrences(folder_.Read("site/counter.prn"), "Simple Invoice"), kWarmUpBills + kBills);
  // A terminal that starts with the same day holds the day's rows and nothing else.
  seller.Close();
  server->Signal(SIGTERM);
  ASSERT_EQ(server->WaitForExit(), 1) << server->output();
  server = StartServer();
  RawTerminal again(kSeller, port());
  ASSERT_TRUE(SellBills(*server, again, kWarmUpBills)) << server->output();
  const long day = ResidentKb(server->pid());
  EXPECT_LT(sold - started, day - started + kSlackKb);
  std::printf("Resident: %ld kB started, %ld kB after %d bills, %ld kB started with that day\n",
              started, sold, kBills, day);

  server->Signal(SIGTERM);
  EXPECT_EQ(server->WaitForExit(), 1) << server->output();
}

}  // namespace
