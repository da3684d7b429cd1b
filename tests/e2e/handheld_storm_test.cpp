// A seeded storm of radio hand-helds on a real server: twenty waiters order at random on ten
// tables while the server is killed in the middle of their orders and started again, twice. Every
// order that a hand-held was shown on its table is there exactly once afterwards, and every
// terminal sees the tables as the server stored them.
//
// The antennas are played by terminals of the site, each a process of its own that speaks the
// protocol as the antenna's driver does on the terminal that the antenna is plugged into: it sends
// the server the FROM_ANTENA and FROM_ANTENA_V2 messages that the driver makes of what the
// hand-helds say, and takes the device messages that the server gives the antenna to send them.
// The terminal of the first-generation receiver plays ten hand-helds of the first generation, that
// of the second-generation antenna five of the first and five of its own; each plays one request
// at a time. A hand-held acknowledges what it is sent, as a hand-held does: one of the first
// generation with its receipt, one of the second with a confirmation; and one of the second sends
// an order that the server did not confirm again, to the server started again.
//
// A first-generation hand-held is not answered when its order is taken; it learns that it was by
// asking for the table's order for editing, which the server answers after the order with the
// quantities of the table's products in the hand-held's request codes. A second-generation one
// asks for the table's items once its order is confirmed. An order counts as taken when that list
// shows it: the hand-held's product on the table in the quantity that it had before and the
// order's on top. Each waiter orders a product of his own, one line an order, and the n-th line of
// a waiter's product on a table is of n, so that the lines tell the orders apart.
//
// The length and the seed come from the environment, for a long run by hand:
//   HANDHELD_STORM_STEPS=200 build/release/tests/e2e_tests --gtest_filter='HandheldStorm.*'
// with HANDHELD_STORM_SEED for another seed.

#include <gmock/gmock.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <sstream>

#include "core/bytes.h"
#include "core/digest.h"
#include "core/encoding.h"
#include "core/format.h"
#include "devices/handheld_messages.h"
#include "network/message_types.h"
#include "network/site_link.h"
#include "network/terminal_network.h"
#include "platform/process.h"
#include "raw_terminal.h"
#include "service/tables/mesa.h"
#include "station.h"
#include "support/free_net.h"
#include "support/paths.h"
#include "support/running_program.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/journal.h"
#include "terminal_processes.h"
#include "watching_terminal.h"

