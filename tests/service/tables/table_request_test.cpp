/*
 * Sends requests to the tables of a test site and checks what they leave behind: the open state,
 * the lines, the total, the locks and the texts shown. Requests builds the table list on top of
 * the base fixture, so a test body starts with closed tables. A test first writes settings and
 * rule rows into the global tables, then orders through AddRequestRedirect or directly through
 * AddRequest, and then compares. The sums rest on a coffee at 1.50 and a wine at 10.00. The later
 * suites reuse this setup for automatic lines, naming and ownership rules, and a failing disk.
 */
#include <gmock/gmock.h>

#include "core/country.h"
#include "core/error_queue.h"
#include "core/format.h"
#include "core/money.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/text_box.h"
#include "service/table_map/shown_table_screen.h"
#include "service/tables/automatic_products.h"
#include "service/tables/employee_tables.h"
#include "service/tables/simplified_invoice.h"
#include "service/tables/table_image.h"
#include "support/table_fixture.h"
#include "support/test_disk.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/orders.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Requests : public TableTest {
 protected:
  // FindMesa needs this list. A test that adds an area afterwards, such as 60:63, has to build it
  // again before it looks up the new numbers.
  Requests() { BuildTableListAtStartup(); }

  static RequestResult Order(Mesa& table, std::initializer_list<std::pair<int, double>> products,
                             int people = 0) {
    ListaDetalhe request = Request(products);
    return table.AddRequestRedirect(request, kWaiter, 0, 0, people, true);
  }

  // The row for kArea is written whole, so the table range and price type are repeated here;
  // members that are not named fall back to their defaults.
  static void AreaOptions(Flags<AreaOption> options, Flags<AreaOption2> options2 = {}) {
    EXPECT_TRUE(gtrltloc.InsertOrUpdate({.code = kArea,
                                         .tables = "1:50",
                                         .mloc_autf = options,
                                         .mloc_aut2 = options2,
                                         .price_type = 1}));
  }
};

TEST_F(Requests, AnOrderTurnsTheButtonOpenWithTheTotalAndTaxOnTop) {
  AreaOptions(AreaOption::kVatNotIncluded);
  Mesa& table = *FindMesa(5);
  Botao button(nullptr, {0, 0, 10, 4}, "", 1);
  const MesaWatch watch = WatchTableButton(button, 5, kWaiter);
  EXPECT_EQ(button.face().colour, 2);

  ListaDetalhe request;
  request.AppendAndRecompute(
      LinhaDetalhe::CreateForProduct(kWine, 1, table.ProductPrice(kWaiter, kWine), kWaiter));
  ASSERT_EQ(table.AddRequestRedirect(request, kWaiter, 0, 0, 0, true), RequestResult::kOk);
  // The button is read after this call, which passes the table's new state to its watches: colour
  // 2 stood for the unused table, 4 stands for the open one.
  table.NotifyWatches();
  EXPECT_EQ(button.face().colour, 4);
  // The wine is 10.00 net. With the area marked as not including VAT, the caption has to show
  // 10.00 plus 23%, which is 12.30.
  EXPECT_THAT(button.caption(), testing::EndsWith("\\" + FormatShownMoney(12.30)));
  EXPECT_TRUE(button.enabled());
}

