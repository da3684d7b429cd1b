#include <gmock/gmock.h>

#include "core/clock.h"
#include "core/file.h"
#include "core/format.h"
#include "network/lock_server.h"
#include "network/wan_link.h"
#include "service/delivery.h"
#include "service/delivery/wan_delivery_message.h"
#include "service/delivery_orders.h"
#include "shop/business_day.h"
#include "support/delivery_fixture.h"
#include "support/operator.h"
#include "support/posts_to_server.h"
#include "support/queued_texts.h"
#include "support/test_clock.h"
#include "support/test_disk.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/journal.h"
#include "tabledb/open_tables.h"
#include "tabledb/transaction.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr int kSender = 3;

class RemoteDeliveryOrders : public DeliveryTest {
 protected:
  RemoteDeliveryOrders() {
    for (int number = 101; number <= 110; ++number) FreshTable(number, kDeliveryArea);
    EXPECT_TRUE(SetConfigText("DELEMP", "5"));
    EXPECT_TRUE(SetConfigText("DELLOC", "2"));
  }

  static WAN_Message_Delivery& Order(int client, std::string name, double credit = 0) {
    static WAN_Message_Delivery message;
    message.local_client.reset();
    message.origin_network = kSender;
    message.id = 1;
    EXPECT_TRUE(message.SetLines(Request({{kCoffee, 2}, {kWine, 1}})));
    message.SetClient({.code = client,
                       .name = std::move(name),
                       .phone = "212345678",
                       .total_credit = credit,
                       .points = 0});
    message.SetDeliveryRecord({.obsf = "ring twice", .mpag = 1, .hora = 1800});
    return message;
  }
};

TEST_F(RemoteDeliveryOrders, AnOrderFromAnotherStoreOpensAFreeTableOfTheAreaForItsClient) {
  ASSERT_EQ(ReceiveRemoteDeliveryOrder(Order(42, "Maria")), 0);

  const Mesa& table = *FindMesa(101);
  EXPECT_TRUE(table.is_open());
  EXPECT_THAT(Quantities(table), ElementsAre(std::pair{kCoffee, 2.0}, std::pair{kWine, 1.0}));
  EXPECT_EQ(table.lines.lines[0].employee_code, kCourier);
  const std::optional<RemoteClientRow> mapping = gtrltrct.FindByKey(kSender, 42);
  ASSERT_TRUE(mapping);
  const std::optional<ClientRow> local = gtrlmcli.FindByKey(mapping->local_cod);
  ASSERT_TRUE(local);
  EXPECT_EQ(local->name, "Maria");
  // The order is the table's, under its process, so the Distribute screen lists it.
  const std::optional<DeliveryOrderRow> order = gtrldlvr.FindByKey(table.opening.process);
  ASSERT_TRUE(order);
  EXPECT_EQ(order->mesa, 101);
  EXPECT_EQ(order->ccli, mapping->local_cod);
  EXPECT_EQ(order->obsf, "ring twice");
  EXPECT_NEAR(static_cast<double>(order->hora), static_cast<double>(Now() + 1800), 5);
  EXPECT_EQ(table.opening.client_code, mapping->local_cod);
}

TEST_F(RemoteDeliveryOrders, TheOrderIsMarkedTakenInItsQueueFileWithTheLinesOnTheTable) {
  NetMakeDir("temp");
  site.Write("temp/rr002001.003", "the order as received");
  WAN_Message_Delivery& message = Order(42, "Maria");
  message.queue_file = "temp\\rr002001.003";
  ASSERT_EQ(ReceiveRemoteDeliveryOrder(message), 0);
  message.queue_file.clear();
  EXPECT_TRUE(FindMesa(101)->is_open());
  // Were the program to stop now, the empty file tells the link that it was taken.
  EXPECT_EQ(site.Read("temp/rr002001.003"), "");

  // Refused, the order stays as it was received.
  site.Write("temp/rr002002.003", "the next order");
  for (int number = 102; number <= 110; ++number)
    ASSERT_EQ(FindMesa(number)->RetryLockWhileShort(1), 0);
  message.queue_file = "temp\\rr002002.003";
  EXPECT_EQ(ReceiveRemoteDeliveryOrder(message), 1);
  message.queue_file.clear();
  EXPECT_EQ(site.Read("temp/rr002002.003"), "the next order");
}