namespace {

using enum NetMessageType;

constexpr int kTables = 10;
constexpr int kArea = 1;
constexpr int kHandheldsPerAntenna = 10;
// The terminals that the antennas are plugged into, and the device numbers of the antennas.
constexpr int kReceiverTerminal = 2;
constexpr int kAntennaTerminal = 3;
constexpr std::uint32_t kReceiver = 0x03010001;
constexpr std::uint32_t kAntennaV2 = 0x03010002;
constexpr int kServerKills = 2;
// What the waiters order: the product of hand-held h is sold under the request code base + h.
constexpr int kFirstProduct = 9000;
constexpr int kFirstRequestCode = 800;
// A first-generation hand-held numbers its packets with a byte.
constexpr int kOrderNumbers = 250;

constexpr std::string_view kOrdersFile = "handheld-orders.txt";
constexpr std::string_view kTakenFile = "taken.txt";
constexpr std::string_view kPacketsFile = "packets.txt";
constexpr std::string_view kUnconfirmedFile = "unconfirmed.txt";
constexpr std::string_view kSeenFile = "tables-seen.txt";
constexpr std::string_view kOrderedMark = "handheld terminal: ordered";

std::vector<int> AllTables() {
  std::vector<int> tables;
  for (int table = 1; table <= kTables; ++table) tables.push_back(table);
  return tables;
}
int AreaOf(int) { return kArea; }
// Hand-helds 1 to 10 are heard by the receiver, 11 to 15 of the first generation and 16 to 20 of
// the second by the second-generation antenna.
enum class HandheldKind { kReceiver, kFirstThroughSecond, kSecond };
HandheldKind KindOf(int handheld) {
  if (handheld <= kHandheldsPerAntenna) return HandheldKind::kReceiver;
  return handheld <= kHandheldsPerAntenna * 3 / 2 ? HandheldKind::kFirstThroughSecond
                                                  : HandheldKind::kSecond;
}
int ProductOf(int handheld) { return kFirstProduct + handheld; }
int RequestCodeOf(int handheld) { return kFirstRequestCode + handheld; }

// What one start of an antenna's terminal does; kill_server_at is the step from which on it kills
// the server in the middle of an order, -1 for never: right after the order went, or, with
// kill_once_shown, right after the hand-held was shown its order on the table.
struct Orders {
  int terminal = 0;
  int port = 0;
  unsigned seed = 0;
  int steps = 0;
  int server_pid = 0;
  int kill_server_at = -1;
  int kill_once_shown = 0;
  int hold = 0;  // Whether it waits for the end of its input before it says what it sees.
};

std::string Written(const Orders& orders) {
  return Format("%d %d %u %d %d %d %d %d\n", orders.terminal, orders.port, orders.seed,
                orders.steps, orders.server_pid, orders.kill_server_at, orders.kill_once_shown,
                orders.hold);
}

Orders ReadOrders() {
  std::ifstream in{std::string(kOrdersFile)};
  Orders orders;
  in >> orders.terminal >> orders.port >> orders.seed >> orders.steps >> orders.server_pid >>
      orders.kill_server_at >> orders.kill_once_shown >> orders.hold;
  return orders;
}

struct Pair {
  int code = 0;
  int quantity = 0;
};

// A hand-held's packet in the first antenna's form: header, table, aux, then the pairs.
Bytes HandheldPacket(char letter, int handheld, int order_number, int table, int aux,
                     std::vector<Pair> pairs) {
  ByteWriter packet;
  packet.U8(handheld_packet::kStart)
      .U8(handheld_packet::kStart)
      .U8(static_cast<std::uint8_t>(letter));
  packet.U16(static_cast<std::uint16_t>(handheld)).U16(0);
  packet.U16(static_cast<std::uint16_t>(order_number));
  packet.U16(static_cast<std::uint16_t>(pairs.size()));
  packet.U16(static_cast<std::uint16_t>(table)).U16(static_cast<std::uint16_t>(aux));
  for (const Pair& pair : pairs) {
    packet.U16(static_cast<std::uint16_t>(pair.code))
        .U16(static_cast<std::uint16_t>(pair.quantity));
  }
  return packet.Take();
}

// The quantities of the lines of each waiter's product on the table.
std::map<int, std::multiset<int>> QuantitiesByHandheld(const Mesa& table) {
  std::map<int, std::multiset<int>> quantities;
  for (const LinhaDetalhe& line : table.lines.lines) {
    const int handheld = line.product_code - kFirstProduct;
    if (handheld > 0 && handheld <= 2 * kHandheldsPerAntenna) {
      quantities[handheld].insert(static_cast<int>(line.qnt));
    }
  }
  return quantities;
}

// What an antenna is given to send: a first-generation hand-held's message, or a frame of the
// second generation's link.
struct Heard {
  std::optional<HandheldMessage> legacy;
  std::uint8_t id = 0;  // Of a frame: 0 asks for no confirmation.
  std::uint8_t destination = 0;
  std::uint8_t ports = 0;
  Bytes payload;
};

// The terminal of one antenna and the ten hand-helds that it hears: the receiver hears ten of the
// first generation, the second-generation antenna five of the first and five of its own.
class AntennaTerminal {
 public:
  explicit AntennaTerminal(const Orders& orders)
      : orders_(orders),
        antenna_(orders.terminal == kReceiverTerminal ? kReceiver : kAntennaV2),
        first_handheld_(orders.terminal == kReceiverTerminal ? 1 : 1 + kHandheldsPerAntenna),
        watch_(orders.terminal, orders.port, ".", AllTables(), AreaOf),
        random_(orders.seed) {
    std::ifstream in{std::string(kPacketsFile)};
    for (int handheld = 0, packets = 0; in >> handheld >> packets;) packets_[handheld] = packets;
    std::ifstream pending{std::string(kUnconfirmedFile)};
    int handheld = 0;
    int id = 0;
    for (std::string payload; pending >> handheld >> id >> payload;) {
      unconfirmed_[handheld] = {static_cast<std::uint8_t>(id), ParseHexText(payload).value()};
    }
    watch_.OnOtherFrames([this](const NetFrame& frame) {
      if (frame.type() == TypeByte(kDeviceMessage)) {
        heard_.emplace_back(frame.body().begin(), frame.body().end());
      }
    });
  }