TEST_F(Requests, OpeningKeepsTheClientAndCountsTheDay) {
  Mesa& table = *FindMesa(3);
  TextBox consumption(nullptr, {0, 0, 10}, "Consumption");
  ShownTable shown(nullptr, &consumption);
  shown.Show(3);
  // The client is set while the table is still unused, so the first order has to open the table
  // around it instead of starting from a blank opening. Employee and process come from the order,
  // and its line carries the same process number as the opening.
  table.opening.client_code = 42;
  EXPECT_EQ(table.State(), TableStatus::kUnused);
  ASSERT_EQ(Order(table, {{kCoffee, 1}}), RequestResult::kOk);
  EXPECT_EQ(table.opening.client_code, 42);
  EXPECT_EQ(table.opening.persons, 0);
  EXPECT_EQ(table.opening.opening_emp, kWaiter);
  EXPECT_NE(table.opening.process, 0);
  EXPECT_EQ(table.State(), TableStatus::kOpen);
  EXPECT_EQ(table.lines.lines[0].process, table.opening.process);
  EXPECT_EQ(table.lines.lines[0].table, 3);
  EXPECT_EQ(table.lines.lines[0].state, LineState::kRegistered);

  table.NotifyWatches();
  EXPECT_DOUBLE_EQ(consumption.GetNumber(), 1.50);

  // Clear ends the opening but not the day: the client goes back to kNoClient while total() still
  // answers 1.50. Code that wants the current consumption therefore has to look at the state as
  // well as the total.
  table.Clear();
  EXPECT_EQ(table.State(), TableStatus::kUsedToday);
  EXPECT_EQ(table.opening.client_code, kNoClient);
  EXPECT_DOUBLE_EQ(table.total(), 1.50);  // Kept with the day's figures.
  // A paid table consumes nothing any more, whatever its last bill was.
  table.NotifyWatches();
  EXPECT_DOUBLE_EQ(consumption.GetNumber(), 0);
}

TEST_F(Requests, EmployeesReachTheTablesOfTheirGroupAndTheirOwn) {
  // An empty table group reaches no table. Number 99, which gets no row in this test, is refused
  // too, while -1 is let through.
  EXPECT_TRUE(gtrlmemp.Insert({.code = 8, .name = "Rui", .category = 2, .table_group = ""}));
  Mesa& table = *FindMesa(4);
  EXPECT_TRUE(table.EmployeeMayAccess(kWaiter));
  EXPECT_FALSE(table.EmployeeMayAccess(8));
  EXPECT_FALSE(table.EmployeeMayAccess(99));
  EXPECT_TRUE(table.EmployeeMayAccess(-1));
  // Opening the table makes it employee 8's own, which lets him in despite the empty group. For
  // kWaiter it is now a colleague's table.
  ASSERT_TRUE(table.Open(8, 0, 1));
  EXPECT_TRUE(table.EmployeeMayAccess(8));
  // The right to other employees' tables reaches those of one's own group only.
  EXPECT_TRUE(gtrlmemp.Insert({.code = 9, .name = "Rita", .category = 2, .table_group = "10:20"}));
  EXPECT_FALSE(table.EmployeeMayAccess(9));
  EXPECT_TRUE(table.EmployeeMayAccess(kWaiter));
  EXPECT_TRUE(gtrlexcl.Insert({.local_code = kArea,
                               .ex_type = ExclusionKind::kArea,
                               .entity = kWaiter,
                               .entity_type = ExcludedEntity::kEmployee}));
  EXPECT_FALSE(table.EmployeeMayAccess(kWaiter));
  EXPECT_TRUE(table.EmployeeMayAccess(8));
  // The exclusion has to go before the access row is written; otherwise the last refusal could
  // come from either of them.
  EXPECT_TRUE(gtrlexcl.Erase({.local_code = kArea,
                              .ex_type = ExclusionKind::kArea,
                              .entity = kWaiter,
                              .entity_type = ExcludedEntity::kEmployee}));
  EXPECT_TRUE(gtrlaccs.Insert({.group_code = 0, .access_id = 310, .allow = 0}));
  EXPECT_FALSE(table.EmployeeMayAccess(kWaiter));
}

