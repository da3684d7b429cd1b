// Terminals closing bills at once on a real server: each terminal is a process of its own that
// speaks the close messages, and the documents that the server writes are numbered without a gap
// or a repeat, and chained by signatures that openssl accepts.

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "bill_close.h"
#include "core/encoding.h"
#include "core/format.h"
#include "network/message_types.h"
#include "network/signature_text.h"
#include "network/site_link.h"
#include "network/terminal_network.h"
#include "platform/process.h"
#include "raw_terminal.h"
#include "service/tables/mesa.h"
#include "station.h"
#include "support/free_net.h"
#include "support/paths.h"
#include "support/running_program.h"
#include "support/signed_chain.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/journal.h"

namespace {

using enum NetMessageType;

constexpr int kEmployee = 1;
constexpr int kCashier = 1;
constexpr int kProduct = 1;
constexpr int kClosesPerTerminal = 8;
constexpr int kTerminals[] = {2, 3, 4};
constexpr std::string_view kOrdersFile = "closing-terminal.txt";

// The tables of a terminal: 1 to 8, 9 to 16 and 21 to 28, in the starter site's two rooms.
int TableOf(int terminal, int index) {
  const int first = terminal == 4 ? 21 : 1 + (terminal - 2) * kClosesPerTerminal;
  return first + index;
}

Bytes CloseOfTerminal(int terminal, int index) {
  return CloseOf({.table = TableOf(terminal, index),
                  .process = terminal * 1000 + index + 1,
                  .employee = kEmployee,
                  .product = kProduct,
                  .quantity = 2,
                  .price = 4.50 + index});
}

// One terminal, run in a process of its own by the test below: it reads its number and the port
// from its folder, closes its tables and waits until the server has handled them all.
TEST(ClosingTerminal, DISABLED_ClosesItsTables) {
  std::ifstream orders{std::string(kOrdersFile)};
  int terminal = 0;
  int port = 0;
  orders >> terminal >> port;
  ASSERT_GT(terminal, 1);
  RawTerminal self(terminal, port, ".");
  ASSERT_TRUE(self.connected());
  for (int index = 0; index < kClosesPerTerminal; ++index)
    self.Send(1, CloseOfTerminal(terminal, index));
  // Queued behind the closes, so its answer comes once they are written.
  const std::uint8_t ping[] = {TypeByte(kRequestPingTest)};
  self.Send(1, ping);
  EXPECT_TRUE(self.Next(TypeByte(kPingTestAcknowledge)));
}

class ClosingSite : public testing::Test {
 protected:
  ClosingSite() {
    const std::string command = SourceFolder() + "/scripts/new-site " + site_path() + " >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    OpenTill(site_path(), kCashier, kEmployee);
    InSite([] {
      EXPECT_TRUE(gtrltpos.InsertOrUpdate({.mpos_codg = 4, .mpos_nome = "Bar 2"}));
      EXPECT_TRUE(gtrltpos.Save() && CheckpointJournal());
    });
  }

  template <typename Work>
  void InSite(Work work) {
    InFolder(site_path(), work);
  }

  std::string site_path() const { return folder_.path() / "site"; }
  std::string Read(const std::string& path) const { return folder_.Read("site/" + path); }

  TemporaryFolder folder_;
  std::string net_ = FreeNetText();
};

TEST_F(ClosingSite, ThreeTerminalsClosingAtOnceLeaveAnUnbrokenSignedChain) {
  RunningProgram server(site_path(), {"1", net_, "127.0.0.1"});
  ASSERT_TRUE(server.WaitForLine("network terminals check")) << server.output();

  std::vector<platform::ChildProcess> terminals;
  for (const int terminal : kTerminals) {
    const std::string folder = "terminal" + std::to_string(terminal);
    folder_.Write(folder + "/" + std::string(kOrdersFile),
                  std::to_string(terminal) + " " + std::to_string(kNetBasePort + std::stoi(net_)));
    // As the key is copied to every terminal of a site.
    folder_.Write(folder + "/" + std::string(kSiteKeyFile), Read(std::string(kSiteKeyFile)));
    auto process = platform::ChildProcess::Start(
        {"/proc/self/exe", "--gtest_filter=ClosingTerminal.DISABLED_ClosesItsTables",
         "--gtest_also_run_disabled_tests", "--gtest_brief=1"},
        {.working_folder = folder_.path() / folder});
    ASSERT_TRUE(process);
    terminals.push_back(std::move(*process));
  }
  for (platform::ChildProcess& terminal : terminals) EXPECT_EQ(terminal.WaitForExit(), 0);
  server.Signal(SIGTERM);
  EXPECT_EQ(server.WaitForExit(), 1) << server.output();

  std::vector<FiscalDocRef> chain;
  std::vector<DocumentHeaderRow> headers;
  InSite([&] {
    ASSERT_TRUE(fdochash.Open());
    ASSERT_TRUE(fdocheader.Open());
    chain = fdochash.Rows();
    headers = fdocheader.Rows();
  });
  const int documents = kClosesPerTerminal * std::ssize(kTerminals);
  ASSERT_EQ(std::ssize(headers), documents);
  ASSERT_EQ(std::ssize(chain), documents);

  // Every closed table is stored closed, so that every terminal shows it so.
  for (const int terminal : kTerminals) {
    for (int index = 0; index < kClosesPerTerminal; ++index) {
      const int number = TableOf(terminal, index);
      Mesa stored;
      stored.Reset(number, number <= 20 ? 1 : 2, true);
      const std::string image = Read("temp/" + Format("gtrl%04d.000", number));
      ASSERT_TRUE(stored.LoadFromPacked(AsBytes(image))) << number;
      EXPECT_FALSE(stored.is_open()) << number;
    }
  }

  ExpectUnbrokenSignedChain(chain, site_path(), folder_.path() / "verify");
}

}  // namespace