  // The hand-helds keep counting their packets where they were when the terminal ended, and
  // keep the orders that the server did not confirm.
  ~AntennaTerminal() {
    std::ofstream out{std::string(kPacketsFile)};
    for (const auto& [handheld, packets] : packets_) out << handheld << ' ' << packets << '\n';
    std::ofstream pending{std::string(kUnconfirmedFile)};
    for (const auto& [handheld, order] : unconfirmed_) {
      pending << handheld << ' ' << static_cast<int>(order.first) << ' '
              << BytesToHexText(order.second) << '\n';
    }
  }

  // Joins, and a second-generation hand-held whose last order the server did not confirm sends
  // it again, as it does until it is confirmed.
  bool Join() {
    if (!watch_.Join()) return false;
    const auto unconfirmed = std::exchange(unconfirmed_, {});
    for (const auto& [handheld, order] : unconfirmed) {
      ByteReader reader(order.second);
      reader.Skip(5);
      const int table = reader.U16();
      const int quantity = reader.U16();
      const std::optional<Mesa> stored = watch_.Stored(table);
      std::multiset<int> had;
      if (stored) had = QuantitiesByHandheld(*stored)[handheld];
      // The order may be on the table already: what was there before it.
      if (const auto found = had.find(quantity); found != had.end()) had.erase(found);
      const int before = std::accumulate(had.begin(), had.end(), 0);
      SendFrame(handheld, order.first, kRequestPorts, order.second);
      if (!AwaitConfirmation(handheld, order.first)) return false;
      const std::optional<int> shown = ItemsV2(handheld, table);
      if (!shown) return false;
      Note(*shown == before + quantity ? 'T' : 'X', handheld, table, quantity);
    }
    return true;
  }

  // One waiter's order on one table, and his question for the table's order. False when the
  // server went away.
  bool Step(int step) {
    const int handheld = first_handheld_ + static_cast<int>(random_() % kHandheldsPerAntenna);
    const int table = 1 + static_cast<int>(random_() % kTables);
    if (!watch_.Ping()) return false;
    const std::optional<Mesa> stored = watch_.Stored(table);
    std::multiset<int> had;
    if (stored) had = QuantitiesByHandheld(*stored)[handheld];
    const int quantity = static_cast<int>(had.size()) + 1;
    const int before = std::accumulate(had.begin(), had.end(), 0);
    const bool kills = KillsNow(step, handheld);
    const bool kill_once_sent = kills && orders_.kill_once_shown == 0;
    const std::optional<int> shown = KindOf(handheld) == HandheldKind::kSecond
                                         ? OrderV2(handheld, table, quantity, kill_once_sent)
                                         : Order(handheld, table, quantity, stored, kill_once_sent);
    if (!shown) {
      Note('U', handheld, table, quantity);
      return false;
    }
    Note(*shown == before + quantity ? 'T' : 'X', handheld, table, quantity);
    if (kills && !kill_once_sent) kill(orders_.server_pid, SIGKILL);
    return true;
  }

  void WriteSeen() { watch_.WriteSeen(std::string(kSeenFile)); }

 private:
  // A first-generation hand-held: the order, then the question for the table's order, whose
  // answer is the list for editing. What the list shows of the hand-held's product; -1 for
  // another answer, nothing when the server went away.
  std::optional<int> Order(int handheld, int table, int quantity, const std::optional<Mesa>& stored,
                           bool kill_once_sent) {
    const int people = stored && stored->is_open() ? 0 : 2;
    Send(HandheldPacket('P', handheld, NextOrderNumber(handheld), table, people,
                        {{RequestCodeOf(handheld), quantity}}));
    if (kill_once_sent) kill(orders_.server_pid, SIGKILL);
    Send(HandheldPacket('A', handheld, NextOrderNumber(handheld), table, 0, {{0, 0}}));
    std::optional<HandheldMessage> answer;
    if (!Await([&](const Heard& heard) {
          if (!heard.legacy || heard.legacy->handheld != handheld) return false;
          answer = heard.legacy;
          return true;
        })) {
      return std::nullopt;
    }
    // The list of the table's order: its count group (the count, the table, the people), then
    // the pairs.
    if (answer->kind != HandheldMessageKind::kTableEdit) return -1;
    ByteReader list(answer->payload);
    const int pairs = list.U8();
    const int listed_table = list.U16();
    list.U8();
    int shown = 0;
    for (int pair = 0; pair < pairs; ++pair) {
      const int code = list.U16();
      const int count = list.U16();
      if (code == RequestCodeOf(handheld)) shown += count;
    }
    return list.ok() && listed_table == table ? shown : -1;
  }

