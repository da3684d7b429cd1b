/*
 * Runs the forms and the storage behind a delivery order: the client form of a table, the order
 * row it writes, the client's archive of past orders, and the choice of a client by phone or by an
 * incoming call. A form waits for input, so it runs inside Operator, which the test drives by
 * labels and keys, and what the form hands back is read once Finished holds. Most archive tests
 * call the storage directly, because a save adds to what is already there and has to stay right
 * between terminals and when a transaction is dropped.
 */
#include "service/delivery/client_information_screen.h"

#include <gmock/gmock.h>

#include "core/clock.h"
#include "core/file.h"
#include "devices/caller_id/generic_caller_id.h"
#include "devices/device_network.h"
#include "devices/device_pipe.h"
#include "devices/driver_type.h"
#include "network/terminal_network.h"
#include "screen/keys.h"
#include "service/closing/delivery_close.h"
#include "service/delivery.h"
#include "service/delivery_orders.h"
#include "support/delivery_fixture.h"
#include "support/device_site.h"
#include "support/operator.h"
#include "support/rival_terminal.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/shared_values.h"
#include "tabledb/transaction.h"

namespace {

constexpr int kClient = 7;

// The forms below work on table 101 and client 7. Payment method 1 ends up on the order although
// nobody picks it in the form.
class ClientInformation : public DeliveryTest {
 protected:
  ClientInformation() {
    FreshTable(101, kDeliveryArea);
    EXPECT_TRUE(paymentmethod.Insert({.code = 1, .name = "Cash", .psymbol = "A", .forpay = true}));
    EXPECT_TRUE(gtrlmcli.Insert({.code = kClient,
                                 .name = "Maria",
                                 .address = "Rua Nova 5",
                                 .city = "Lisboa",
                                 .phone = "212345678"}));
  }
};

TEST_F(ClientInformation, OkWritesTheOrderOfTheTableWithItsTimeAndPayment) {
  ListaDetalhe lines;
  Operator cashier([&] { ClientInformationScreen(101, kClient, &lines); });
  EXPECT_EQ(cashier.Title(), "Client Information");
  cashier.Press("Time").Type("30").PressKey(key::kEnter);
  // The due time counts from the start of the minute: at 12:34:56 an order for 30 minutes is due
  // at 13:04:00. The clock is read right before OK to stay in the minute the form uses.
  const std::int64_t minute_now = Now() / 60 * 60;
  cashier.Press("OK");
  ASSERT_TRUE(cashier.Finished());

  const std::optional<DeliveryOrderRow> order = FindDeliveryRowForTable(101);
  ASSERT_TRUE(order);
  EXPECT_EQ(order->mesa, 101);
  EXPECT_EQ(order->ccli, kClient);
  EXPECT_EQ(order->mpag, 1);
  EXPECT_EQ(order->hora, minute_now + 30 * 60);
  EXPECT_LE(order->proc, -3);
  // A new order keeps its minutes as the default of every terminal.
  EXPECT_EQ(GetSharedInt("DeliveryTime"), 30);
  // Nothing of the client was changed, so the client stays as it was.
  EXPECT_EQ(gtrlmcli.FindByKey(kClient)->name, "Maria");
}

TEST_F(ClientInformation, ALongCityIsKeptWholeAndAnEditedNameIsStored) {
  ListaDetalhe lines;
  Operator cashier([&] { ClientInformationScreen(101, kClient, &lines); });
  cashier.Press("Lisboa").Type("Vila Nova de Santo Andre Norte").PressKey(key::kEnter);
  cashier.Press("Name").Type("Maria Silva").PressKey(key::kEnter);
  cashier.Press("OK");
  ASSERT_TRUE(cashier.Finished());
  const ClientRow client = *gtrlmcli.FindByKey(kClient);
  EXPECT_EQ(client.city, "Vila Nova de Santo Andre Norte");
  EXPECT_EQ(client.name, "Maria Silva");
}

TEST_F(ClientInformation, AnEditedClientKeepsWhatAnotherTerminalChangedMeanwhile) {
  ListaDetalhe lines;
  Operator cashier([&] { ClientInformationScreen(101, kClient, &lines); });
  // While the form is open, the client pays into the account and moves, at another terminal.
  cashier.Do([] {
    ClientRow client = *gtrlmcli.FindByKey(kClient);
    client.balance = 25;
    client.points = 40;
    client.postal_code = "1100-001";
    Transaction transaction;
    ASSERT_TRUE(gtrlmcli.Update(client) && gtrlmcli.Save() && transaction.Commit());
  });
  cashier.Press("Name").Type("Maria Silva").PressKey(key::kEnter);
  cashier.Press("OK");
  ASSERT_TRUE(cashier.Finished());
  const ClientRow after = *gtrlmcli.FindByKey(kClient);
  EXPECT_EQ(after.name, "Maria Silva");
  // Storing the form's whole copy of the row would put back the earlier balance, points and postal
  // code; only the edited name may be written.
  EXPECT_DOUBLE_EQ(after.balance, 25);
  EXPECT_EQ(after.points, 40);
  EXPECT_EQ(after.postal_code, "1100-001");
  EXPECT_EQ(after.city, "Lisboa");
}

TEST_F(ClientInformation, TheArchiveKeepsTheLastThreeOrdersAndCountsThemAll) {
  // Wine at 10.00 and coffee at 1.50 make 11.50, and a second coffee makes 13.00. Recompute
  // follows each change to a line, before the total is read. The other bill reaches 12.50 through
  // a dearer wine, so the oldest order can be told from the later ones by its total.
  ListaDetalhe bill = Request({{kWine, 1}, {kCoffee, 1}});
  ASSERT_DOUBLE_EQ(bill.TotalValue(), 11.50);
  bill.lines[1].qnt = 2;
  bill.Recompute();
  ASSERT_DOUBLE_EQ(bill.TotalValue(), 13.00);
  ListaDetalhe twelve_fifty = Request({{kWine, 1}, {kCoffee, 1}});
  twelve_fifty.lines[0].base_price = 11.00;
  twelve_fifty.Recompute();
  ASSERT_DOUBLE_EQ(twelve_fifty.TotalValue(), 12.50);

  SaveClientOrderArchive(kClient, twelve_fifty);
  const std::string file = site.Read("files/archive/c7.000");
  ASSERT_GE(file.size(), 12U);
  ByteReader head(AsBytes(file));
  EXPECT_EQ(head.U32(), 1U);
  EXPECT_DOUBLE_EQ(head.Double(), 12.5);

  // Four orders go in and three are kept. Those left are all 13.00, so the one of 12.50 has
  // dropped out, yet the count is 4 and the total 12.50 + 39.00 = 51.50.
  for (int more = 0; more < 3; ++more) SaveClientOrderArchive(kClient, bill);
  const ClientOrderArchive archive = LoadClientOrderArchive(kClient);
  EXPECT_EQ(archive.count, 4U);
  EXPECT_DOUBLE_EQ(archive.total, 12.5 + 3 * 13);
  for (const ListaDetalhe& order : archive.orders) EXPECT_DOUBLE_EQ(order.TotalValue(), 13);
  EXPECT_NE(archive.times[2], 0);
}

// Terminal 2 closes an order of the client while this terminal closes another: terminal 2 has read
// the archive under the client's lock and writes it raised before it lets go, and this terminal's
// order is counted on top of what terminal 2 wrote.
TEST_F(ClientInformation, TwoTerminalsClosingOrdersOfOneClientAtOnceKeepBothCounts) {
  const ClientOrderArchive read_by_two = LoadClientOrderArchive(kClient);
  RivalTerminal two(ClientOrderArchiveLock(kClient), [&] {
    ByteWriter raised;
    // Terminal 2 writes count 1, total 3 and three empty slots. The wine closed here must bring
    // that to 2 and 13; adding it to an archive read before the lock was held would give 1 and 10.
    raised.U32(read_by_two.count + 1).Double(read_by_two.total + 3);
    for (int slot = 0; slot < 3; ++slot) raised.U32(0).U32(0);
    NetMakeDir("files\\archive");
    ASSERT_TRUE(ReplaceFile(ClientOrderArchivePath(kClient), AsText(raised.bytes())));
  });

  SaveClientOrderArchive(kClient, Request({{kWine, 1}}));
  ASSERT_TRUE(two.Settled());

  const ClientOrderArchive archive = LoadClientOrderArchive(kClient);
  EXPECT_EQ(archive.count, 2U);
  EXPECT_DOUBLE_EQ(archive.total, 13);
  EXPECT_DOUBLE_EQ(archive.orders[0].TotalValue(), 10) << "this terminal's order is the newest";
}

// A close that is dropped, as one whose document could not be stored, leaves the client's archive
// as it was; the close made again counts the order once.
TEST_F(ClientInformation, AClosedOrderIsCountedOnlyOnceItsCloseIsStored) {
  Mesa& table = *FindMesa(101);
  ASSERT_EQ(table.RetryLockWhileShort(1), 0);
  ListaDetalhe lines = Request({{kWine, 1}});
  ASSERT_EQ(table.AddRequest(lines, kWaiter, 0, 0, 1, false), RequestResult::kOk);
  ASSERT_TRUE(gtrldlvr.Insert({.proc = table.opening.process, .mesa = 101, .ccli = kClient}));
  ASSERT_TRUE(gtrldlvr.Save());
  {
    // Leaves its scope without Commit, so what the close wrote is undone, the archive included.
    Transaction dropped;
    CloseDeliveryOrder(table, false);
  }
  EXPECT_EQ(LoadClientOrderArchive(kClient).count, 0U);
  {
    Transaction stored;
    // The same call on the same table, so the dropped close must have left its lines and order row
    // usable. One wine gives 10; counted twice it would be 20.
    CloseDeliveryOrder(table, false);
    ASSERT_TRUE(stored.Commit());
  }
  const ClientOrderArchive archive = LoadClientOrderArchive(kClient);
  EXPECT_EQ(archive.count, 1U);
  EXPECT_DOUBLE_EQ(archive.total, 10);
}

TEST_F(ClientInformation, ARepeatedOrderFillsTheRequestAndTheTimesReadAsTheDeliveryBoxShowsThem) {
  SaveClientOrderArchive(kClient, Request({{kWine, 2}}));
  ListaDetalhe lines = Request({{kCoffee, 1}});
  Operator cashier([&] { ClientInformationScreen(101, kClient, &lines); });
  // This press alone ends the form, without OK. The coffee in the request must give way to the
  // archived wine, not stand beside it, and the order row is written as well.
  cashier.PressCode(10);
  ASSERT_TRUE(cashier.Finished());
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines.lines[0].product_code, kWine);
  EXPECT_TRUE(FindDeliveryRowForTable(101));

