// A seeded storm on a real server: terminals, each a process of its own that speaks the protocol,
// open tables, order on them and close them at random, while the server and the terminals are
// killed in the middle of a message and started again, and the receipt printer on the network
// goes away and comes back. Whatever the server stored must be there exactly once, and the
// site must be whole: no bill both open and closed, documents numbered without a gap and chained
// by signatures, every printed receipt a stored document and every stored document's receipt
// printed, the till in step with the documents, and every terminal seeing the tables as the server
// stored them.
//
// The server runs on a small disk of its own, which fills up at random rounds and is freed at
// later ones, so that its writes fail wherever the space runs out: in a table, the journal, a
// document, the log or the spool. Where a loop device can be had, that disk is a file system
// whose power the storm cuts at random rounds, right after the server was killed: what the server
// wrote and had not made durable is gone, and the disk is mounted again, which replays its own
// journal. Where no such disk can be made here, the storm says so and runs without it.
//
// What counts as stored is what the server acknowledged: a request whose image the server passed
// back to its terminal, and a close whose bill it took off the table, before it answered the ping
// that followed. The server passes a transaction on only once its journal has it durably, so
// neither a kill nor a power cut may lose what it acknowledged.
//
// The length and the seed come from the environment, for a long run by hand:
//   STORM_ROUNDS=200 STORM_SEED=7 build/release/tests/e2e_tests --gtest_filter='Storm.*'

#include <gmock/gmock.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>

#include "core/digest.h"
#include "core/format.h"
#include "core/money.h"
#include "core/program_end.h"
#include "network/lock_message.h"
#include "network/message_types.h"
#include "network/site_link.h"
#include "network/terminal_network.h"
#include "network_printer.h"
#include "platform/process.h"
#include "platform/socket.h"
#include "raw_terminal.h"
#include "service/closing/close_message.h"
#include "service/tables/mesa.h"
#include "service/tables/table_image.h"
#include "station.h"
#include "support/free_net.h"
#include "support/paths.h"
#include "support/running_program.h"
#include "support/signed_chain.h"
#include "support/small_disk.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/journal.h"
#include "tabledb/sealed_transaction.h"
#include "terminal_processes.h"
#include "watching_terminal.h"

namespace {

using enum NetMessageType;

constexpr int kEmployee = 1;
constexpr int kCashier = 1;
constexpr int kProduct = 1;
constexpr int kCashPayment = 1;
constexpr int kTerminals[] = {2, 3, 4};
constexpr int kTablesPerTerminal = 4;
constexpr int kMostLines = 4;
constexpr std::string_view kOrdersFile = "storm-orders.txt";
constexpr std::string_view kAcknowledgedFile = "acknowledged.txt";
constexpr std::string_view kSeenFile = "tables-seen.txt";
constexpr std::string_view kSoldMark = "storm terminal: sold";
constexpr const char* kCannotApply = "The stored changes could not be applied";

// The tables of a terminal: 1 to 4, 9 to 12 and 21 to 24, in the starter site's two rooms.
int TableOf(int terminal, int index) {
  return (terminal == 4 ? 21 : 1 + (terminal - 2) * 8) + index;
}
int AreaOf(int table) { return table <= 20 ? 1 : 2; }
std::vector<int> AllTables() {
  std::vector<int> tables;
  for (const int terminal : kTerminals) {
    for (int index = 0; index < kTablesPerTerminal; ++index) {
      tables.push_back(TableOf(terminal, index));
    }
  }
  return tables;
}

// Line n of every bill costs n + 1, so that the lines of a bill tell which requests it holds.
double PriceOfLine(int line) { return 1.0 + line; }

// What one start of a terminal does: its steps, and where it kills the server or itself, each
// between sending a message and its acknowledgement; -1 for never.
struct Orders {
  int terminal = 0;
  int port = 0;
  unsigned seed = 0;
  int steps = 0;
  int start = 0;  // Numbers this start's bills apart from the earlier ones.
  int server_pid = 0;
  int kill_server_at = -1;
  int die_at = -1;
  int hold = 0;   // Whether it waits for the end of its input before it says what it sees.
  int again = 0;  // Whether it is the start again, at once, of one that died in this round.
};

std::string Written(const Orders& orders) {
  return Format("%d %d %u %d %d %d %d %d %d %d\n", orders.terminal, orders.port, orders.seed,
                orders.steps, orders.start, orders.server_pid, orders.kill_server_at, orders.die_at,
                orders.hold, orders.again);
}

Orders ReadOrders() {
  std::ifstream in{std::string(kOrdersFile)};
  Orders orders;
  in >> orders.terminal >> orders.port >> orders.seed >> orders.steps >> orders.start >>
      orders.server_pid >> orders.kill_server_at >> orders.die_at >> orders.hold >> orders.again;
  return orders;
}

std::optional<Mesa> TableFromImage(int number, ByteSpan image) {
  Mesa table;
  table.Reset(number, AreaOf(number), true);
  if (!table.LoadFromPacked(image)) return std::nullopt;
  return table;
}

std::optional<Bytes> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  return Bytes(text.begin(), text.end());
}

