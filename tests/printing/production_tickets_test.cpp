/*
 * Sends orders and cancellations for table 7 and checks the tickets and screen messages that come
 * out for the kitchen and the bar. They go through AddRequestRedirect and CancelLines, or straight
 * to SendRequestToProduction. Tickets then gives what a printer received since it was last read,
 * so each read also clears the way for the next check. Zone rows, settings and drivers are put in
 * place before the order they are to affect. The expected values rest on soup at 2.50, bread at
 * 1.00, cheese at 0.50 and beer at 1.80.
 */
#include "service/production/production_tickets.h"

#include <gmock/gmock.h>

#include "core/country.h"
#include "core/money.h"
#include "printing/printing_zones.h"
#include "production_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class ProductionTickets : public ProductionTest {};

TEST_F(ProductionTickets, AnOrderOfFoodAndDrinksGivesOneTicketForEachZone) {
  Mesa& table = *FindMesa(7);
  ListaDetalhe request = SoupWithCheeseAndBeer(table);
  ASSERT_EQ(table.AddRequestRedirect(request, kWaiter, 0, 0, 2, true), RequestResult::kOk);

  const auto kitchen = Tickets(kKitchen);
  const auto bar = Tickets(kBar);
  ASSERT_THAT(kitchen, SizeIs(1));
  ASSERT_THAT(bar, SizeIs(1));
  // Two soups at 2.50 and one cheese at 0.50 make the kitchen's 5.50; the beer's 1.80 counts for
  // the bar alone.
  EXPECT_THAT(kitchen[0], ElementsAre("REQUEST 1", "Table 7", Pad("   2 Soup"), Pad("   1 Cheese"),
                                      testing::StartsWith("Total")));
  EXPECT_THAT(bar[0],
              ElementsAre("REQUEST 1", "Table 7", Pad("   1 Beer"), testing::StartsWith("Total")));
  // Each ticket's value is its own lines'.
  EXPECT_THAT(kitchen[0].back(), testing::HasSubstr(FormatMoney(5.50)));
  EXPECT_THAT(bar[0].back(), testing::HasSubstr(FormatMoney(1.80)));
}

TEST_F(ProductionTickets, ASecondOrderPrintsOnlyWhatIsNewAndACancellationPrintsAsOne) {
  Mesa& table = *FindMesa(7);
  ListaDetalhe first = Request({{kSoup, 2}});
  ASSERT_EQ(table.AddRequestRedirect(first, kWaiter, 0, 0, 2, true), RequestResult::kOk);
  // Reading takes the ticket of request 1 away, so the next read of the kitchen holds request 2
  // alone.
  ASSERT_THAT(Tickets(kKitchen), SizeIs(1));

  ListaDetalhe second = Request({{kBread, 1}, {kBeer, 2}});
  ASSERT_EQ(table.AddRequestRedirect(second, kWaiter, 0, 0, 2, true), RequestResult::kOk);
  EXPECT_THAT(Tickets(kKitchen),
              ElementsAre(ElementsAre("REQUEST 2", "Table 7", Pad("   1 Bread"), testing::_)));
  EXPECT_THAT(Tickets(kBar), SizeIs(1));

  ListaDetalhe cancel;
  cancel.AppendAndRecompute(table.lines.lines[0].Clone());
  cancel.AppendAndRecompute(table.lines.lines[1].Clone());
  ASSERT_EQ(table.CancelLines(cancel, kWaiter, 0, false, 0, "Cold"), 0);
  const auto kitchen = Tickets(kKitchen);
  ASSERT_THAT(kitchen, SizeIs(1));
  EXPECT_THAT(kitchen[0], testing::Contains(testing::HasSubstr("C A N C E L A T I O N")));
  // A cancelled quantity prints negative, its value does not: 2 soups at 2.50 and 1 bread at 1.00
  // give 6.00.
  EXPECT_THAT(kitchen[0], testing::Contains(Pad("  -2 Soup")));
  EXPECT_THAT(kitchen[0], testing::Contains(Pad("  -1 Bread")));
  // The value stays positive.
  EXPECT_THAT(kitchen[0].back(), testing::HasSubstr(FormatMoney(6.00)));
  // The check for 6.00 alone would also accept -6.00.
  EXPECT_THAT(kitchen[0].back(), testing::Not(testing::HasSubstr("-")));
  EXPECT_THAT(Tickets(kBar), IsEmpty());
}