TEST_F(RemoteDeliveryOrders, TheSameRemoteClientIsOneLocalClientWhoseAccountStaysThisStores) {
  ASSERT_EQ(ReceiveRemoteDeliveryOrder(Order(42, "Maria")), 0);
  const int local = gtrltrct.FindByKey(kSender, 42)->local_cod;
  ClientRow client = *gtrlmcli.FindByKey(local);
  client.total_credit = 30;
  client.balance = -12.5;
  client.points = 80;
  {
    Transaction transaction;
    ASSERT_TRUE(gtrlmcli.Update(client) && gtrlmcli.Save() && transaction.Commit());
  }

  ASSERT_EQ(ReceiveRemoteDeliveryOrder(Order(42, "Maria Silva", 999)), 0);
  EXPECT_EQ(gtrltrct.FindByKey(kSender, 42)->local_cod, local);
  const ClientRow after = *gtrlmcli.FindByKey(local);
  EXPECT_EQ(after.name, "Maria Silva");
  EXPECT_DOUBLE_EQ(after.total_credit, 30);
  EXPECT_DOUBLE_EQ(after.balance, -12.5);
  EXPECT_EQ(after.points, 80);
  EXPECT_TRUE(FindMesa(102)->is_open());

  // The same client data again is no reason to wait.
  ASSERT_EQ(ReceiveRemoteDeliveryOrder(Order(42, "Maria Silva", 999)), 0);
  EXPECT_EQ(gtrltrct.FindByKey(kSender, 42)->local_cod, local);
  EXPECT_TRUE(FindMesa(103)->is_open());

  // With DELCCC every order makes a client of its own.
  ASSERT_TRUE(SetConfigInt("DELCCC", 1));
  const int before = gtrlmcli.size();
  ASSERT_EQ(ReceiveRemoteDeliveryOrder(Order(42, "Maria")), 0);
  EXPECT_EQ(gtrlmcli.size(), before + 1);
}

TEST_F(RemoteDeliveryOrders, AnOrderWaitsWhileItCannotBeTakenAndNeverJoinsAnotherBill) {
  for (int number = 101; number <= 110; ++number) {
    Mesa& table = *FindMesa(number);
    ASSERT_EQ(table.RetryLockWhileShort(1), 0);
    ListaDetalhe lines = Request({{kWine, 1}});
    ASSERT_EQ(table.AddRequest(lines, kWaiter, 0, 0, 1, false), RequestResult::kOk);
    ASSERT_TRUE(FindMesa(number)->Unlock(true));
  }
  Settle();
  const int rows = gtrldlvr.size();
  EXPECT_EQ(ReceiveRemoteDeliveryOrder(Order(42, "Maria")), 1);
  EXPECT_THAT(Quantities(*FindMesa(101)), ElementsAre(std::pair{kWine, 1.0}));
  EXPECT_EQ(gtrldlvr.size(), rows);

  // Nor while the courier is clocked out, or the keys are missing.
  FindMesa(110)->lines.FreeLines();
  ASSERT_TRUE(gtrlses.Update({.codigo = kCourier, .numero = 0}));
  EXPECT_EQ(ReceiveRemoteDeliveryOrder(Order(42, "Maria")), 1);
  ASSERT_TRUE(gtrlses.Update({.codigo = kCourier, .numero = 1}));
  ASSERT_TRUE(SetConfigText("DELLOC", ""));
  EXPECT_EQ(ReceiveRemoteDeliveryOrder(Order(42, "Maria")), 1);
  EXPECT_THAT(gtrltrct.Rows(), IsEmpty());
}

// Before the site: every file of the site is on it.
struct OnTestDisk {
  TestDisk disk;
};

class RemoteOrdersOnFailingDisk : public OnTestDisk, public RemoteDeliveryOrders {};

