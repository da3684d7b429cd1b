/*
 * Follows delivery orders through the distribute screen: assigned to a courier, paid in his name,
 * sent off with his run, received from another store or moved between groups. An order waits in
 * gtrldlvr under its process number, where entr holds a courier's code, a negative group code or
 * zero, and moves to fdocorder when its run leaves. The fixture provides the client, the payment
 * method and the open till that closing an order needs. The screens run inside an Operator, and
 * the tests compare what they show with the stored rows.
 */
#include "cash/delivery/distribute_screen.h"

#include <gmock/gmock.h>

#include "core/clock.h"
#include "core/format.h"
#include "core/money.h"
#include "screen/keys.h"
#include "screen/toolbar_result.h"
#include "service/delivery.h"
#include "service/delivery/delivery_runs.h"
#include "service/delivery/wan_delivery_message.h"
#include "service/delivery_orders.h"
#include "shop/business_day.h"
#include "support/delivery_fixture.h"
#include "support/operator.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/transaction.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr int kClient = 7;

class Distribute : public DeliveryTest {
 protected:
  Distribute() {
    EXPECT_TRUE(gtrlmcli.Insert(
        {.code = kClient, .name = "Maria", .address = "Rua Nova 5", .city = "Lisboa"}));
    // The courier pays in on an open till.
    EXPECT_TRUE(paymentmethod.Insert(
        {.code = 1, .parent = 1, .rate = 1, .name = "Cash", .psymbol = "@", .forpay = true}));
    EXPECT_TRUE(gtrlcaix.Insert({.codigo = kCashier, .aberta = 1, .turno = 1}));
    for (const int employee : {kWaiter, kCourier}) {
      static_cast<void>(
          gtrlses.InsertOrUpdate({.codigo = employee, .caixa = kCashier, .numero = 1}));
    }
  }
  // The constructor above can already use it, because the bodies of member functions see the whole
  // class.
  static constexpr int kCashier = 1;
  // An exit request is shared by the program, so one left behind would reach the screens of the
  // next test.
  ~Distribute() override { ClearExitRequest(); }

  // An order for the client on an open table of the delivery area, due in that many minutes.
  int OpenOrder(int table_number, int minutes) {
    Mesa& table = FreshTable(table_number, kDeliveryArea);
    // The order has no process number until its table opens, so it waits under a negative key made
    // from the table number: table 101 gives -104, which cannot meet a real process.
    EXPECT_TRUE(gtrldlvr.Insert({.proc = -3 - table_number,
                                 .mesa = table_number,
                                 .hora = Now() + minutes * 60,
                                 .ccli = kClient}));
    // Lines are added under the table's lock, and the unlock below gives it back before the
    // pending work is run.
    EXPECT_EQ(table.RetryLockWhileShort(1), 0);
    ListaDetalhe lines = Request({{kCoffee, 1}});
    EXPECT_EQ(table.AddRequest(lines, kWaiter, 0, 0, 1, false), RequestResult::kOk);
    EXPECT_TRUE(FindMesa(table_number)->Unlock(true));
    Settle();
    return FindMesa(table_number)->opening.process;
  }
};