TEST_F(ProductionTickets, GroupingModesCutTheTickets) {
  Mesa& table = *FindMesa(7);
  ASSERT_TRUE(table.Open(kWaiter, 1, 0));
  const auto send = [&](std::initializer_list<std::pair<int, double>> products) {
    ListaDetalhe lines = Request(products);
    SendRequestToProduction(table, lines, kWaiter, 0, 1, 1.0, false, nullptr, {});
    return Tickets(kKitchen);
  };
  const auto grouping = [](ZoneGrouping mode) {
    // Zone 3 is the one the soup and the bread print under. The mode has to be set before the send
    // it is meant for.
    EXPECT_TRUE(PutZoneSetting(ZoneSettingRow(ZoneSetting::kGrouping, 3, static_cast<int>(mode))));
  };

  grouping(ZoneGrouping::kIndividual);
  // 2.5 soups are cut into tickets of 1, 1 and 0.5. Index 2 is the first product line, after the
  // request number and the table.
  const auto pieces = send({{kSoup, 2.5}});
  ASSERT_THAT(pieces, SizeIs(3));
  EXPECT_EQ(pieces[0][2], Pad("   1 Soup"));
  EXPECT_EQ(pieces[2][2], Pad(" 0.5 Soup"));

  grouping(ZoneGrouping::kPerProductGrouped);
  // Two products give three tickets: one for each, then one that lists both.
  const auto per_product = send({{kSoup, 1}, {kBread, 2}});
  ASSERT_THAT(per_product, SizeIs(3));
  EXPECT_THAT(per_product[2], testing::Contains(Pad("   1 Soup")));
  EXPECT_THAT(per_product[2], testing::Contains(Pad("   2 Bread")));
  // A ticket of one product shows that product's value alone.
  EXPECT_THAT(per_product[0].back(), testing::HasSubstr(FormatMoney(2.50)));

  // Joined on one ticket, by sort order, with a rule between the groups and none at the top.
  grouping(ZoneGrouping::kGrouped);
  EXPECT_TRUE(PutZoneSetting(
      ZoneSettingRow(ZoneSetting::kPrinterGrouping, PrinterSettingKey(kArea, kKitchen, 3), 7)));
  EXPECT_TRUE(PutZoneSetting(
      ZoneSettingRow(ZoneSetting::kPrinterGrouping, PrinterSettingKey(kArea, kKitchen, 4), 7)));
  // Sends zone 4, the beer's, to the kitchen too. Zones 3 and 4 share the printer grouping 7,
  // which joins them on one ticket.
  gtrltzon.Insert({4, kArea, kKitchen});
  const auto joined = send({{kSoup, 1}, {kBeer, 1}, {kBread, 1}});
  ASSERT_THAT(joined, SizeIs(1));
  // The request number counts sends, not tickets: this is the third send, after two that gave
  // three tickets each.
  EXPECT_THAT(joined[0],
              ElementsAre("REQUEST 3", "Table 7", Pad("   1 Bread"), std::string(40, '-'),
                          Pad("   1 Soup"), Pad("   1 Beer"), testing::StartsWith("Total")));
}