TEST_F(Requests, RefusedLinesLeaveTheTableAsItWas) {
  Mesa& table = *FindMesa(6);
  ASSERT_EQ(Order(table, {{kCoffee, 2}}), RequestResult::kOk);
  // Comparing whole lists also catches a stray line without value, which the total of 3.00 would
  // not show.
  const ListaDetalhe before = table.lines;
  Product(103, 2.00);
  EXPECT_TRUE(gtrlexcl.Insert({.local_code = kArea,
                               .ex_type = ExclusionKind::kArea,
                               .entity = kWine,
                               .entity_type = ExcludedEntity::kProduct}));
  const struct {
    // The arrays behind these lists live as long as cases does, because the braces initialise the
    // members directly. Assigning a list later would leave it pointing at a dead array.
    std::initializer_list<std::pair<int, double>> request;
    RequestResult result;
  } cases[] = {
      {{{kCoffee, 1}, {103, 0}}, RequestResult::kZeroQuantity},
      {{{999, 1}}, RequestResult::kUnknownProduct},
      {{{kCoffee, 999.5}}, RequestResult::kQuantityLimit},
      {{{kWine, 1}}, RequestResult::kExcludedProduct},
  };
  for (const auto& each : cases) {
    ListaDetalhe request = Request(each.request);
    request.flags.Set(ListFlag::kNoComputedLines);
    EXPECT_EQ(table.AddRequest(request, kWaiter, 0, 0, 0, true), each.result);
    EXPECT_EQ(table.lines, before);
    EXPECT_DOUBLE_EQ(table.total(), 3.00);
  }
  // 999 is still within the limit that 999.5 broke. The table already holds 2 coffees, so the
  // limit applies to the quantity requested and not to the 1001 that result. A negative quantity
  // within the limit is accepted as well.
  EXPECT_EQ(Order(table, {{kCoffee, 999}}), RequestResult::kOk);
  EXPECT_EQ(Order(table, {{kCoffee, -1}}), RequestResult::kOk);
}

// The general definitions store the limits as numbers in the keys' text.
TEST_F(Requests, TheQuantityLimitsAreThoseOfTheGeneralDefinitions) {
  ProductRow cheese = Product(103, 12.00);
  // This type puts the cheese under QTMAXP instead of QTMAXN: 2.6 is refused for being above 2.5,
  // although it is far below 100.
  cheese.accounting_type = 1;
  Save(cheese);
  ASSERT_TRUE(SetConfigText("QTMAXN", "100"));
  ASSERT_TRUE(SetConfigText("QTMAXP", "2.5"));
  Mesa& table = *FindMesa(6);
  EXPECT_EQ(Order(table, {{kCoffee, 100}}), RequestResult::kOk);
  EXPECT_EQ(Order(table, {{kCoffee, 101}}), RequestResult::kQuantityLimit);
  EXPECT_EQ(Order(table, {{103, 2.4}}), RequestResult::kOk);
  EXPECT_EQ(Order(table, {{103, 2.6}}), RequestResult::kQuantityLimit);
}

TEST_F(Requests, ACardSeriesLimitsTheTableValue) {
  // Table 21 lies in this series. The limit is inclusive and is held against the total the table
  // would reach: 48.00 + 2.00 = 50.00 passes, and one cent more is refused with the two earlier
  // lines left in place.
  EXPECT_TRUE(cardseries.Insert({.id = 1, .start = 20, .end = 29, .maxvalue = 50, .active = true}));
  Product(103, 48.00);
  Product(104, 2.00);
  Product(105, 0.01);
  Mesa& card = *FindMesa(21);
  ASSERT_EQ(Order(card, {{103, 1}}), RequestResult::kOk);
  ASSERT_EQ(Order(card, {{104, 1}}), RequestResult::kOk);
  EXPECT_DOUBLE_EQ(card.total(), 50.00);
  const RequestResult refused = Order(card, {{105, 1}});
  EXPECT_EQ(refused, RequestResult::kTableValueLimit);
  EXPECT_EQ(RequestResultText(refused),
            "The total value of the table exceeds the configured limit.");
  EXPECT_DOUBLE_EQ(card.total(), 50.00);
  EXPECT_EQ(card.lines.size(), 2);
}