TEST_F(Distribute, AnOrderIsAssignedToItsCourierAndLeavesWithItsRun) {
  const int process = OpenOrder(101, 10);
  ASSERT_GT(process, 0);
  // The row was inserted under -104. Finding it under the process shows that opening the table has
  // moved it to its final key.
  ASSERT_TRUE(gtrldlvr.FindByKey(process));

  Operator dispatcher([&] { DeliveryDistributeScreen(kWaiter); });
  // Due in ten minutes: marked V, the second of the three urgencies.
  EXPECT_THAT(dispatcher.Sees(), HasSubstr("\t101\t10\t0\tRua Nova 5 Lisboa"));
  EXPECT_EQ(DeliveryUrgency(*gtrldlvr.FindByKey(process)), 1);
  EXPECT_EQ(UrgencyLetter(1), 'V');

  // The courier is found by his line in the list, which starts with his count of orders, still 0.
  // F1 gives him the selected order.
  dispatcher.Choose(" 0\t\t\t\t\t\t\tRui").PressKey(key::kF1);
  EXPECT_EQ(gtrldlvr.FindByKey(process)->entr, kCourier);
  // Now under its courier, with the count of his orders.
  EXPECT_THAT(dispatcher.Sees(), HasSubstr(" 1\t"));

  // Closed through the payment screens, in the courier's name: its order waits locked for his run.
  dispatcher.PressKey(key::kF2);
  ASSERT_EQ(dispatcher.Title(), "Payment");
  dispatcher.Press("Cash").Press("OK");
  ASSERT_EQ(dispatcher.Title(), "Distribute");
  dispatcher.Do([&] { Settle(); });
  EXPECT_FALSE(FindMesa(101)->is_open());
  ASSERT_TRUE(gtrldlvr.FindByKey(process));
  // Payment closes the table but not the delivery: the row stays, locked, until the courier's run
  // is closed with F4.
  EXPECT_TRUE(gtrldlvr.FindByKey(process)->lock);
  const std::optional<DocumentHeaderRow> document = fdocheader.FindByKey(process);
  ASSERT_TRUE(document);
  // The waiter works the screen, yet the document is closed in the courier's name.
  EXPECT_EQ(document->closing_emp, kCourier);
  EXPECT_DOUBLE_EQ(document->total, 1.50);
  dispatcher.Refresh().PressKey(key::kF4);
  EXPECT_TRUE(dispatcher.Shows("Are you sure you want to close the requests from Rui"));
  dispatcher.Press("OK");

  // Closing the run takes the row out of the waiting orders and writes a record under the same
  // process, with the names of courier and client as text.
  EXPECT_FALSE(gtrldlvr.FindByKey(process));
  const std::optional<DeliveryRecordRow> record = fdocorder.FindByKey(process);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->emp_entregador, kCourier);
  EXPECT_EQ(record->count, 1);
  EXPECT_EQ(record->entreg_nint, "Rui");
  EXPECT_EQ(record->mcli_nome, "Maria");
  // No step marked the order as prepared, so both times are the same.
  EXPECT_EQ(record->hora_preparado, record->hora_despacho);
  // The choice is only a value set from outside; the refresh makes the screen look at it and
  // leave.
  dispatcher.Do([] { ToolbarResult = ToolbarChoice::kEscape; }).Refresh();
  EXPECT_TRUE(dispatcher.Finished());
}

TEST_F(Distribute, AnOrderFromAnotherStoreOpensATableOfTheAreaAndIsListed) {
  constexpr int kStore = 3;
  // The incoming order needs a free table in the delivery area, and takes the first one, 101.
  for (int number = 101; number <= 110; ++number) FreshTable(number, kDeliveryArea);
  ASSERT_TRUE(SetConfigText("DELEMP", Format("%d", kCourier)));
  ASSERT_TRUE(SetConfigText("DELLOC", Format("%d", kDeliveryArea)));
  WAN_Message_Delivery message;
  message.origin_network = kStore;
  message.id = 1;
  ASSERT_TRUE(message.SetLines(Request({{kCoffee, 2}})));
  message.SetClient({.code = 42, .name = "Joana", .address = "Rua Velha 9", .city = "Porto"});
  // Here the hour is a span and not a point in time as in gtrldlvr: 1800 seconds appear in the
  // list as 30 minutes.
  message.SetDeliveryRecord({.mpag = 1, .hora = 1800});
  ASSERT_EQ(ReceiveRemoteDeliveryOrder(message), 0);

  EXPECT_THAT(Quantities(*FindMesa(101)), ElementsAre(std::pair{kCoffee, 2.0}));
  const std::optional<RemoteClientRow> mapping = gtrltrct.FindByKey(kStore, 42);
  ASSERT_TRUE(mapping);
  // The code 42 belongs to the sending store. The client gets a code of its own here, which must
  // not fall on the client already stored under 7.
  EXPECT_NE(mapping->local_cod, 42);
  EXPECT_NE(mapping->local_cod, kClient);
  Operator dispatcher([&] { DeliveryDistributeScreen(kWaiter); });
  EXPECT_THAT(dispatcher.Sees(), HasSubstr("\t101\t30\t0\tRua Velha 9 Porto"));
  EXPECT_THAT(dispatcher.Sees(), HasSubstr("Joana"));
  // Two coffees at 1.50 make 3.00.
  EXPECT_THAT(dispatcher.Find("Total")->ShownText(), HasSubstr(FormatShownMoney(3.00)));
  dispatcher.Do([] { ToolbarResult = ToolbarChoice::kEscape; }).Refresh();
  EXPECT_TRUE(dispatcher.Finished());
}