  // A second-generation hand-held: the order by code 110 and, once it is confirmed, the table's
  // items by code 100, each with the employee, the table and the form 0; the pairs of an order
  // are {quantity, request code}.
  std::optional<int> OrderV2(int handheld, int table, int quantity, bool kill_once_sent) {
    constexpr int kOrderCode = 110;
    ByteWriter order;
    order.U16(kOrderCode).U8(0).U16(static_cast<std::uint16_t>(handheld));
    order.U16(static_cast<std::uint16_t>(table));
    order.U16(static_cast<std::uint16_t>(quantity))
        .U16(static_cast<std::uint16_t>(RequestCodeOf(handheld)));
    const std::uint8_t id = NextFrameId(handheld);
    unconfirmed_[handheld] = {id, order.bytes()};
    SendFrame(handheld, id, kRequestPorts, order.bytes());
    if (kill_once_sent) kill(orders_.server_pid, SIGKILL);
    if (!AwaitConfirmation(handheld, id)) return std::nullopt;
    unconfirmed_.erase(handheld);
    return ItemsV2(handheld, table);
  }

  // What the table's items, once the server confirmed the question, show of the hand-held's
  // product; -1 for another answer.
  std::optional<int> ItemsV2(int handheld, int table) {
    constexpr int kTableItemsCode = 100;
    constexpr std::uint8_t kItemsFollow = 3;
    ByteWriter items;
    items.U16(kTableItemsCode).U8(0).U16(static_cast<std::uint16_t>(handheld));
    items.U16(static_cast<std::uint16_t>(table));
    const std::uint8_t id = NextFrameId(handheld);
    SendFrame(handheld, id, kRequestPorts, items.bytes());
    if (!AwaitConfirmation(handheld, id)) return std::nullopt;
    Bytes answer;
    if (!Await([&](const Heard& heard) {
          if (heard.legacy || heard.destination != handheld || heard.ports == 0) return false;
          answer = heard.payload;
          return true;
        })) {
      return std::nullopt;
    }
    // Code 100, the table, the status, three bytes, the count, then {quantity, request code}.
    ByteReader list(answer);
    const int code = list.U16();
    const int listed_table = list.U16();
    const int status = list.U8();
    list.Skip(3);
    const int pairs = list.U8();
    int shown = 0;
    for (int pair = 0; pair < pairs; ++pair) {
      const int count = list.U16();
      if (list.U16() == RequestCodeOf(handheld)) shown += count;
    }
    if (!list.ok() || code != kTableItemsCode || listed_table != table) return -1;
    return status == kItemsFollow ? shown : 0;
  }

  // The hand-held numbers its frames with a 4-bit sequence under bit 7, which asks for a
  // confirmation.
  std::uint8_t NextFrameId(int handheld) {
    return static_cast<std::uint8_t>(0x80 | (++packets_[handheld] & 0x0f));
  }

  bool AwaitConfirmation(int handheld, std::uint8_t id) {
    return Await([&](const Heard& heard) {
      return !heard.legacy && heard.destination == handheld && heard.ports == 0 &&
             heard.payload == Bytes{kConfirmation, id};
    });
  }

  // The killer kills the server in the order of its step, or, on the second antenna, in that of
  // the first of its own hand-helds from that step on.
  bool KillsNow(int step, int handheld) {
    if (killed_ || orders_.kill_server_at < 0 || step < orders_.kill_server_at) return false;
    killed_ = antenna_ == kReceiver || KindOf(handheld) == HandheldKind::kSecond;
    return killed_;
  }

  // T for an order shown taken, X for one answered otherwise, U for one not answered.
  static void Note(char kind, int handheld, int table, int quantity) {
    std::ofstream(std::string(kTakenFile), std::ios::app)
        << kind << ' ' << handheld << ' ' << table << ' ' << quantity << '\n';
  }