  EXPECT_EQ(FormatDeliveryTime(Now() / 86400 * 86400 + 20 * 3600 + 5 * 60), "20:05:00");
  // Well before now is tomorrow's.
  const std::int64_t midnight = Now() / 86400 * 86400;
  EXPECT_EQ(ParseDeliveryTime("23:59:00"), midnight + 86340);
  // 00:10 is second 600 of the day and stays today's until 40000 seconds after it. At 10:00,
  // second 36000, it still means today; at 12:00, second 43200, it means tomorrow.
  EXPECT_EQ(ParseDeliveryTime("00:10:00"),
            Now() - midnight > 40600 ? midnight + 86400 + 600 : midnight + 600);
}

}  // namespace

namespace {

TEST_F(ClientInformation, StartingOverErasesTheOrderBeforeTheNextClientIsAsked) {
  ASSERT_TRUE(gtrldlvr.Insert({.proc = -9, .mesa = 101, .obsp = "old", .ccli = kClient}));
  ListaDetalhe lines;
  int client = 0;
  Operator cashier([&] { client = DeliveryOrderForTable(lines, 101); });
  EXPECT_TRUE(
      cashier.Shows("Order information is already filled. Do you want to edit or to start over?"));
  cashier.Press("New");
  // Looked for before a phone is typed, so the erasing cannot depend on a client being chosen
  // afterwards.
  EXPECT_FALSE(gtrldlvr.FindByKey(-9));
  EXPECT_EQ(cashier.Title(), "Phone");
  cashier.Type("212345678").PressKey(key::kEnter);
  EXPECT_EQ(cashier.Title(), "Client Information");
  cashier.Press("OK");
  ASSERT_TRUE(cashier.Finished());
  EXPECT_EQ(client, kClient);
  ASSERT_TRUE(FindDeliveryRowForTable(101));
  EXPECT_EQ(FindDeliveryRowForTable(101)->obsp, "");
}

}  // namespace