// The whole bill paid in cash, with its receipt printed.
Bytes CloseOf(const Mesa& table) {
  CloseMessage message{.table_number = table.number()};
  FechoMesa record{.closing_emp = kEmployee, .doc_type = 1, .doc_imp = 1};
  const PaymentLine payment{.amount = table.total(), .method = kCashPayment, .dscr = "Cash"};
  record.SetPayments(std::span(&payment, 1));
  message.parts.push_back({.record = record, .image = *table.Pack()});
  Mesa closed;
  closed.Reset(table.number(), table.area(), true);
  message.final_image = *closed.Pack();
  return EncodeCloseMessage(message);
}

// An open bill on the table whose lines are the first `lines` of the storm's prices.
Mesa BillWithLines(int number, int process, int lines) {
  Mesa table;
  table.Reset(number, AreaOf(number), true);
  table.state.open = true;
  table.opening.process = process;
  table.opening.table_id = number;
  table.opening.local = AreaOf(number);
  table.opening.opening_emp = kEmployee;
  for (int at = 1; at <= lines; ++at) {
    LinhaDetalhe line = LinhaDetalhe::CreateForProduct(kProduct, 1, PriceOfLine(at), kEmployee);
    line.table = number;
    table.lines.AppendAndRecompute(line);
  }
  table.opening.total = table.lines.TotalValue();
  return table;
}

// The terminal's side: what it knows of every table, from the files when it joins and from the
// transactions that the server passes on afterwards.
class StormTerminal {
 public:
  // In the folder of a terminal, which holds a copy of the site key.
  explicit StormTerminal(const Orders& orders, const std::string& folder = ".")
      : orders_(orders),
        watch_(orders.terminal, orders.port, folder, AllTables(), AreaOf),
        self_(watch_.link()),
        random_(orders.seed) {}

  bool Join() { return watch_.Join(); }