// Wherever the disk fails while an order is taken, the order waits or is taken, and with DELCCC the
// passes that it waits for make one client for it, not one each.
TEST_F(RemoteOrdersOnFailingDisk, AWaitingOrderMakesOneClientWhenEveryOrderMakesItsOwn) {
  ASSERT_TRUE(SetConfigInt("DELCCC", 1));
  for (int step = 0;; ++step) {
    SCOPED_TRACE(step);
    ASSERT_LE(step, 500);
    WAN_Message_Delivery& message = Order(42, "Maria");
    const int clients = gtrlmcli.size();
    const int before = disk.steps();
    disk.FailAfter(step);
    const int first = ReceiveRemoteDeliveryOrder(message);
    const bool undisturbed = disk.steps() < before + step;
    disk.Repair();
    DiscardQueuedMessages();
    Settle();
    if (first != 0) {
      EXPECT_EQ(ReceiveRemoteDeliveryOrder(message), 0) << "the next pass takes it";
      Settle();
    }
    EXPECT_EQ(gtrlmcli.size(), clients + 1);
    if (undisturbed) break;
    // The table is free again for the next round.
    for (int number = 101; number <= 110; ++number) {
      if (FindMesa(number)->is_open()) FindMesa(number)->Reset(number, kDeliveryArea, false);
    }
  }
}

// A pass that made the order's client and could not take the order left it stored with what finds
// it again: the order's queue file when every order makes a client of its own, the client's mapping
// otherwise. Wherever the power goes, the restarted program reads the order back and makes no
// second client for it.
TEST_F(RemoteOrdersOnFailingDisk, AnOrderMakesOneClientWhereverThePowerGoes) {
  NetMakeDir("temp");
  const std::string queue_file = "temp\\rr002001.003";
  for (int round = 0, every_order = 1; every_order >= 0; --every_order) {
    ASSERT_TRUE(SetConfigInt("DELCCC", every_order));
    for (int step = 0;; ++step) {
      const int order = round++;
      SCOPED_TRACE(Format("DELCCC %d, step %d", every_order, step));
      ASSERT_LE(step, 500);
      const std::string name = Format("Maria %d", order);
      WAN_Message_Delivery& message = Order(1000 + order, name);
      message.queue_file = queue_file;
      ASSERT_TRUE(RecordJournalChange({.path = queue_file, .data = message.FileImage()}));
      for (tabela* table : OpenTableList()) static_cast<void>(table->Save());
      ASSERT_TRUE(CheckpointJournal());
      const int before = disk.steps();
      disk.CutPowerAfter(step);
      static_cast<void>(ReceiveRemoteDeliveryOrder(message));
      const bool undisturbed = disk.steps() < before + step;
      disk.RestartKeepingAll();
      DiscardQueuedMessages();
      ASSERT_TRUE(RecoverJournal());
      ASSERT_TRUE(OpenDictionaryTables());
      // The tables' locks of the program that stopped went with it.
      for (int number = 101; number <= 110; ++number) {
        ReleaseServerLock(TableLockName(number));
        FindMesa(number)->Reset(number, kDeliveryArea, false);
      }

      // The link reads back what it had received and not yet seen taken.
      StopWanProcess();
      StartWanProcess();
      ASSERT_NE(ServerWanLink(), nullptr);
      if (!ServerWanLink()->received().empty()) {
        auto& again = dynamic_cast<WAN_Message_Delivery&>(*ServerWanLink()->received().front());
        EXPECT_EQ(ReceiveRemoteDeliveryOrder(again), 0);
        ServerWanLink()->WanDeleteReceivedMessage(&again);
        Settle();
      }
      DiscardQueuedMessages();
      EXPECT_EQ(std::ranges::count(gtrlmcli.Rows(), name, &ClientRow::name), 1);
      if (every_order == 0) {
        const std::optional<RemoteClientRow> mapping = gtrltrct.FindByKey(kSender, 1000 + order);
        ASSERT_TRUE(mapping);
        EXPECT_EQ(gtrlmcli.FindByKey(mapping->local_cod)->name, name);
      }
      for (int number = 101; number <= 110; ++number) {
        FindMesa(number)->Reset(number, kDeliveryArea, false);
      }
      if (undisturbed) break;
    }
  }
}

class SentDeliveryOrders : public RemoteDeliveryOrders {
 protected:
  SentDeliveryOrders() {
    EXPECT_TRUE(gtrltprm.Insert({.param_type = "ZONA", .code = "4", .param_value = 12}));
    EXPECT_TRUE(gtrltprm.Insert({.param_type = "ZONA", .code = "5", .param_value = 0}));
    EXPECT_TRUE(gtrlmcli.Insert({.code = 8, .name = "Joana", .zone = 4}));
    EXPECT_TRUE(gtrlmcli.Insert({.code = 9, .name = "Rita", .zone = 5}));
    EXPECT_TRUE(gtrltwan.Insert({.codigo = 12, .nome = "CC 12", .addr = "192.168.0.12", .net = 1}));
    StartWanProcess();
  }
  ~SentDeliveryOrders() override { StopWanProcess(); }