namespace {

// A modem on the generic caller-ID driver, whose notices go to every terminal as the program sends
// them.
class CallerIdOrders : public ClientInformation {
 protected:
  // The probe driver plays the port: what it sends into the pipe is the modem's input. The modem
  // gets the default parameters of its driver type before it starts.
  CallerIdOrders() {
    SetDeviceNetwork({.send = [](int destination, ByteSpan body) {
      return NetSendMessage(destination, body) == 0;
    }});
    pipe->provider = port;
    pipe->consumer = modem;
    port_end.emplace(pipe, DeviceLink::Side::kProvider);
    modem->inputs().emplace_back(std::in_place, pipe, DeviceLink::Side::kConsumer);
    DriverInfo info;
    FindDriverType(0x08010003)->functions.defaults(info);
    modem->SetParameters(info);
    modem->Start();
    // The phone field holds two numbers: 212345678 and, with the 79 after the slash in place of
    // the last two digits, 212345679. Client 7 has the first one too, so only the second leads to
    // this client alone.
    EXPECT_TRUE(gtrlmcli.Insert({.code = 4, .name = "Rita", .phone = "212 345 678/79"}));
  }
  // Takes the send function out again, so that it does not stay set for the tests that follow.
  ~CallerIdOrders() override { SetDeviceNetwork({}); }