  // False when the server went away.
  bool Step(int step) {
    const int number = TableOf(orders_.terminal, static_cast<int>(random_() % kTablesPerTerminal));
    Mesa table;
    table.Reset(number, AreaOf(number), true);
    if (const auto stored = watch_.Stored(number)) table = *stored;
    if (!table.is_open()) {
      table.Reset(number, AreaOf(number), true);
      table.state.open = true;
      table.opening.process =
          orders_.terminal * 1'000'000 + orders_.start * 1000 + orders_.again * 500 + step + 1;
      table.opening.table_id = number;
      table.opening.local = AreaOf(number);
      table.opening.opening_emp = kEmployee;
      table.opening.persons = 2;
    }
    const int lines = table.lines.size();
    const bool close = lines > 0 && static_cast<int>(random_() % kMostLines) < lines;
    Bytes sent;
    if (close) {
      self_.Send(1, CloseOf(table));
    } else {
      LinhaDetalhe line =
          LinhaDetalhe::CreateForProduct(kProduct, 1, PriceOfLine(lines + 1), kEmployee);
      line.table = number;
      table.lines.AppendAndRecompute(line);
      table.opening.total = table.lines.TotalValue();
      sent = *table.Pack();
      if (!SendRequest(self_, number, sent)) return false;
    }
    if (step == orders_.kill_server_at) kill(orders_.server_pid, SIGKILL);
    if (step == orders_.die_at) raise(SIGKILL);
    if (!watch_.Ping()) return false;
    // The server passes on what it stored before it answers the ping: a request stored is its
    // image come back, a close stored is the bill gone from the table. What it could not store
    // it refuses, and the table stays as it was.
    const std::optional<Mesa> now = watch_.Stored(number);
    const auto& seen = watch_.seen();
    const bool stored =
        close ? !now || !now->is_open() || now->opening.process != table.opening.process
              : seen.contains(number) && seen.at(number) == sent;
    std::ofstream(std::string(kAcknowledgedFile), std::ios::app)
        << (stored ? (close ? 'C' : 'R') : 'X') << ' ' << number << ' ' << table.opening.process
        << ' ' << table.lines.size() << '\n';
    return true;
  }

  // The tables as this terminal has them once everything stored so far has reached it, each as
  // the CRC-32 of its stored image.
  void WriteSeen() { watch_.WriteSeen(std::string(kSeenFile)); }
  const std::map<int, Bytes>& seen() const { return watch_.seen(); }

 private:
  Orders orders_;
  WatchingTerminal watch_;
  RawTerminal& self_;
  std::mt19937 random_;
};

// One start of a terminal, run in a process of its own by the storm below.
TEST(StormTerminal, DISABLED_Sells) {
  const Orders orders = ReadOrders();
  ASSERT_GT(orders.terminal, 1);
  StormTerminal self(orders);
  // The storm checks what the last round's terminals see, and that no other was refused.
  PlayTerminal(self, orders.steps, orders.hold != 0, kSoldMark);
}

class Storm : public testing::Test {
 protected:
  Storm() {
    const std::string command = SourceFolder() + "/scripts/new-site " + site_path() + " >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    folder_.Write("site/files/data/gtrldrvs.win", NetworkPrinterConfig(printer_.port()));
    OpenTill(site_path(), kCashier, kEmployee);
    InSite([] {
      // Watched, so that a terminal that goes is reported and the others go on.
      for (const int terminal : kTerminals) {
        EXPECT_TRUE(gtrltpos.InsertOrUpdate({.mpos_codg = terminal,
                                             .mpos_nome = Format("Till %d", terminal),
                                             .mpos_tipo = TerminalRole::kImportant}));
      }
      EXPECT_TRUE(gtrltpos.Save() && CheckpointJournal());
    });
  }

  template <typename Work>
  void InSite(Work work) {
    InFolder(live_site(), work);
  }
  std::string site_path() const { return folder_.path() / "site"; }
  // Where the test sees the server's files.
  std::string live_site() const { return disk_ ? disk_->Path() : site_path(); }
  std::string TerminalFolder(int terminal) const { return "terminal" + std::to_string(terminal); }

  // A server that cannot apply its journal on the full disk ends; with `make_room` the disk is then
  // freed and it starts again, else it is left ended.
  std::unique_ptr<RunningProgram> StartServer(bool make_room = true) {
    std::vector<std::string> arguments{"1", net_};
    std::string program;
    if (disk_) {
      arguments.insert(arguments.begin(), ProgramPath());
      const std::vector<std::string> enter = disk_->EnterArguments();
      arguments.insert(arguments.begin(), enter.begin(), enter.end());
      program = "nsenter";
    }
    auto server = std::make_unique<RunningProgram>(site_path(), arguments, program);
    const int started = server->WaitForOneOf({"network terminals check", kCannotApply});
    if (started == 1 && disk_) {
      // It ends rather than serve files behind its journal; the disk is given room, once: what
      // is left is the site's own, which the disk must have room for.
      EXPECT_EQ(server->WaitForExit(), kFatalExitCode) << server->output();
      if (!make_room) return nullptr;
      disk_->Free();
      ++cannot_apply_;
      server = StartServer(/*make_room=*/false);
      EXPECT_NE(server, nullptr) << "the site's own files fill its disk";
      return server;
    }
    EXPECT_EQ(started, 0) << server->output();
    return server;
  }