TEST_F(Requests, AnAreaUsedOnceADayRefusesATableClosedToday) {
  AreaOptions(AreaOption::kTablesOccupiedOnceADay);
  Mesa& table = *FindMesa(7);
  ASSERT_EQ(Order(table, {{kCoffee, 1}}), RequestResult::kOk);
  table.Clear();
  EXPECT_EQ(Order(table, {{kCoffee, 1}}), RequestResult::kUsedToday);
  EXPECT_TRUE(table.lines.empty());

  // A refused first request is no opening of the day.
  Mesa& other = *FindMesa(8);
  EXPECT_EQ(Order(other, {{999, 1}}), RequestResult::kUnknownProduct);
  EXPECT_FALSE(other.is_open());
  // The count must still be 0 here. Under this area's option, a counted opening would turn the
  // good request that follows into kUsedToday.
  EXPECT_EQ(other.state.times_opened, 0);
  EXPECT_EQ(Order(other, {{kCoffee, 1}}), RequestResult::kOk);
}

TEST_F(Requests, AClockedOutWaiterMayNotOrder) {
  EXPECT_TRUE(gtrlmemp.Insert({.code = 9, .name = "Eva", .table_group = "1:50"}));
  // Employee 9 has a row and a fitting table group but is given no session, so the refusal comes
  // from the clock and not from access. Dereferencing the unique_ptr yields a modifiable list that
  // lives until the end of the full expression, long enough for the call.
  EXPECT_EQ(FindMesa(9)->AddRequestRedirect(
                *std::make_unique<ListaDetalhe>(Request({{kCoffee, 1}})), 9, 0, 0, 0, true),
            RequestResult::kClockedOut);
  // On the self-consumption table of an owner who clocked out the table is in use.
  EXPECT_TRUE(gtrltloc.Insert(
      {.code = 3, .tables = "100:199", .mloc_autf = AreaOption::kSelfConsumptionArea}));
  BuildTableListAtStartup();
  // The base is one below the first table of the area: 100 - 1 = 99.
  EXPECT_EQ(SelfConsumptionBase(), 99);
  ListaDetalhe own = Request({{kCoffee, 1}});
  EXPECT_EQ(FindMesa(109)->AddRequest(own, kWaiter, 0, 0, 0, true), RequestResult::kTableInUse);
  EXPECT_FALSE(FindMesa(109)->is_open());
  // Numbers above or below the known results get this fallback text.
  EXPECT_EQ(RequestResultText(16), "Invalid Request");
  EXPECT_EQ(RequestResultText(-1), "Invalid Request");
  EXPECT_EQ(RequestResultHandheldText(13), "   Emplyoee is     clocked-out");
}

TEST_F(Requests, AnEntryTableHandsTheRequestToAFreeTable) {
  EXPECT_TRUE(gtrltloc.Insert(
      {.code = 2,
       .tables = "60:63",
       .mloc_autf = {AreaOption::kAllocateTablesDynamically, AreaOption::kCircularAllocation},
       .price_type = 1}));
  // The group has to cover 60 to 63, since the free table is chosen among those the waiter may
  // use.
  EXPECT_TRUE(gtrlmemp.InsertOrUpdate({.code = kWaiter, .name = "Ana", .table_group = "1:99"}));
  BuildTableListAtStartup();
  FindMesa(61)->state.times_opened = 2;
  Mesa& entry = *FindMesa(60);

  ASSERT_EQ(Order(entry, {{kCoffee, 1}}), RequestResult::kOk);
  EXPECT_FALSE(entry.is_open());
  EXPECT_TRUE(FindMesa(62)->is_open());  // Opened fewer times today than 61.
  EXPECT_EQ(FindMesa(62)->lock_count, 0);
  EXPECT_THAT(Quantities(*FindMesa(62)), ElementsAre(std::pair(kCoffee, 1.0)));

  // A refused trial registers nothing and releases the table unchanged.
  Settle();
  EXPECT_EQ(Order(entry, {{999, 1}}), RequestResult::kUnknownProduct);
  Settle();
  EXPECT_FALSE(FindMesa(63)->is_open());
  EXPECT_EQ(FindMesa(63)->lock_count, 0);
  EXPECT_EQ(FindMesa(63)->LockStatus(), -1);

  // With 62 taken, these requests use up 61 and 63, and the third finds no closed table. It goes
  // to 63, which therefore ends with two coffee lines.
  for (int request = 0; request < 3; ++request) {
    ASSERT_EQ(Order(entry, {{kCoffee, 1}}), RequestResult::kOk);
    Settle();
  }
  // Every table is open now: the last one the waiter may use takes it.
  EXPECT_THAT(Quantities(*FindMesa(63)),
              ElementsAre(std::pair(kCoffee, 1.0), std::pair(kCoffee, 1.0)));
}

