#pragma once

// A server that plans product 12, a soup made ahead and kept for an hour, with an optimiser on
// the loopback that reads the model to its end (the half-close) and answers what the test gives
// it.

#include <gmock/gmock.h>

#include <functional>
#include <optional>
#include <string>

#include "cash/daily_records.h"
#include "cash/planning/optimiser_link.h"
#include "cash/planning/planning_model.h"
#include "cash/planning/planning_settings.h"
#include "cash/planning/planning_task.h"
#include "core/clock.h"
#include "core/error_queue.h"
#include "core/file.h"
#include "core/format.h"
#include "core/scheduler.h"
#include "platform/socket.h"
#include "printing/production_planning.h"
#include "shop/business_day.h"
#include "shop/store_number.h"
#include "support/table_fixture.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/planning.h"

// The far end of the optimiser link. `answer` is given the model as it came.
class OptimiserStandIn {
 public:
  explicit OptimiserStandIn(std::function<std::string(const std::string&)> answer)
      : answer_(std::move(answer)) {
    listener_ = platform::Socket::Listen({platform::kLoopbackAddress, 0});
    accept_task_ = SchedulerTask("Optimiser stand-in accept", [this] {
      platform::Socket accepted = listener_.Accept();
      if (!accepted) return false;
      connection_ = std::move(accepted);
      ++connections_;
      received_.clear();
      half_closed_ = false;
      read_task_ = SchedulerTask("Optimiser stand-in read", [this] { return Serve(); });
      read_task_.AttachSocket(connection_.descriptor());
      return true;
    });
    accept_task_.AttachSocket(listener_.descriptor());
  }

  int port() const { return listener_.LocalEndpoint().port; }
  const std::string& received() const { return received_; }
  bool half_closed() const { return half_closed_; }
  int connections() const { return connections_; }
  // While held, a model that came whole is not answered.
  void Hold(bool held) { held_ = held; }
  // Answers with lines that never end, as fast as the other side takes them, until it closes.
  void Babble() { babble_ = true; }
  std::size_t babbled() const { return babbled_; }
  // Once the model came whole, answers one line a second and never ends.
  void Trickle() { trickle_ = true; }
  bool connected() const { return static_cast<bool>(connection_); }

 private:
  bool Serve() {
    std::uint8_t buffer[4096];
    const platform::Transfer transfer = connection_.Receive(buffer);
    if (transfer.count > 0) received_.append(reinterpret_cast<const char*>(buffer), transfer.count);
    if (transfer.status == platform::TransferStatus::kClosed) {
      half_closed_ = true;
      read_task_.Remove();
      if (babble_) {
        write_task_ = SchedulerTask("Optimiser stand-in babble", [this] { return Babble1(); });
        write_task_.AttachSocket(connection_.descriptor(), SocketEvent::kWritable);
      } else if (trickle_) {
        write_task_ = SchedulerTask(
            "Optimiser stand-in trickle", [this] { return Trickle1(); }, {}, 1000);
      } else if (!held_) {
        const std::string reply = answer_(received_);
        connection_.SetBlocking(true);
        static_cast<void>(
            connection_.Send({reinterpret_cast<const std::uint8_t*>(reply.data()), reply.size()}));
        connection_ = platform::Socket();
      }
      return true;
    }
    if (transfer.broken()) {
      read_task_.Remove();
      connection_ = platform::Socket();
    }
    return transfer.count > 0;
  }

  bool Babble1() {
    const std::string lines(64 * 1024, 'p');
    const platform::Transfer transfer =
        connection_.Send({reinterpret_cast<const std::uint8_t*>(lines.data()), lines.size()});
    babbled_ += transfer.count;
    if (transfer.broken() || transfer.status == platform::TransferStatus::kClosed) {
      write_task_.Remove();
      connection_ = platform::Socket();
    }
    return transfer.count > 0;
  }

  bool Trickle1() {
    const std::string line = "p12_o0 1\n";
    const platform::Transfer transfer =
        connection_.Send({reinterpret_cast<const std::uint8_t*>(line.data()), line.size()});
    if (transfer.broken()) {
      write_task_.Remove();
      connection_ = platform::Socket();
    }
    return true;
  }