  platform::ChildProcess StartTerminal(const Orders& orders) {
    return StartTerminalProcess(folder_, TerminalFolder(orders.terminal), kOrdersFile,
                                Written(orders), "StormTerminal.DISABLED_Sells", orders.hold != 0);
  }

  // The receipts that wait for the printer: spooled with an even sequence, or waiting for their
  // transaction.
  int WaitingJobs() const {
    int waiting = 0;
    for (const auto& entry : std::filesystem::directory_iterator(live_site() + "/temp")) {
      const std::string name = entry.path().filename().string();
      const bool job =
          name.starts_with("i01") && name.size() == std::string_view("i0101002.000").size();
      const bool even = job && (name[7] - '0') % 2 == 0;
      if (job && (name.ends_with(".new") || (name.ends_with(".000") && even))) ++waiting;
    }
    return waiting;
  }

  TemporaryFolder folder_;
  std::string net_ = FreeNetText();
  NetworkPrinter printer_;
  std::unique_ptr<SmallDisk> disk_;
  int cannot_apply_ = 0;  // Starts that met a full disk with a journal to apply.
};

TEST_F(Storm, WhatTheServerAcknowledgedSurvivesKilledProgramsAndAVanishingPrinter) {
  const int rounds = Setting("STORM_ROUNDS", 6);
  // Its six rounds fill the disk and cut the power.
  const unsigned seed = static_cast<unsigned>(Setting("STORM_SEED", 3));
  std::mt19937 random(seed);
  const int port = kNetBasePort + std::stoi(net_);
  constexpr int kSteps = 12;
  // Room for the site, its journal and its log, which grows with every round.
  const std::int64_t disk_size = (8 << 20) + std::int64_t{rounds} * (64 << 10);
  constexpr int kMostPagesLeft = 16;
  constexpr std::int64_t kPage = 4096;
  // How long the printer may go without taking anything while jobs wait, in waits for its next
  // bytes. Each copy comes on a connection of its own, so a long queue takes many waits.
  constexpr int kMostDrainWaits = 600;
  constexpr int kDrainWaitMs = 100;

  disk_ = SmallDisk::Over(site_path(), disk_size, SmallDisk::Power::kCanBeCut);
  if (!disk_) {
    std::cout << "No disk of its own can be made here (it needs root or user namespaces): the "
                 "storm runs on the site's own disk, which does not fill or lose its power.\n";
  } else if (!disk_->CanCutPower()) {
    std::cout << "No ext4 disk on a loop device can be made here: the storm's disk fills, but its "
                 "power is never cut.\n";
  }
  const bool power = disk_ && disk_->CanCutPower();
  bool filled = false;
  int full_rounds = 0;
  int power_cuts = 0;
  int restarts = 0;
  int refused_joins = 0;
  std::unique_ptr<RunningProgram> server;
  for (int round = 0; round <= rounds; ++round) {
    SCOPED_TRACE(Format("round %d of seed %u", round, seed));
    const bool last = round == rounds;
    // The disk fills, up to a few pages that the server's next writes take, or is freed; the
    // server may meet it full when it starts.
    const bool fill = !last && !filled && random() % 2 == 0;
    const bool free = last || (filled && random() % 2 == 0);
    const std::int64_t left = static_cast<std::int64_t>(random() % (kMostPagesLeft + 1)) * kPage;
    if (disk_ && fill) disk_->Fill(left);
    if (disk_ && free) disk_->Free();
    filled = (filled || fill) && !free;
    if (!server) {
      const int waited = cannot_apply_;
      server = StartServer();
      ASSERT_NE(server, nullptr);
      if (cannot_apply_ != waited) filled = false;
    }
    // The printer goes at any moment, in the middle of a job too: what it had not taken comes
    // out again, whole, once it is back.
    if (!last && random() % 3 == 0) printer_.SwitchOff();
    if (last || random() % 3 == 0) printer_.SwitchOn();
    // In each round but the last, one terminal may kill the server and one may die, each in
    // the middle of one of its steps.
    const int killer = last || random() % 2 == 0 ? 0 : kTerminals[random() % 3];
    const int dying = last ? 0 : kTerminals[random() % 3];
    std::vector<platform::ChildProcess> terminals;
    std::vector<Orders> given;
    for (const int terminal : kTerminals) {
      const Orders& orders = given.emplace_back(
          Orders{.terminal = terminal,
                 .port = port,
                 .seed = static_cast<unsigned>(random()),
                 .steps = kSteps,
                 .start = round,
                 .server_pid = server->pid(),
                 .kill_server_at = terminal == killer ? static_cast<int>(random() % kSteps) : -1,
                 .die_at = terminal == dying ? static_cast<int>(random() % kSteps) : -1,
                 .hold = last ? 1 : 0});
      terminals.push_back(StartTerminal(orders));
    }
    // The one that died is started again at once, as a site's service manager does, while the
    // server may not have seen its old connection end; it is taken in all the same.
    if (dying != 0) {
      const std::size_t index = std::ranges::find(kTerminals, dying) - std::begin(kTerminals);
      if (terminals[index].WaitForExit() == 128 + SIGKILL) {
        Orders again = given[index];
        again.seed += 1;
        again.kill_server_at = -1;
        again.die_at = -1;
        again.again = 1;
        terminals[index] = StartTerminal(again);
        ++restarts;
      }
    }
    // In the last round, each terminal looks at the tables once all have sold.
    if (last) {
      for (platform::ChildProcess& terminal : terminals)
        EXPECT_TRUE(WaitForMark(terminal, kSoldMark));
      for (platform::ChildProcess& terminal : terminals) terminal.CloseInput();
    }
    for (platform::ChildProcess& terminal : terminals) {
      const int code = terminal.WaitForExit();
      if (last) {
        EXPECT_EQ(code, 0);
      }
      // Only a server that a terminal killed turns one away.
      if (code == kNotJoinedCode && killer == 0) ++refused_joins;
      printer_.Read();
    }
    if (disk_ && disk_->FreeBytes() == 0) ++full_rounds;
    // The power goes at random rounds, most often just after the server was killed in the middle
    // of a message: what it wrote and had not made durable is lost.
    const bool cut = !last && random() % (killer != 0 ? 2 : 4) == 0 && power;
    if (killer != 0 || cut) {
      // A killer that died first leaves it to the storm.
      server->Signal(SIGKILL);
      EXPECT_EQ(server->WaitForExit(), 128 + SIGKILL) << server->output();
      server.reset();
    }
    if (cut) {
      ASSERT_TRUE(disk_->CutPower());
      ++power_cuts;
    }
  }
  // The printer is on: the server prints what waited for it before it is asked to end.
  for (int idle = 0; WaitingJobs() > 0 && idle < kMostDrainWaits; ++idle) {
    const std::size_t taken = printer_.Read().size();
    printer_.WaitForMore(kDrainWaitMs);
    if (printer_.Read().size() != taken) idle = 0;
  }
  EXPECT_EQ(WaitingJobs(), 0) << "jobs still wait for the printer";
  server->Signal(SIGTERM);
  EXPECT_EQ(server->WaitForExit(), 1) << server->output();
  printer_.Read();

  std::vector<FiscalDocRef> chain;
  std::vector<DocumentHeaderRow> headers;
  std::vector<DetailRow> details;
  std::vector<CashierMovement> movements;
  InSite([&] {
    for (tabela* table :
         std::initializer_list<tabela*>{&fdochash, &fdocheader, &fdocdetail, &cashier}) {
      ASSERT_TRUE(table->Open());
    }
    chain = fdochash.Rows();
    headers = fdocheader.Rows();
    details = fdocdetail.Rows();
    movements = cashier.Rows();
  });
  ASSERT_FALSE(headers.empty()) << "the storm closed no bill";
  ASSERT_EQ(chain.size(), headers.size());
  ExpectUnbrokenSignedChain(chain, live_site(), folder_.path() / "verify");

  // Each bill by its process: its documents and their lines' prices.
  std::map<int, int> documents;
  std::map<int, std::multiset<double>> prices;
  double documented = 0;
  for (const DocumentHeaderRow& header : headers) {
    ++documents[header.process];
    documented += header.total;
  }
  for (const DetailRow& line : details) prices[line.process].insert(line.base_price);
  std::map<int, Mesa> open;
  for (const int number : AllTables()) {
    const std::string path = live_site() + "/temp/" + Format("gtrl%04d.000", number);
    const auto image = ReadFile(path);
    if (!image) continue;
    const auto table = TableFromImage(number, *image);
    ASSERT_TRUE(table) << number;
    if (table->is_open()) open.emplace(table->opening.process, *table);
  }

  // No bill is both open and closed, and none closed twice.
  for (const auto& [process, table] : open) {
    EXPECT_EQ(documents.count(process), 0u) << "bill " << process << " is open and closed";
  }
  for (const auto& [process, count] : documents) EXPECT_EQ(count, 1) << "bill " << process;
  // A bill's n lines cost 2 to n + 1, each once: no request was stored twice.
  const auto ExpectWholeLines = [](const std::multiset<double>& lines, int process) {
    std::multiset<double> expected;
    for (int line = 1; line <= std::ssize(lines); ++line) expected.insert(PriceOfLine(line));
    EXPECT_EQ(lines, expected) << "bill " << process;
  };
  for (const auto& [process, lines] : prices) ExpectWholeLines(lines, process);
  for (auto& [process, table] : open) {
    std::multiset<double> lines;
    table.lines.ForEachLine([&](LineData& line) { lines.insert(line.base_price); });
    ExpectWholeLines(lines, process);
  }

  // Every request and close that the server stored is there.
  int acknowledged = 0;
  int refused = 0;
  for (const int terminal : kTerminals) {
    for (const std::string& line :
         Lines(folder_.Read(TerminalFolder(terminal) + "/" + std::string(kAcknowledgedFile)))) {
      std::istringstream fields(line);
      char kind = 0;
      int number = 0;
      int process = 0;
      std::size_t lines = 0;
      fields >> kind >> number >> process >> lines;
      SCOPED_TRACE(line);
      if (kind == 'X') {
        ++refused;
        continue;
      }
      ++acknowledged;
      if (kind == 'C') {
        EXPECT_EQ(documents[process], 1);
        EXPECT_EQ(prices[process].size(), lines);
      } else if (documents.contains(process)) {
        EXPECT_GE(prices[process].size(), lines);
      } else {
        ASSERT_TRUE(open.contains(process));
        EXPECT_GE(static_cast<std::size_t>(open.at(process).lines.size()), lines);
      }
    }
  }
  EXPECT_GT(acknowledged, 0);
  EXPECT_EQ(refused_joins, 0) << "terminals that a running server turned away";

  // The till holds the documents' payments, and nothing else.
  double paid = 0;
  for (const CashierMovement& movement : movements) {
    if (movement.pay_method == kCashPayment) paid += movement.cashier_value;
  }
  EXPECT_DOUBLE_EQ(RoundMoneyAmount(paid), RoundMoneyAmount(documented));

  // Every receipt that came out is of a stored document.
  std::set<std::string> numbers;
  for (const FiscalDocRef& document : chain) numbers.insert(document.invoice_number);
  const std::string& printed = printer_.Read();
  // Each printed whole, with its type's letters, as the audit file lists it, and its kind in the
  // Portuguese of the site.
  const std::regex receipt_number("Fatura Simplificada [A-Z]+ (\\S+)/(\\d+)\n");
  int receipts = 0;
  for (auto found = std::sregex_iterator(printed.begin(), printed.end(), receipt_number);
       found != std::sregex_iterator(); ++found, ++receipts) {
    EXPECT_TRUE(numbers.contains((*found)[2].str()))
        << "a receipt of no document: " << found->str();
    EXPECT_EQ((*found)[1].str(), chain[0].invoice_series);
  }
  EXPECT_GT(receipts, 0);
  // And every stored document's receipt came out, whatever was killed or switched off.
  std::set<std::string> came;
  int twice = 0;
  for (auto found = std::sregex_iterator(printed.begin(), printed.end(), receipt_number);
       found != std::sregex_iterator(); ++found) {
    if (!came.insert((*found)[2].str()).second) ++twice;
  }
  for (const FiscalDocRef& document : chain) {
    EXPECT_TRUE(came.contains(document.invoice_number))
        << "no receipt came out for document " << document.invoice_number;
  }
  // A receipt comes out again when the server was killed after the printer took it and before
  // its spool file went.
  std::cout << Format(
      "%d rounds of seed %u: %d acknowledged, %d refused, %d documents, %d receipts, %d of them "
      "again, %d terminals started again at once, %s\n",
      rounds, seed, acknowledged, refused, std::ssize(headers), receipts, twice, restarts,
      disk_ ? Format("%d rounds ended on a full disk, %d starts waited for room, %s", full_rounds,
                     cannot_apply_,
                     power ? Format("%d power cuts", power_cuts) : std::string("no power cuts"))
            : "no disk of its own");

  // Every terminal of the last round sees every table as the server stored it.
  const std::map<int, std::uint32_t> stored = StoredTables(live_site(), AllTables());
  for (const int terminal : kTerminals) {
    SCOPED_TRACE(terminal);
    EXPECT_EQ(SeenTables(folder_.Read(TerminalFolder(terminal) + "/" + std::string(kSeenFile))),
              stored);
  }
}