  void Send(ByteSpan packet) { watch_.link().Send(1, FromAntenaMessage(antenna_, packet)); }

  // FROM_ANTENA_V2 of a frame from the hand-held, as the antenna hears it.
  void SendFrame(int handheld, std::uint8_t id, std::uint8_t ports, ByteSpan payload) {
    constexpr std::size_t kFromAntenaV2Size = 265;
    ByteWriter message;
    message.U8(TypeByte(kFromAntenaV2)).U32(antenna_).U8(id);
    message.U8(static_cast<std::uint8_t>(handheld)).U8(ports);
    message.U8(static_cast<std::uint8_t>(payload.size())).Append(payload);
    message.Zeros(kFromAntenaV2Size - message.size());
    watch_.link().Send(1, message.bytes());
  }

  // Each packet of a hand-held has a number other than its last one's, over every start of its
  // terminal.
  int NextOrderNumber(int handheld) { return ++packets_[handheld] % kOrderNumbers + 1; }

  // Everything that the server gives this antenna to send, answered as its hand-held would
  // answer it, until `wanted` takes one; false when the server went away.
  template <typename Wanted>
  bool Await(Wanted wanted) {
    for (;;) {
      while (!heard_.empty()) {
        const Bytes body = std::move(heard_.front());
        heard_.pop_front();
        const std::optional<Heard> heard = Read(body);
        if (heard && wanted(*heard)) return true;
      }
      const std::optional<NetFramePtr> frame = watch_.link().Next(TypeByte(kDeviceMessage));
      if (!frame) return false;
      const ByteSpan body = (*frame)->body();
      heard_.emplace_back(body.begin(), body.end());
    }
  }

  // A device message for this antenna, which its hand-held acknowledges: a first-generation one
  // with its receipt, a confirmed frame with its confirmation.
  std::optional<Heard> Read(ByteSpan body) {
    constexpr std::uint8_t kFrameKind = 51;
    ByteReader reader(body);
    reader.Skip(1);
    if (reader.U32() != antenna_ || !reader.ok()) return std::nullopt;
    const ByteSpan message = reader.Rest();
    Heard heard;
    if (!message.empty() && message[0] == kFrameKind) {
      ByteReader frame(message.subspan(1 + 4));
      heard.id = frame.U8();
      heard.destination = frame.U8();
      heard.ports = frame.U8();
      const ByteSpan payload = frame.Take(frame.U8());
      if (!frame.ok()) return std::nullopt;
      heard.payload.assign(payload.begin(), payload.end());
      if (heard.id != 0) {
        const std::uint8_t confirmation[] = {kConfirmation, heard.id};
        SendFrame(heard.destination, 0, 0, confirmation);
      }
      return heard;
    }
    heard.legacy = ReadHandheldMessage(message);
    if (!heard.legacy) return std::nullopt;
    const int handheld = heard.legacy->handheld;
    Send(HandheldPacket('R', handheld, NextOrderNumber(handheld), 0, 0, {}));
    // A control text sets the hand-held's light and options, and answers nothing.
    const Bytes& text = heard.legacy->payload;
    if (heard.legacy->kind == HandheldMessageKind::kText && text.size() > 1 && text[0] == 1 &&
        text[1] == 3) {
      return std::nullopt;
    }
    return heard;
  }

  static constexpr std::uint8_t kConfirmation = 1;
  static constexpr std::uint8_t kRequestPorts = 4;