  // A locked earlier order of table 101 still out for delivery, and the new one being typed.
  void TwoOrdersOfTable101() {
    EXPECT_TRUE(gtrldlvr.Insert({.proc = 77, .lock = true, .mesa = 101, .ccli = 9}));
    EXPECT_TRUE(gtrldlvr.Insert({.proc = -3, .mesa = 101, .obsp = "new", .ccli = 8}));
  }
};

TEST_F(SentDeliveryOrders, AnOrderForAnotherStoresZoneGoesThereAndLeavesItsRowAndLines) {
  TwoOrdersOfTable101();
  ListaDetalhe lines = Request({{kCoffee, 1}});
  ASSERT_EQ(SendDeliveryRequestRemotely(9, 101, lines), 0);  // Rita's zone is this store's.
  ASSERT_TRUE(FindDeliveryRowForTable(101));
  EXPECT_EQ(FindDeliveryRowForTable(101)->proc, -3);

  int result = -1;
  Operator cashier([&] { result = SendDeliveryRequestRemotely(8, 101, lines); });
  EXPECT_TRUE(cashier.Shows("This request will be processed remotely. Do you want to proceed?"));
  cashier.Press("OK");
  ASSERT_TRUE(cashier.Finished());
  ASSERT_EQ(result, 1);
  ASSERT_EQ(ServerWanLink()->send_queue().size(), 1U);
  const auto& sent = dynamic_cast<const WAN_Message_Delivery&>(*ServerWanLink()->send_queue()[0]);
  EXPECT_EQ(sent.GetDeliveryRecord().obsp, "new");
  EXPECT_EQ(sent.GetClient().name, "Joana");
  EXPECT_THAT(lines.lines, IsEmpty());
  EXPECT_FALSE(gtrldlvr.FindByKey(-3));
  EXPECT_TRUE(gtrldlvr.FindByKey(77));  // The earlier order is still out.
  EXPECT_EQ(LoadClientOrderArchive(8).count, 1U);
}

TEST_F(SentDeliveryOrders, AnOrderThatCannotGoIsKeptAndTold) {
  TwoOrdersOfTable101();
  ASSERT_TRUE(gtrltwan.Update({.codigo = 12, .nome = "CC 12", .addr = "192.168.0", .net = 1}));
  ListaDetalhe lines = Request({{kCoffee, 1}});
  int result = -1;
  Operator cashier([&] { result = SendDeliveryRequestRemotely(8, 101, lines); });
  cashier.Press("OK");
  EXPECT_THAT(cashier.Sees(), HasSubstr("of network 12 (CC 12) cannot be read"));
  cashier.Press("OK");
  ASSERT_TRUE(cashier.Finished());
  ASSERT_EQ(result, 1);
  EXPECT_THAT(ServerWanLink()->send_queue(), IsEmpty());
  EXPECT_EQ(lines.size(), 1);
  EXPECT_TRUE(gtrldlvr.FindByKey(-3));
  EXPECT_EQ(LoadClientOrderArchive(8).count, 0U);
}

// The disk and the clock come first: the site's files are opened on the disk.
struct DiskAndClock {
  TestDisk disk;
  TestClock clock;
};

// The order is typed on terminal 2, and its post crosses a scripted network to the server.
class OrdersFromAnotherTerminal : protected DiskAndClock, public SentDeliveryOrders {
 protected:
  OrdersFromAnotherTerminal() { TwoOrdersOfTable101(); }

  // A terminal (2 unless another is named) sends table 101's order for Joana; what the cashier
  // read, after OK to each window.
  std::vector<std::string> SendFromTerminal(int terminal = PostsToServer::kTerminal) {
    int result = -1;
    std::vector<std::string> seen;
    network.AsTerminal(
        [&] {
          Operator cashier([&] { result = SendDeliveryRequestRemotely(8, 101, kept_lines); });
          cashier.Press("OK");
          while (!cashier.Finished()) {
            seen.push_back(cashier.Sees());
            cashier.Press("OK");
          }
        },
        terminal);
    EXPECT_EQ(result, 1);
    return seen;
  }