// A terminal killed with its last bytes on their way is started again at once, before the server
// has read to the end of its old connection (the server is held still meanwhile): it is taken in,
// sees the tables as stored, and the dead one's lock is free. While it lives, another connection
// that gives its number is turned away.
TEST_F(Storm, ATerminalKilledAndStartedAgainAtOnceJoinsWithTheStoredTables) {
  const auto server = StartServer();
  ASSERT_NE(server, nullptr);
  const int port = kNetBasePort + std::stoi(net_);
  const Bytes image = *BillWithLines(1, 77, 2).Pack();
  {
    RawTerminal dead(2, port, live_site());
    ASSERT_TRUE(SendRequest(dead, 1, image));
    ASSERT_TRUE(dead.Next(TypeByte(kNetworkTransaction))) << "stored and passed back";
    dead.Send(1, EncodeLockMessage({.type = kRequestLock, .name = "MESA2", .value = 0}));
    ASSERT_TRUE(dead.Next(TypeByte(kAcceptLock)));
    kill(server->pid(), SIGSTOP);
    // Its last words take the server several reads, and its end comes after them.
    dead.Send(7, Bytes(32 * 1024, TypeByte(kUserMessage)));
  }
  StormTerminal again(Orders{.terminal = 2, .port = port}, live_site());
  kill(server->pid(), SIGCONT);
  ASSERT_TRUE(again.Join()) << "turned away while its old connection was unread";
  EXPECT_EQ(ReadFile(live_site() + "/temp/" + Format("gtrl%04d.000", 1)), image);
  std::map<int, Bytes> stored;
  for (const int number : AllTables()) {
    if (auto file = ReadFile(live_site() + "/temp/" + Format("gtrl%04d.000", number))) {
      stored[number] = *std::move(file);
    }
  }
  EXPECT_EQ(again.seen(), stored);
  RawTerminal three(3, port, live_site());
  three.Send(1, EncodeLockMessage({.type = kRequestLock, .name = "MESA2", .value = 0}));
  EXPECT_TRUE(three.Next(TypeByte(kAcceptLock))) << "the dead terminal's lock was kept";

  RawTerminal twin(2, port, live_site());
  twin.Send(1, EncodeLockMessage({.type = kRequestLock, .name = "MESA3", .value = 0}));
  EXPECT_TRUE(twin.WaitForClose());
  EXPECT_TRUE(again.Join()) << "the terminal that lives keeps its connection";
}