  std::function<std::string(const std::string&)> answer_;
  platform::Socket listener_;
  platform::Socket connection_;
  SchedulerTask accept_task_;
  SchedulerTask read_task_;
  SchedulerTask write_task_;
  std::string received_;
  bool half_closed_ = false;
  bool held_ = false;
  bool babble_ = false;
  bool trickle_ = false;
  std::size_t babbled_ = 0;
  int connections_ = 0;
};

class PlanningTest : public TableTest {
 protected:
  static constexpr int kSoup = 12;
  static constexpr int kTime = 1;  // The time resource.

  PlanningTest() {
    EXPECT_TRUE(RegisterTableDictionary());
    EXPECT_TRUE(SetConfigText(kOptimiserAddressKey, "127.0.0.1"));
  }

  // A product sold to customers, planned with a production time.
  static void PlanSoup(int expire = 3600, int production_time = 0) {
    ProductRow soup = Product(kSoup, 3.00);
    soup.name = "Soup";
    soup.short_name = "Soup";
    soup.forsale = true;
    Save(soup);
    EXPECT_TRUE(prodproduct.InsertOrUpdate({.code = kSoup, .expire = expire}));
    if (production_time > 0) {
      EXPECT_TRUE(prodresource.InsertOrUpdate({.code = kTime, .name = "ProductionTime"}));
      EXPECT_TRUE(prodresusage.InsertOrUpdate(
          {.product = kSoup, .resource = kTime, .quantity = production_time}));
    } else {
      // Room on a shelf plans it without taking any time.
      EXPECT_TRUE(prodresource.InsertOrUpdate({.code = 9, .name = "Shelf", .space = true}));
      EXPECT_TRUE(prodresusage.InsertOrUpdate({.product = kSoup, .resource = 9, .quantity = 1}));
    }
  }

  void UseOptimiser(const OptimiserStandIn& optimiser) {
    ASSERT_TRUE(SetConfigText(kOptimiserPortKey, std::to_string(optimiser.port())));
  }

  // Switches planning on, starts it, and lets one optimisation of both runs go to its end.
  void RunOneCycle(const OptimiserStandIn& optimiser) {
    ASSERT_TRUE(SetPlanningKey(kPlanningActiveKey, "1"));
    ASSERT_TRUE(SetPlanningKey(kOptimiserPortKey, std::to_string(optimiser.port())));
    StartProductionPlanning();
    const int before = optimiser.connections();
    ProdPlanBuzz();
    ASSERT_TRUE(RunUntil([&] {
      return optimiser.connections() == before + 2 &&
             CurrentPlanningState() == PlanningState::kIdle;
    }));
  }

  // Runs the scheduler until the condition holds, for at most a minute of the test clock.
  bool RunUntil(const std::function<bool()>& done) {
    for (int step = 0; step < 600 && !done(); ++step) network.clock.RunForMs(100);
    return done();
  }

  static std::vector<std::string> QueuedErrors() {
    std::vector<std::string> texts;
    while (const std::optional<QueuedMessage> message = TakeQueuedMessage()) {
      texts.push_back(message->text);
    }
    return texts;
  }
};

// A sale of the product on an archived day, as the day close left it in files\export.
inline void ArchiveSale(DayNumber day, int product, double quantity, std::string time) {
  Table<DetailRow> lines =
      Table<DetailRow>::OpenByName(ArchivedTableName(fdocdetail, day, GetStoreNumber()));
  const int process = lines.size() + 1;
  EXPECT_TRUE(lines.Insert({.process = process,
                            .seq_number = 1,
                            .operation_type = 1,
                            .product_code = product,
                            .qnt = quantity,
                            .base_price = 3.00,
                            .operation_time = std::move(time)}));
  EXPECT_TRUE(NetMakeDir("files\\export"));
  EXPECT_TRUE(lines.SaveTo(DayArchivePath(fdocdetail, day)));
}

// A loopback port on which nothing listens, where an optimisation finds no optimiser.
inline int ClosedPort() {
  const platform::Socket listener = platform::Socket::Listen({platform::kLoopbackAddress, 0});
  return listener.LocalEndpoint().port;
}