  Orders orders_;
  std::uint32_t antenna_;
  int first_handheld_;
  WatchingTerminal watch_;
  std::mt19937 random_;
  std::deque<Bytes> heard_;
  std::map<int, int> packets_;
  bool killed_ = false;
  // By hand-held: the id and payload of the order that it waits to have confirmed.
  std::map<int, std::pair<std::uint8_t, Bytes>> unconfirmed_;
};

// One start of an antenna's terminal, run in a process of its own by the storm below.
TEST(HandheldStormTerminal, DISABLED_Orders) {
  const Orders orders = ReadOrders();
  ASSERT_GT(orders.terminal, 1);
  AntennaTerminal self(orders);
  PlayTerminal(self, orders.steps, orders.hold != 0, kOrderedMark);
}

class HandheldStorm : public testing::Test {
 protected:
  HandheldStorm() {
    const std::string command = SourceFolder() + "/scripts/new-site " + site_path() + " >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    folder_.Write(
        "site/files/data/gtrldrvs.win",
        Format("[%08X]\nDEV_ID=0x%08X\nNAME=Receiver\nPOSTO=%d\n\n"
               "[%08X]\nDEV_ID=0x%08X\nNAME=Antenna\nPOSTO=%d\n",
               kReceiver, kReceiver, kReceiverTerminal, kAntennaV2, kAntennaV2, kAntennaTerminal));
    InFolder(site_path(), [] {
      EXPECT_TRUE(RegisterTableDictionary());
      for (const int terminal : {kReceiverTerminal, kAntennaTerminal}) {
        EXPECT_TRUE(gtrltpos.InsertOrUpdate({.mpos_codg = terminal,
                                             .mpos_nome = Format("Till %d", terminal),
                                             .mpos_tipo = TerminalRole::kImportant}));
      }
      // Waiter h, clocked in on hand-held h, orders product 9000 + h by its request code.
      const EmployeeRow waiter = gtrlmemp.RowOrEmpty(1);
      const ProductRow dish = gtrlmart.RowOrEmpty(1);
      for (int handheld = 1; handheld <= 2 * kHandheldsPerAntenna; ++handheld) {
        EmployeeRow employee = waiter;
        employee.code = handheld;
        employee.name = Format("Waiter %d", handheld);
        employee.table_group = "1:200";
        EXPECT_TRUE(gtrlmemp.InsertOrUpdate(employee));
        EXPECT_TRUE(gtrlses.InsertOrUpdate({.codigo = handheld, .comando = handheld, .numero = 1}));
        ProductRow product = dish;
        product.code = ProductOf(handheld);
        product.order_code = RequestCodeOf(handheld);
        product.short_name = Format("Dish %d", handheld);
        product.forsale = true;
        EXPECT_TRUE(gtrlmart.InsertOrUpdate(product));
      }
      EXPECT_TRUE(gtrltpos.Save() && gtrlmemp.Save() && gtrlses.Save() && gtrlmart.Save());
      EXPECT_TRUE(CheckpointJournal());
    });
  }

  std::string site_path() const { return folder_.path() / "site"; }
  std::string TerminalFolder(int terminal) const { return "terminal" + std::to_string(terminal); }

  std::unique_ptr<RunningProgram> StartServer() {
    auto server =
        std::make_unique<RunningProgram>(site_path(), std::vector<std::string>{"1", net_});
    EXPECT_EQ(server->WaitForOneOf({"network terminals check"}), 0) << server->output();
    return server;
  }

  platform::ChildProcess StartTerminal(const Orders& orders) {
    return StartTerminalProcess(folder_, TerminalFolder(orders.terminal), kOrdersFile,
                                Written(orders), "HandheldStormTerminal.DISABLED_Orders",
                                orders.hold != 0);
  }

  std::optional<Mesa> StoredTable(int number) const {
    std::ifstream in(site_path() + "/temp/" + Format("gtrl%04d.000", number), std::ios::binary);
    if (!in) return std::nullopt;
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    Mesa table;
    table.Reset(number, kArea, true);
    if (!table.LoadFromPacked(AsBytes(text))) return std::nullopt;
    return table;
  }

  TemporaryFolder folder_;
  std::string net_ = FreeNetText();
};