// The server acknowledged a request whose table the full disk could not take, and was killed.
// Started again on the still full disk, it ends rather than read its tables from files that lack
// the request; once there is room it starts, and the request is in the table's file.
TEST_F(Storm, AServerEndsWhileTheFullDiskHoldsBackItsJournalAndAppliesItOnceThereIsRoom) {
  disk_ = SmallDisk::Over(site_path(), 8 << 20);
  if (!disk_)
    GTEST_SKIP() << "No disk of its own can be made here (it needs root or user namespaces)";
  auto server = StartServer();
  disk_->Fill(0);
  RawTerminal terminal(2, kNetBasePort + std::stoi(net_), live_site());
  const Bytes image = *BillWithLines(1, 77, 1).Pack();
  ASSERT_TRUE(SendRequest(terminal, 1, image));
  // Passed back: the server stored it, in its journal.
  ASSERT_TRUE(terminal.Next(TypeByte(kNetworkTransaction)));
  const std::string stored = live_site() + "/temp/" + Format("gtrl%04d.000", 1);
  EXPECT_NE(ReadFile(stored), image);
  server->Signal(SIGKILL);
  server->WaitForExit();

  EXPECT_EQ(StartServer(/*make_room=*/false), nullptr);
  EXPECT_NE(ReadFile(stored), image);

  disk_->Free();
  server = StartServer(/*make_room=*/false);
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(ReadFile(stored), image);
}