TEST_F(ProductionTickets, AKitchenScreenGetsTheLinesAndTheTableAndTypedLinesGoOnlyToIt) {
  std::vector<Bytes> received;
  // Each screen the creator makes writes to received, where the test can read it. The driver it
  // replaces is kept, to be put back at the end.
  const DriverType previous = ExchangeDriver(kRequestScreenType, [&] {
    auto screen = std::make_unique<KitchenScreen>();
    screen->received = &received;
    return screen;
  });
  Devices({{kKitchen, kGenericPrinterType}, {kScreen, kRequestScreenType}});
  gtrltzon.Insert({3, kArea, kScreen});
  InitDeviceDrivers();

  Mesa& table = *FindMesa(7);
  ListaDetalhe request = SoupWithCheeseAndBeer(table);
  ASSERT_EQ(table.AddRequestRedirect(request, kWaiter, 0, 0, 2, true), RequestResult::kOk);
  std::erase_if(received, [](const Bytes& bytes) { return bytes.size() < 64; });
  ASSERT_THAT(received, SizeIs(1));
  // The reader moves on with each call, so the checks must keep the order of the fields: message,
  // table, process, a number that is 1 for this first request, name, lines.
  ByteReader in(received[0]);
  EXPECT_EQ(in.U32(), kRequestDataMessage);
  EXPECT_EQ(in.I32(), 7);
  EXPECT_EQ(in.I32(), table.opening.process);
  EXPECT_EQ(in.I32(), 1);
  EXPECT_EQ(in.FixedText(kRequestDataNameSize), table.DisplayName());
  ListaDetalhe lines;
  ASSERT_TRUE(lines.Deserialize(in));
  ASSERT_THAT(lines.lines, SizeIs(2));
  EXPECT_EQ(lines.lines[0].product_code, kSoup);
  EXPECT_EQ(lines.lines[1].product_code, kCheese);
  EXPECT_THAT(Tickets(kKitchen), SizeIs(1));

  // Lines still being typed: the kitchen screen sees them, the printer does not.
  received.clear();
  ListaDetalhe typed = Request({{kBread, 1}});
  SendRequestToProduction(table, typed, kWaiter, 0, 1, 1.0, true, nullptr, {});
  std::erase_if(received, [](const Bytes& bytes) { return bytes.size() < 64; });
  ASSERT_THAT(received, SizeIs(1));
  ByteReader typed_in(received[0]);
  // Skips the message and the table, 4 bytes each. Typed lines then carry a negative number where
  // the order had its process, and 0 where it had 1.
  typed_in.Skip(8);
  EXPECT_LT(typed_in.I32(), 0);
  EXPECT_EQ(typed_in.I32(), 0);
  EXPECT_THAT(Tickets(kKitchen), IsEmpty());
  // The drivers are closed and the creator replaced before the function ends, as both refer to
  // received, a local.
  CloseDeviceDrivers();
  ExchangeDriver(kRequestScreenType, previous.create, previous.functions);
}

TEST_F(ProductionTickets, UnderPortugueseRulesTicketsShowNoValues) {
  CountryMask = Flags<CountryFeature>(CountryFeature::kPortugueseRules);
  Mesa& table = *FindMesa(7);
  ListaDetalhe request = Request({{kSoup, 2}});
  ASSERT_EQ(table.AddRequestRedirect(request, kWaiter, 0, 0, 2, true), RequestResult::kOk);
  // The last element is a plain string, so the line must be "Total" exactly, with no value after
  // it.
  EXPECT_THAT(Tickets(kKitchen),
              ElementsAre(ElementsAre("REQUEST 1", "Table 7", Pad("   2 Soup"), "Total")));
}

TEST_F(ProductionTickets, ACardPrinterFeedsPastWhatTheCardHoldsAndPrintsOnlyTheNewLines) {
  site.Write("files/data/gtrldrvs.win",
             Format("[CONNECTIONS]\r\n\r\n[%08X]\r\nDEV_ID=0x%08X\r\nPOSTO=1\r\nIMPCARD=1\r\n\r\n",
                    PrinterInstance(kKitchen), kGenericPrinterType));
  ASSERT_TRUE(LoadDeviceConfig());
  Mesa& table = *FindMesa(7);
  ListaDetalhe first = SoupWithCheeseAndBeer(table);
  ASSERT_EQ(table.AddRequestRedirect(first, kWaiter, 0, 0, 2, true), RequestResult::kOk);
  // The header and the soup; its cheese is left out, and the card ends without a footer.
  EXPECT_THAT(Tickets(kKitchen),
              ElementsAre(ElementsAre("REQUEST 1", "Table 7", Pad("   2 Soup"))));
  // With a card printer this counts printed lines, not requests: the request number, the table and
  // the soup make 3.
  EXPECT_EQ(FindMesa(7)->state.request_count, 3);

  ListaDetalhe second = Request({{kBread, 1}});
  ASSERT_EQ(FindMesa(7)->AddRequestRedirect(second, kWaiter, 0, 0, 2, true), RequestResult::kOk);
  EXPECT_THAT(Tickets(kKitchen), ElementsAre(ElementsAre("", "", "", Pad("   1 Bread"))));
  EXPECT_EQ(FindMesa(7)->state.request_count, 4);
}

}  // namespace