TEST_F(Requests, CancellingTakesFromTheLinesOrChangesNothing) {
  Mesa& table = *FindMesa(10);
  ListaDetalhe request = Request({{kCoffee, 2}});
  request.flags.Set(ListFlag::kNoComputedLines);
  // Without grouping, the two equal orders stay two lines of 2. A cancellation of 3 then has to
  // reach across lines, using up one and leaving 1 on the other.
  EXPECT_TRUE(gtrltloc.InsertOrUpdate({.code = kArea,
                                       .tables = "1:50",
                                       .mloc_autf = AreaOption::kDoNotGroupDetails,
                                       .price_type = 1}));
  ASSERT_EQ(table.AddRequest(request, kWaiter, 0, 0, 0, true), RequestResult::kOk);
  ListaDetalhe again = Request({{kCoffee, 2}});
  ASSERT_EQ(table.AddRequest(again, kWaiter, 0, 0, 0, true), RequestResult::kOk);

  // 5 is more than the 4 on the table, and nothing is taken in part. A result other than 0 means
  // the cancellation was refused.
  EXPECT_NE(table.CancelLines(Request({{kCoffee, 5}}), kWaiter, 0, false, 0, ""), 0);
  EXPECT_EQ(table.lines.size(), 2);
  EXPECT_THAT(table.cancellations.lines, IsEmpty());

  EXPECT_EQ(table.CancelLines(Request({{kCoffee, 3}}), kWaiter, 0, true, 0, "spilt"), 0);
  EXPECT_THAT(Quantities(table), ElementsAre(std::pair(kCoffee, 1.0)));
  // The cancellation is recorded as a pair: a line of kind kNone, then one that carries the waste
  // kind and points back to the first through relation_seq_number.
  ASSERT_EQ(table.cancellations.size(), 2);
  EXPECT_EQ(KindOfOperation(table.cancellations.lines[0].operation), LineKind::kNone);
  EXPECT_EQ(KindOfOperation(table.cancellations.lines[1].operation),
            LineKind::kCancellationWithWaste);
  EXPECT_EQ(table.cancellations.lines[1].relation_seq_number,
            table.cancellations.lines[0].seq_number);
  EXPECT_EQ(table.cancellations.lines[0].seq_number, 2);  // After the table's one line.
  EXPECT_DOUBLE_EQ(table.total(), 1.50);
}

// Adds nothing to Requests; the separate type gives these tests a suite name of their own with the
// same setup.
class AutomaticLines : public Requests {};

TEST_F(AutomaticLines, AnOpeningRuleAddsItsProductPerPerson) {
  EXPECT_TRUE(gtrltaut.Insert(
      {.code = kArea, .product_code = kWine, .qnt = 0, .price = 0, .flag = 1, .factor = 0.5}));
  Mesa& table = *FindMesa(11);
  ASSERT_EQ(Order(table, {{kCoffee, 1}}, 3), RequestResult::kOk);
  // The factor counts per person: 0.5 x 3 = 1.5, which is brought up to 2 whole units. The
  // automatic line follows the ordered one.
  EXPECT_THAT(Quantities(table), ElementsAre(std::pair(kCoffee, 1.0), std::pair(kWine, 2.0)));
  ASSERT_EQ(Order(table, {{kCoffee, 1}}), RequestResult::kOk);
  EXPECT_DOUBLE_EQ(table.lines.QuantityOfProduct(kWine), 2.0);  // Only on the opening.
}