// On the full disk the server refuses a request and a close that it cannot store. The terminal
// that sent them already shows them, so it is given the table as stored, and told why.
TEST_F(Storm, ATerminalWhoseChangesTheFullDiskRefusedIsGivenTheStoredTableAndTold) {
  disk_ = SmallDisk::Over(site_path(), 8 << 20);
  if (!disk_) {
    GTEST_SKIP() << "No disk of its own can be made here (it needs root or user namespaces)";
  }
  const auto server = StartServer();
  disk_->Fill(0);
  RawTerminal terminal(2, kNetBasePort + std::stoi(net_), live_site());
  // The first is kept in the journal until there is room; the server cannot store more.
  const Bytes stored = *BillWithLines(1, 77, 1).Pack();
  ASSERT_TRUE(SendRequest(terminal, 1, stored));
  ASSERT_TRUE(terminal.Next(TypeByte(kNetworkTransaction)));

  const auto ExpectGivenTheStoredTableAndTold = [&] {
    const std::optional<NetFramePtr> given = terminal.Next(TypeByte(kNetworkTransaction));
    ASSERT_TRUE(given);
    const auto records = UnsealTransaction((*given)->body().subspan(1));
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 1u);
    const FileWrite* write = std::get_if<FileWrite>(&records->front());
    ASSERT_NE(write, nullptr);
    EXPECT_EQ(write->path, TableImagePath(1));
    EXPECT_EQ(write->data, stored);
    const std::optional<NetFramePtr> told = terminal.Next(TypeByte(kUserMessage));
    ASSERT_TRUE(told);
    EXPECT_THAT(std::string(AsText((*told)->body().subspan(1))),
                testing::HasSubstr("could not be stored"));
  };
  ASSERT_TRUE(SendRequest(terminal, 1, *BillWithLines(1, 77, 2).Pack()));
  ExpectGivenTheStoredTableAndTold();
  terminal.Send(1, CloseOf(BillWithLines(1, 77, 1)));
  ExpectGivenTheStoredTableAndTold();
}

}  // namespace