  // The order is still on terminal 2: its row and its line.
  void ExpectKept() {
    EXPECT_TRUE(gtrldlvr.FindByKey(-3));
    EXPECT_EQ(kept_lines.size(), 1);
    EXPECT_EQ(LoadClientOrderArchive(8).count, 0U);
  }

  // The server files the order, and its answer is lost.
  void SendWhileTheAnswerIsLost() {
    network.at_server = [] { return false; };
    EXPECT_THAT(SendFromTerminal(), ElementsAre(HasSubstr("The server did not answer")));
    ExpectKept();
    EXPECT_EQ(ServerWanLink()->send_queue().size(), 1U) << "the server filed it all the same";
  }

  // Sent again, the order that the server filed already leaves the terminal, filed once.
  void ExpectSentAgainAndFiledOnce() {
    network.at_server = [] { return true; };
    EXPECT_THAT(SendFromTerminal(), IsEmpty());
    EXPECT_EQ(ServerWanLink()->send_queue().size(), 1U);
    EXPECT_THAT(NetListDirectory("temp/rs*.*"), ElementsAre(HasSubstr("rs002001.012")));
    EXPECT_EQ(gtrltwan.FindByKey(12)->last_msg_sent, 1);
    EXPECT_FALSE(gtrldlvr.FindByKey(-3));
    EXPECT_THAT(kept_lines.lines, IsEmpty());
  }

  ListaDetalhe kept_lines = Request({{kCoffee, 1}});
  PostsToServer network;
};

TEST_F(OrdersFromAnotherTerminal, AnOrderTheServerFilesIsFiledOnceAndLeavesTheTerminal) {
  EXPECT_THAT(SendFromTerminal(), IsEmpty());
  ASSERT_EQ(ServerWanLink()->send_queue().size(), 1U);
  EXPECT_EQ(gtrltwan.FindByKey(12)->last_msg_sent, 1);
  EXPECT_FALSE(gtrldlvr.FindByKey(-3));
  EXPECT_THAT(kept_lines.lines, IsEmpty());
  EXPECT_EQ(LoadClientOrderArchive(8).count, 1U);
}

TEST_F(OrdersFromAnotherTerminal, AnOrderTheServerCannotFileStaysWithItsLinesAndTheCashierIsTold) {
  const struct {
    const char* why;
    std::function<void()> before;
    std::function<void()> after;
    const char* told;
  } cases[] = {
      {"a failing disk", [this] { disk.FailAfter(0); }, [this] { disk.Repair(); },
       "The message to network 12 could not be stored."},
      {"the network erased at the server meanwhile",
       [] { static_cast<void>(gtrltwan.Erase({.codigo = 12})); },
       [] {
         static_cast<void>(
             gtrltwan.Insert({.codigo = 12, .nome = "CC 12", .addr = "192.168.0.12", .net = 1}));
       },
       "Unknown network (12)."},
  };
  for (const auto& refusal : cases) {
    SCOPED_TRACE(refusal.why);
    network.at_server = [&] {
      refusal.before();
      return true;
    };
    const std::size_t taken = network.taken();
    // Here the server's own windows show as well, as the two share one program.
    EXPECT_THAT(SendFromTerminal(), Contains(HasSubstr(refusal.told)));
    refusal.after();
    EXPECT_EQ(network.taken(), taken + 1);
    ExpectKept();
    EXPECT_THAT(ServerWanLink()->send_queue(), IsEmpty());
    EXPECT_THAT(NetListDirectory("temp/rs*.*"), IsEmpty());
  }
  // Once the server can file it, the order sent again goes.
  network.at_server = [] { return true; };
  EXPECT_THAT(SendFromTerminal(), IsEmpty());
  EXPECT_EQ(ServerWanLink()->send_queue().size(), 1U);
  EXPECT_FALSE(gtrldlvr.FindByKey(-3));
}

TEST_F(OrdersFromAnotherTerminal, AnOrderSentAgainAfterALostAnswerIsFiledOnce) {
  SendWhileTheAnswerIsLost();
  ExpectSentAgainAndFiledOnce();
}