TEST_F(AutomaticLines, ARedirectedRequestTakesItsRulesOnce) {
  EXPECT_TRUE(gtrltloc.Insert({.code = 2,
                               .tables = "60:61",
                               .mloc_autf = AreaOption::kAllocateTablesDynamically,
                               .price_type = 1}));
  EXPECT_TRUE(gtrlmemp.InsertOrUpdate({.code = kWaiter, .name = "Ana", .table_group = "1:99"}));
  BuildTableListAtStartup();
  Product(300, 5.00);
  Product(301, 0.00);
  // The rule of an ordered product has that product's code plus 1000, so 1300 belongs to 300.
  // table_id names the table that supplies the 301, which is why 40 is stocked with 3 of them
  // first.
  EXPECT_TRUE(gtrltaut.Insert({.code = 1300, .product_code = 301, .qnt = 1, .table_id = 40}));
  EXPECT_TRUE(gtrltaut.Insert({.code = 2, .product_code = kCoffee, .qnt = 1}));
  ASSERT_EQ(Order(*FindMesa(40), {{301, 3}}), RequestResult::kOk);
  Settle();

  ASSERT_EQ(Order(*FindMesa(60), {{300, 1}}), RequestResult::kOk);
  Settle();
  // Running the rules on both the entry table and the chosen one would give two coffees and take 2
  // from table 40. One run leaves 3 - 1 = 2 there. The ordered 300 gets no line, as 301 takes its
  // place.
  EXPECT_THAT(Quantities(*FindMesa(61)), ElementsAre(std::pair(301, 1.0), std::pair(kCoffee, 1.0)));
  EXPECT_THAT(Quantities(*FindMesa(40)), ElementsAre(std::pair(301, 2.0)));
}

TEST_F(AutomaticLines, AnOrderedProductBringsItsRuleInItsPlace) {
  Product(200, 1.00);
  Product(201, 0.80);
  EXPECT_TRUE(gtrltaut.Insert({.code = 1200, .product_code = 201, .qnt = 1}));
  Mesa& table = *FindMesa(12);
  // The rule's quantity is multiplied by the ordered one: 3 x 1 = 3 of product 201.
  ASSERT_EQ(Order(table, {{200, 3}}), RequestResult::kOk);
  EXPECT_THAT(Quantities(table), ElementsAre(std::pair(201, 3.0)));

  // Here the ordered product exists but its rule names one that does not. This has a result of its
  // own, distinct from kUnknownProduct, and nothing of the request is registered.
  EXPECT_TRUE(gtrltaut.Insert({.code = 1202, .product_code = 999, .qnt = 1}));
  Product(202, 1.00);
  EXPECT_EQ(Order(table, {{202, 1}}), RequestResult::kUnknownAutomaticProduct);
  EXPECT_THAT(Quantities(table), ElementsAre(std::pair(201, 3.0)));
}

TEST_F(AutomaticLines, ASourceTableGivesUpOnlyWhatAnAcceptedRequestTakes) {
  Product(300, 5.00);
  Product(301, 0.00);
  EXPECT_TRUE(gtrltaut.Insert({.code = 1300, .product_code = 301, .qnt = 1, .table_id = 40}));
  Mesa& bottle = *FindMesa(40);
  ASSERT_EQ(Order(bottle, {{301, 2}}), RequestResult::kOk);
  Mesa& table = *FindMesa(13);

  // The request fails on its own lines: the bottle keeps what it holds.
  EXPECT_EQ(Order(table, {{300, 1}, {999, 1}}), RequestResult::kUnknownProduct);
  Settle();
  EXPECT_THAT(Quantities(bottle), ElementsAre(std::pair(301, 2.0)));
  EXPECT_EQ(bottle.LockStatus(), -1);

  // 3 are needed and 2 are there. The source does not hand over what it has: the request is
  // refused whole and the ordering table is not opened.
  EXPECT_EQ(Order(table, {{300, 3}}), RequestResult::kSourceTableEmpty);
  EXPECT_THAT(Quantities(bottle), ElementsAre(std::pair(301, 2.0)));
  EXPECT_FALSE(table.is_open());
  Settle();

  ASSERT_EQ(Order(table, {{300, 1}}), RequestResult::kOk);
  Settle();
  EXPECT_THAT(Quantities(bottle), ElementsAre(std::pair(301, 1.0)));
  EXPECT_EQ(bottle.LockStatus(), -1);
  EXPECT_EQ(table.lines.lines[0].state, LineState::kRegistered);
}