  // A call rings: the modem's lines, and the notice handled.
  void Rings(std::string_view number) {
    const std::string lines = "RING\r\nNMBR = " + std::string(number) + "\r\n";
    port_end->Send(*port, AsBytes(lines));
    // One poll for each character and one more: a call from a 12-digit number is 27 bytes and gets
    // 28 polls, enough even if a poll takes a single byte. Settle then lets the notice be handled.
    for (std::size_t i = 0; i <= lines.size(); ++i) modem->Poll();
    Settle();
  }

  std::shared_ptr<ProbeDriver> port = std::make_shared<ProbeDriver>();
  std::shared_ptr<Device08010003> modem = std::make_shared<Device08010003>();
  std::shared_ptr<BiDirBuffer> pipe = std::make_shared<BiDirBuffer>();
  std::optional<DeviceLink> port_end;
};

TEST_F(CallerIdOrders, TheCallersNumberTakesItsClientAndAnUnknownOneOpensTheNewClientForm) {
  // The call comes in before the order is begun. Its number has a leading 351 that the stored
  // phone lacks, so the two cannot be matched as plain text.
  Rings("351212345679");
  ListaDetalhe lines;
  int client = 0;
  Operator cashier([&] { client = DeliveryOrderForTable(lines, 101); });
  // Neither the phone box nor a list: the one client of that number.
  EXPECT_EQ(cashier.Title(), "Client Information");
  EXPECT_THAT(cashier.Sees(), testing::HasSubstr("Rita"));
  cashier.Press("OK");
  ASSERT_TRUE(cashier.Finished());
  EXPECT_EQ(client, 4);
  ASSERT_TRUE(FindDeliveryRowForTable(101));
  EXPECT_EQ(FindDeliveryRowForTable(101)->ccli, 4);

  // A fresh table, because 101 now has an order and would bring up the question whether to edit
  // it.
  FreshTable(102, kDeliveryArea);
  Rings("218888888");
  Operator again([&] { client = DeliveryOrderForTable(lines, 102); });
  EXPECT_EQ(again.Title(), "New Client");
  EXPECT_THAT(again.Sees(), testing::HasSubstr("218888888"));
  again.Press("Cancel");
  if (again.Shows("Are you sure you want to abandon this operation?")) again.Press("OK");
  ASSERT_TRUE(again.Finished());
  EXPECT_EQ(client, kNoClient);

  // Once taken, the number is not offered again: the next order asks for the phone.
  FreshTable(103, kDeliveryArea);
  // The form for 218888888 was cancelled, and still the call counts as used.
  Operator third([&] { client = DeliveryOrderForTable(lines, 103); });
  EXPECT_EQ(third.Title(), "Phone");
  third.PressKey(key::kEscape);
  ASSERT_TRUE(third.Finished());
}

}  // namespace