TEST_F(OrdersFromAnotherTerminal, AnOrderSentAgainFromAThirdTerminalAfterALostAnswerIsFiledOnce) {
  SendWhileTheAnswerIsLost();
  // The order's row is the site's: the cashier sends it again from the next terminal.
  network.at_server = [] { return true; };
  EXPECT_THAT(SendFromTerminal(3), IsEmpty());
  EXPECT_EQ(ServerWanLink()->send_queue().size(), 1U);
  EXPECT_EQ(gtrltwan.FindByKey(12)->last_msg_sent, 1);
  EXPECT_FALSE(gtrldlvr.FindByKey(-3));
}

TEST_F(OrdersFromAnotherTerminal, AnOrderChangedAfterALostAnswerStaysAndTheCashierIsTold) {
  SendWhileTheAnswerIsLost();
  kept_lines = Request({{kCoffee, 2}});
  network.at_server = [] { return true; };
  EXPECT_THAT(SendFromTerminal(),
              Contains(HasSubstr("sent to network 12 before it was changed; the changes were not "
                                 "sent.")));
  // The order with its change stays where the cashier can see it; the first one went once.
  EXPECT_TRUE(gtrldlvr.FindByKey(-3));
  EXPECT_EQ(kept_lines.size(), 1);
  EXPECT_EQ(ServerWanLink()->send_queue().size(), 1U);
  EXPECT_EQ(gtrltwan.FindByKey(12)->last_msg_sent, 1);
}

TEST_F(OrdersFromAnotherTerminal, ALateAnswerToTheOrderBeforeItChangedIsNotTakenForTheChangedOnes) {
  SendWhileTheAnswerIsLost();
  kept_lines = Request({{kCoffee, 2}});
  // The answer that filed the first version comes in while the changed one waits for its own.
  network.at_server = [this] {
    network.DeliverLostAnswers();
    return true;
  };
  EXPECT_THAT(SendFromTerminal(), Contains(HasSubstr("before it was changed")));
  EXPECT_TRUE(gtrldlvr.FindByKey(-3));
  EXPECT_EQ(kept_lines.size(), 1);
  EXPECT_EQ(ServerWanLink()->send_queue().size(), 1U);
}

TEST_F(OrdersFromAnotherTerminal, TheNextDaysOrderWithTheSameTemporaryNumberIsAnOrderOfItsOwn) {
  EXPECT_THAT(SendFromTerminal(), IsEmpty());
  ASSERT_EQ(SetLogicDate(GetLogicDate() + 1), SetLogicDateResult::kSet);
  // The day's temporary numbers start again: the first order typed for table 101 is -3 once more.
  ASSERT_TRUE(gtrldlvr.Insert({.proc = -3, .mesa = 101, .obsp = "next day", .ccli = 8}));
  kept_lines = Request({{kWine, 1}});
  network.at_server = [] { return false; };
  EXPECT_THAT(SendFromTerminal(), ElementsAre(HasSubstr("The server did not answer")));
  EXPECT_TRUE(gtrldlvr.FindByKey(-3));
  EXPECT_EQ(ServerWanLink()->send_queue().size(), 2U);
  // Its answer was lost, and it is sent again unchanged on the day after: it went already.
  ASSERT_EQ(SetLogicDate(GetLogicDate() + 1), SetLogicDateResult::kSet);
  network.at_server = [] { return true; };
  EXPECT_THAT(SendFromTerminal(), IsEmpty());
  EXPECT_EQ(ServerWanLink()->send_queue().size(), 2U);
  EXPECT_EQ(gtrltwan.FindByKey(12)->last_msg_sent, 2);
  EXPECT_FALSE(gtrldlvr.FindByKey(-3));
  const auto& sent = dynamic_cast<const WAN_Message_Delivery&>(*ServerWanLink()->send_queue()[1]);
  EXPECT_EQ(sent.GetDeliveryRecord().obsp, "next day");
}

TEST_F(OrdersFromAnotherTerminal,
       AServerStoppedBeforeItsAnswerKnowsTheOrderSentAgainAfterItsStart) {
  SendWhileTheAnswerIsLost();
  StopWanProcess();
  StartWanProcess();
  static_cast<void>(TakeQueuedTexts());  // The server's warning of the messages it recovered.
  ASSERT_EQ(ServerWanLink()->send_queue().size(), 1U);
  ExpectSentAgainAndFiledOnce();
}

}  // namespace