TEST_F(AutomaticLines, TheDaysProductsGoOnOpenTablesOnceADay) {
  // The rule for the day's products sits at the area code plus 300. The second of the two calls
  // below must find the day already served, or the wine would be added twice.
  EXPECT_TRUE(gtrltaut.Insert({.code = kArea + 300, .product_code = kWine, .qnt = 1}));
  Mesa& open = *FindMesa(14);
  ASSERT_EQ(Order(open, {{kCoffee, 1}}), RequestResult::kOk);
  AddDailyProductsToOpenTables();
  AddDailyProductsToOpenTables();
  EXPECT_THAT(Quantities(open), ElementsAre(std::pair(kCoffee, 1.0), std::pair(kWine, 1.0)));
  EXPECT_FALSE(FindMesa(15)->is_open());
  EXPECT_EQ(open.lock_count, 0);
}

class TableRules : public Requests {};

TEST_F(TableRules, PortugueseSalesBelowTheLimitAreSimplifiedInvoices) {
  CountryMask = CountryFeaturesOf("PT");
  ASSERT_EQ(SetLogicDate(DateToDayNumber({2026, 3, 14})), SetLogicDateResult::kSet);
  const struct {
    int type;
    double total;
    const char* name;
    int expected;
  } cases[] = {
      {3, 99.99, "", 13}, {3, 100.01, "", 11}, {1, 100.00, " ", 13},
      {3, 20, "Ana", 11}, {12, 5, "", 2},      {4, 5, "", 4},
  };
  for (const auto& each : cases) {
    // The rule writes the new type into its first argument, so it works on a copy and the case
    // stays as listed.
    int type = each.type;
    ApplySimplifiedInvoiceRule(type, each.total, each.name, "");
    EXPECT_EQ(type, each.expected) << each.total << " " << each.name;
  }
  // A configured limit is capped: 5000 yields 1000.
  ProgramSettings.SetDouble("SimpleInvoiceLimit", 5000);
  EXPECT_EQ(SimplifiedInvoiceLimit(), 1000);
  EXPECT_EQ(DocTypeForSale(SimplifiedInvoiceRuleActive()), 11);
  CountryMask = {};
  EXPECT_FALSE(SimplifiedInvoiceRuleActive());
}

TEST_F(TableRules, TablesAreNamedByTheirRowOrTheirAreasPattern) {
  // A negative local makes the row a pattern for the whole area. The placeholder becomes the table
  // number less the offset: 12 - 10 = 2, and for table 10 the resulting 0 is left blank.
  EXPECT_TRUE(gtrltali.Insert({.local = -kArea, .offset = 10, .nome = "Table \\nm"}));
  EXPECT_TRUE(gtrltali.Insert({.local = 30, .nome = "Terrace"}));
  EXPECT_EQ(FindMesa(12)->DisplayName(), "Table 2");
  EXPECT_EQ(FindMesa(10)->DisplayName(), "Table ");
  EXPECT_EQ(FindMesa(30)->DisplayName(), "Terrace");
  FindMesa(31)->state.open = true;
  FindMesa(31)->name = "Birthday";
  // A name given to the open table wins over the pattern. Passing true skips it and falls back to
  // 31 - 10 = 21.
  EXPECT_EQ(FindMesa(31)->DisplayName(), "Birthday");
  EXPECT_EQ(FindMesa(31)->DisplayName(true), "Table 21");
}

