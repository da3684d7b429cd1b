// The time per order when twenty terminals sell at once, against that when two do, on one real
// server. Each terminal sells on a table of its own as a terminal does: it takes the table's lock,
// sends the transaction that stores the table's image and summary, and releases the lock. The
// lock of its next order is granted once the server has stored the one before, so a turn ends
// when the server has stored every order. Both sides sell the same number of orders; only the
// twenty or the two are connected during a side's turn, so that the server passes each order on
// to as many terminals as sell.

#include <memory>
#include <stdexcept>
#include <thread>

#include "app/site_network.h"
#include "core/settings.h"
#include "e2e/raw_terminal.h"
#include "figure.h"
#include "network/lock_message.h"
#include "network/message_types.h"
#include "network/terminal_network.h"
#include "service/tables/mesa.h"
#include "service/tables/table_image.h"
#include "starter_site.h"
#include "support/free_net.h"
#include "support/running_program.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/journal.h"
#include "tabledb/replication.h"

namespace {

constexpr int kWaiter = 2;
constexpr int kManyTerminals = 20;
constexpr int kFewTerminals = 2;
constexpr int kOrdersOfEachOfMany = 10;
constexpr int kOrders = kManyTerminals * kOrdersOfEachOfMany;
// Each turn connects terminals under numbers not used before, so that the server never takes a
// terminal for one that is still connected; rows for enough turns are in the terminal table.
constexpr int kTerminalNumbers = 400;

// The transaction that a terminal sends to store the table after a request of five lines.
Bytes OrderTransaction(int number) {
  Mesa& table = *FindMesa(number);
  static_cast<void>(table.Open(kWaiter, 2, number));  // Numbered already.
  ListaDetalhe request;
  int added = 0;
  for (const ProductRow& product : gtrlmart) {
    if (!product.forsale || added == 5) continue;
    request.AppendAndRecompute(
        LinhaDetalhe::CreateForProduct(product.code, 1, product.price1, kWaiter));
    ++added;
  }
  if (table.AddRequest(request, kWaiter, 0, 0, 0, false) != RequestResult::kOk) {
    throw std::runtime_error("request");
  }
  Bytes sealed;
  Replication().send_to_server = [&](ByteSpan bytes) {
    sealed.assign(bytes.begin(), bytes.end());
    return true;
  };
  const bool saved = table.SaveTempFiles().has_value();
  Replication().send_to_server = nullptr;
  if (!saved || sealed.empty()) throw std::runtime_error("table image");
  return sealed;
}

Bytes Prefixed(NetMessageType type, ByteSpan body) {
  ByteWriter message;
  message.U8(TypeByte(type)).Append(body);
  return message.Take();
}

class SellingTerminal {
 public:
  SellingTerminal(int terminal, int port, int table, const Bytes& transaction)
      : raw_(terminal, port, "."),
        lock_name_("MESA" + std::to_string(table)),
        transaction_(Prefixed(NetMessageType::kNetworkTransaction, transaction)) {
    // The first message takes the terminal in.
    Lock();
    Release();
  }

  void Sell(int orders) {
    for (int order = 0; order < orders; ++order) {
      Lock();
      raw_.Send(kServerTerminal, transaction_);
      Release();
    }
    // Granted once the last order is stored.
    Lock();
    Release();
  }

 private:
  void Lock() {
    raw_.Send(kServerTerminal, EncodeLockMessage({NetMessageType::kRequestLock, lock_name_, 0}));
    if (!raw_.Next(TypeByte(NetMessageType::kAcceptLock))) {
      throw std::runtime_error("no lock for " + lock_name_);
    }
  }
  void Release() {
    raw_.Send(kServerTerminal, EncodeLockMessage({NetMessageType::kReleaseLock, lock_name_, 0}));
  }

  RawTerminal raw_;
  std::string lock_name_;
  Bytes transaction_;
};

using Terminals = std::vector<std::unique_ptr<SellingTerminal>>;

// Every terminal sells its share of the orders on a thread of its own.
void SellAtOnce(Terminals& terminals) {
  const int orders = kOrders / static_cast<int>(terminals.size());
  std::vector<std::thread> threads;
  for (auto& terminal : terminals) {
    threads.emplace_back([&terminal, orders] { terminal->Sell(orders); });
  }
  for (std::thread& thread : threads) thread.join();
}

const Figure kTerminals("terminals", AtMost(3), [] {
  TemporaryFolder folder;
  const std::string site = folder.path() / "site";
  std::vector<int> numbers;
  for (int terminal = 2; terminal <= kTerminalNumbers; ++terminal) numbers.push_back(terminal);
  MakeStarterSite(site, numbers);
  // The requests take their numbers from a server of this process, before the real one starts.
  POSTO = kServerTerminal;
  NetworkNumber = FreeNetNumber();
  JoinTerminalNetwork();
  BuildTableListAtStartup();
  std::vector<Bytes> transactions;
  for (int table = 1; table <= kManyTerminals; ++table) {
    transactions.push_back(OrderTransaction(table));
  }
  if (!CheckpointJournal()) throw std::runtime_error("journal");

  const int net = FreeNetNumber();
  RunningProgram server(site, {"1", std::to_string(net)});
  if (!server.WaitForLine("Startup complete")) throw std::runtime_error(server.output());

  int next_terminal = 2;
  Terminals many, few;
  const auto connect = [&](Terminals& terminals, int count) {
    terminals.clear();
    for (int at = 0; at < count; ++at) {
      if (next_terminal > kTerminalNumbers) throw std::runtime_error("terminal numbers");
      terminals.push_back(std::make_unique<SellingTerminal>(next_terminal++, net + kNetBasePort,
                                                            at + 1, transactions[at]));
    }
  };
  const double ratio = TimeRatioWithSetup([&] { SellAtOnce(many); },
                                          [&] {
                                            few.clear();
                                            connect(many, kManyTerminals);
                                          },
                                          [&] { SellAtOnce(few); },
                                          [&] {
                                            many.clear();
                                            connect(few, kFewTerminals);
                                          });
  std::filesystem::current_path(folder.path());
  return ratio;
});

}  // namespace