TEST_F(Distribute, OrdersAreUrgentByWholeMinutes) {
  const struct {
    int seconds;
    int urgency;
  } cases[] = {{15 * 60, 0}, {14 * 60, 1}, {-59, 1}, {-60, 2}};
  for (const auto& [seconds, urgency] : cases) {
    EXPECT_EQ(DeliveryUrgency({.hora = Now() + seconds}), urgency) << seconds;
  }
}

TEST_F(Distribute, GroupLettersWrapAndSkipTheLettersInUse) {
  EXPECT_EQ(DeliveryGroupName(-1), "Group A");
  EXPECT_EQ(DeliveryGroupName(-26), "Group Z");
  const int first = NewDeliveryGroupCode();
  ASSERT_EQ(first, -1);
  // With -1 taken, the next free code is -2. The loop below takes the remaining ones down to -26,
  // using the positive number as the process so that the keys do not clash.
  ASSERT_TRUE(gtrldlvr.Insert({.proc = 1, .entr = -1}));
  EXPECT_EQ(NewDeliveryGroupCode(), -2);
  for (int code = -2; code >= -26; --code)
    ASSERT_TRUE(gtrldlvr.Insert({.proc = -code, .entr = code}));
  // All 26 letters are in use, and 0 says that there is no free group.
  EXPECT_EQ(NewDeliveryGroupCode(), 0);
  EXPECT_NE(DeliveryPersons().front().code, 0);
  EXPECT_EQ(DeliveryPersons().front().code, -1);  // No free group: the first in use leads.
}

TEST_F(Distribute, AnHourOfARunIsADayOfTheBusinessDayNotOfTheCalendar) {
  // After midnight the business day is still the day before.
  const DayNumber business = GetLogicDate();
  // Half past midnight on the day after the business date, so both dates are possible for an hour
  // typed as text.
  network.clock.SetNow(DayNumberToDate(business + 1), {0, 30, 0});
  const std::int64_t day = DayNumberToSeconds(business);
  // 23:50 falls on the business day itself and 00:20 on the night after it, 86400 seconds later.
  // Each is set to the middle of its minute, hence the 30 seconds.
  EXPECT_EQ(ClockTextToSeconds("23:50"), day + 23 * 3600 + 50 * 60 + 30);
  EXPECT_EQ(ClockTextToSeconds("00:20"), day + 86400 + 20 * 60 + 30);
  // A text that is no hour gives the present time.
  EXPECT_EQ(ClockTextToSeconds("later"), Now());
}

TEST_F(Distribute, ProcessNumbersOfTheThirtiesKeepTheirItemsApart) {
  // Time-based process numbers past 2034 no longer fit in 32 bits once coded for a list.
  const int late = 900000000;
  ASSERT_TRUE(gtrldlvr.Insert({.proc = late, .mesa = 105, .hora = Now() + 3600, .ccli = kClient}));
  FreshTable(105, kDeliveryArea);
  Operator dispatcher([&] { DeliveryDistributeScreen(kWaiter); });
  EXPECT_THAT(dispatcher.Sees(), HasSubstr("\t105\t60\t"));
  // Selected, its client is shown.
  EXPECT_THAT(dispatcher.Sees(), HasSubstr("Maria"));
  dispatcher.Do([] { ToolbarResult = ToolbarChoice::kEscape; }).Refresh();
  EXPECT_TRUE(dispatcher.Finished());
}

}  // namespace

namespace {

TEST_F(Distribute, AGroupsOrdersAreTransferredToTheFreeGroup) {
  // Both orders are in group A, code -1, so the first free group is B with code -2.
  ASSERT_TRUE(
      gtrldlvr.Insert({.proc = 50, .entr = -1, .mesa = 106, .hora = Now(), .ccli = kClient}));
  ASSERT_TRUE(
      gtrldlvr.Insert({.proc = 51, .entr = -1, .mesa = 107, .hora = Now(), .ccli = kClient}));
  Operator dispatcher([&] { TransferOrdersDialog(-1, kWaiter); });
  EXPECT_EQ(dispatcher.Title(), "Transfer Orders");
  // The destination list offers the free group first, and starts on it.
  EXPECT_THAT(dispatcher.Sees(), HasSubstr(" 0\t\t\t\t\t\t\t[Group B]"));
  dispatcher.Press("Transfer");
  ASSERT_TRUE(dispatcher.Finished());
  // The transfer changes the group of both orders and leaves them under their own process numbers.
  EXPECT_EQ(gtrldlvr.FindByKey(50)->entr, -2);
  EXPECT_EQ(gtrldlvr.FindByKey(51)->entr, -2);
}

}  // namespace