TEST_F(TableRules, AWaitersTablesAreListedAndHandedOver) {
  EXPECT_TRUE(gtrlmemp.Insert({.code = 8, .name = "Rui", .table_group = "1:50"}));
  EXPECT_TRUE(gtrlses.Insert({.codigo = 8, .numero = 1}));
  ASSERT_EQ(Order(*FindMesa(20), {{kCoffee, 2}}), RequestResult::kOk);
  ListaDetalhe theirs = Request({{kWine, 1}});
  // The lines are marked as employee 8's, because ownership is worked out by line and not just by
  // who opened the table.
  theirs.SetEmployee(8);
  ASSERT_EQ(FindMesa(20)->AddRequestRedirect(theirs, 8, 0, 0, 0, true), RequestResult::kOk);
  EXPECT_TRUE(EmployeeHasOpenTables(8));

  // 8 owns the wine, 10.00 of 13.00, which is 76.9% and shown as 77%. The value is the whole
  // table's, not his share.
  EXPECT_THAT(ListOpenTablesOfEmployee(8),
              ElementsAre(EmployeeTable{.number = 20, .text = "20 (77%)", .value = 13.00}));

  Settle();
  // The return value is what changed hands: the two coffees of kWaiter, 2 x 1.50.
  EXPECT_DOUBLE_EQ(TransferTableOwnership(kWaiter, 8, 20), 3.00);
  EXPECT_EQ(FindMesa(20)->opening.opening_emp, 8);
  EXPECT_FALSE(EmployeeHasOpenTables(kWaiter));
  EXPECT_EQ(TransferTableOwnership(kWaiter, 8, 21), 0);  // Closed.
}

}  // namespace

namespace {

TEST_F(TableRules, OnlyASessionMarkedToOpenAtStartKeepsItsTablesOpenOverTheDayClose) {
  AreaRow area = *gtrltloc.FindByKey(kArea);
  area.mloc_aut2 = AreaOption2::kOpenTablesAtDayClose;
  ASSERT_TRUE(gtrltloc.Update(area));
  ASSERT_TRUE(SetConfigInt("AUTFOR", 1));
  ASSERT_EQ(Order(*FindMesa(20), {{kCoffee, 1}}), RequestResult::kOk);
  // An EMPAUT row of 1 means "do not open", as the cashier configuration writes for everyone.
  for (const auto& [mark, has_tables] : {std::pair{1, true}, {0, false}}) {
    ASSERT_TRUE(SetConfigInt("EMPAUT", mark, kWaiter));
    EXPECT_EQ(EmployeeHasOpenTables(kWaiter), has_tables) << "EMPAUT " << mark;
  }
}

// The disk comes first: the site's files are opened on it.
struct OnTestDisk {
  TestDisk disk;
};
// Bases are built from left to right and destroyed in reverse, so the disk also outlives the
// fixture that uses it. Swapping the two would break both ends.
class RequestsOnAFullDisk : public OnTestDisk, public Requests {};

TEST_F(RequestsOnAFullDisk, ATableThatGetsNoNumberStaysClosedAndTheRequestIsRefused) {
  disk.FailAfter(0);
  Mesa& table = *FindMesa(5);
  EXPECT_EQ(Order(table, {{kCoffee, 1}}), RequestResult::kNumberRefused);
  EXPECT_FALSE(table.is_open());
  EXPECT_EQ(table.state.times_opened, 0);
  EXPECT_TRUE(table.lines.empty());
  EXPECT_EQ(RequestResultText(RequestResult::kNumberRefused),
            "The request was not stored: the table got no number.");
  disk.Repair();
  // The failure left messages in the error queue; they are dropped so that they do not count
  // against the request that now succeeds.
  DiscardQueuedMessages();
  EXPECT_EQ(Order(table, {{kCoffee, 1}}), RequestResult::kOk);
  EXPECT_TRUE(table.is_open());
}

}  // namespace