TEST_F(HandheldStorm, EveryOrderAHandheldWasShownIsOnItsTableOnceThroughTwoServerKills) {
  const int steps = Setting("HANDHELD_STORM_STEPS", 40);
  const unsigned seed = static_cast<unsigned>(Setting("HANDHELD_STORM_SEED", 5));
  std::mt19937 random(seed);
  const int port = kNetBasePort + std::stoi(net_);
  constexpr int kAntennaTerminals[] = {kReceiverTerminal, kAntennaTerminal};

  std::unique_ptr<RunningProgram> server;
  for (int round = 0; round <= kServerKills; ++round) {
    SCOPED_TRACE(Format("round %d of seed %u", round, seed));
    const bool last = round == kServerKills;
    if (!server) server = StartServer();
    // Each round but the last ends with one of the antennas' terminals killing the server in the
    // middle of a waiter's order, right after the order went or right after its hand-held was
    // shown it: the receiver's terminal in one round and the second antenna's in the other, with
    // one of its own hand-helds. Seeds 5 and 7 take each terminal with each kill.
    const int killer = last ? 0 : kAntennaTerminals[(round + seed) % 2];
    const int once_shown = static_cast<int>((round + seed / 2) % 2);
    const int kill_at = static_cast<int>(random() % steps);
    std::vector<platform::ChildProcess> terminals;
    for (const int terminal : kAntennaTerminals) {
      terminals.push_back(StartTerminal({.terminal = terminal,
                                         .port = port,
                                         .seed = static_cast<unsigned>(random()),
                                         .steps = steps,
                                         .server_pid = server->pid(),
                                         .kill_server_at = terminal == killer ? kill_at : -1,
                                         .kill_once_shown = once_shown,
                                         .hold = last ? 1 : 0}));
    }
    // In the last round, each terminal looks at the tables once both have ordered.
    if (last) {
      for (platform::ChildProcess& terminal : terminals)
        EXPECT_TRUE(WaitForMark(terminal, kOrderedMark));
      for (platform::ChildProcess& terminal : terminals) terminal.CloseInput();
    }
    for (platform::ChildProcess& terminal : terminals) {
      const int code = terminal.WaitForExit();
      if (last) {
        EXPECT_EQ(code, 0);
      }
    }
    if (!last) {
      // A killer whose step never came leaves it to the storm.
      server->Signal(SIGKILL);
      EXPECT_EQ(server->WaitForExit(), 128 + SIGKILL) << server->output();
      server.reset();
    }
  }
  server->Signal(SIGTERM);
  EXPECT_EQ(server->WaitForExit(), 1) << server->output();

  // On each table, the n lines of a waiter's product are of 1 to n, each once: no order was
  // stored twice.
  std::map<int, std::map<int, std::multiset<int>>> on_table;
  for (const int number : AllTables()) {
    const std::optional<Mesa> table = StoredTable(number);
    if (!table) continue;
    on_table[number] = QuantitiesByHandheld(*table);
    for (const auto& [handheld, quantities] : on_table[number]) {
      std::multiset<int> expected;
      for (int line = 1; line <= std::ssize(quantities); ++line) expected.insert(line);
      EXPECT_EQ(quantities, expected) << "hand-held " << handheld << " on table " << number;
    }
  }
  // Every order that a hand-held was shown is there. Hand-helds of each kind were shown some.
  std::map<HandheldKind, int> taken_by_kind;
  int taken = 0;
  int refused = 0;
  int unanswered = 0;
  for (const int terminal : kAntennaTerminals) {
    for (const std::string& line :
         Lines(folder_.Read(TerminalFolder(terminal) + "/" + std::string(kTakenFile)))) {
      std::istringstream fields(line);
      char kind = 0;
      int handheld = 0;
      int table = 0;
      int quantity = 0;
      fields >> kind >> handheld >> table >> quantity;
      if (kind != 'T') {
        ++(kind == 'U' ? unanswered : refused);
        continue;
      }
      ++taken;
      ++taken_by_kind[KindOf(handheld)];
      EXPECT_EQ(on_table[table][handheld].count(quantity), 1u) << line;
    }
  }
  EXPECT_EQ(taken_by_kind.size(), 3u);
  std::cout << Format(
      "%d steps of seed %u: %d orders shown taken (%d through the receiver, %d of the first "
      "generation through the second antenna, %d of its own), %d answered otherwise, %d not "
      "answered\n",
      steps, seed, taken, taken_by_kind[HandheldKind::kReceiver],
      taken_by_kind[HandheldKind::kFirstThroughSecond], taken_by_kind[HandheldKind::kSecond],
      refused, unanswered);

  // Every terminal sees every table as the server stored it.
  const std::map<int, std::uint32_t> stored = StoredTables(site_path(), AllTables());
  for (const int terminal : kAntennaTerminals) {
    SCOPED_TRACE(terminal);
    EXPECT_EQ(SeenTables(folder_.Read(TerminalFolder(terminal) + "/" + std::string(kSeenFile))),
              stored);
  }
}

}  // namespace
