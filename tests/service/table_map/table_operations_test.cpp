/*
 * Checks the decisions made around a request at a table, from prices and people counts to who may
 * use which table and what the customer sees. Each test writes the dictionary rows that a rule
 * reads and then calls the operation, with an Operator playing the user where a window opens.
 * Several tests change one row and repeat the call, so that a different result can be put down to
 * that row. The constructor has already laid out area 1, so tables 1 to 10 can be looked up at
 * once.
 */
#include <gmock/gmock.h>

#include "screen/card_read.h"
#include "service/customer_display.h"
#include "service/product_price_dialog.h"
#include "service/table_choice_screen.h"
#include "service/tables/request_employee.h"
#include "table_site.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"

namespace {

class TableOperations : public TableSite {
 protected:
  TableOperations() {
    Area(1, "1:10");
    // Tax code 2 means 23 %; the product in the price test refers to it through its table_tax.
    EXPECT_TRUE(gtrltprm.Insert({.param_type = "TIVA", .code = "2", .param_value = 23}));
  }
};

TEST_F(TableOperations, ThePriceQuestionAddsTheTaxWhereAreaPricesExcludeIt) {
  const ProductRow fish{.code = 10, .table_tax = 2};
  double price = 0;
  {
    Operator waiter([&] { price = AskProductPrice(4.5, 1, fish); });
    waiter.Type("10").PressKey(key::kEnter);
    EXPECT_TRUE(waiter.Finished());
  }
  EXPECT_DOUBLE_EQ(price, 10);

  EXPECT_TRUE(
      gtrltloc.Update({.code = 1, .tables = "1:10", .mloc_autf = AreaOption::kVatNotIncluded}));
  {
    Operator waiter([&] { price = AskProductPrice(4.5, 1, fish); });
    EXPECT_THAT(waiter.Sees(), testing::HasSubstr("0"));
    waiter.Type("10").PressKey(key::kEnter);
  }
  // The area's prices now exclude tax, so the typed 10 becomes 10 x 1.23 = 12.30.
  EXPECT_NEAR(price, 12.3, 1e-9);

  Operator waiter([&] { price = AskProductPrice(4.5, 1, fish); });
  waiter.PressKey(key::kEscape);
  EXPECT_TRUE(waiter.Finished());
  // -1 marks a question that was abandoned, which keeps it apart from a price of 0.
  EXPECT_EQ(price, -1);
}

TEST_F(TableOperations, ThePeopleCountMattersOnlyWhereProductsAreAddedPerPerson) {
  EXPECT_TRUE(gtrlmart.Insert({.code = 50, .order_code = 50, .short_name = "Cover"}));
  EXPECT_TRUE(gtrlmart.Insert({.code = 51, .order_code = 51, .short_name = "Bread"}));
  ListaDetalhe plain;
  plain.lines.push_back(LinhaDetalhe::CreateForProduct(51, 1, 1, kWaiter));
  EXPECT_FALSE(Mesa::NeedsPeopleCount(nullptr, plain));
  // The area's opening rule adds nothing per person.
  EXPECT_TRUE(gtrltaut.Insert({.code = 1, .product_code = 50, .qnt = 2, .factor = 0}));
  EXPECT_FALSE(Mesa::NeedsPeopleCount(FindMesa(3), plain));
  // Factor 1 makes the opening product depend on the people, and table 3 is still closed, so its
  // opening has yet to ask for them.
  EXPECT_TRUE(gtrltaut.Update({.code = 1, .product_code = 50, .qnt = 2, .factor = 1}));
  EXPECT_TRUE(Mesa::NeedsPeopleCount(FindMesa(3), plain));
  // An open table with people has its count already.
  EXPECT_FALSE(Mesa::NeedsPeopleCount(&Open(4, kWaiter, 5, 2), plain));
  // A product of the request adds its own per person, also as an add-on.
  ListaDetalhe with_addon;
  with_addon.lines.push_back(LinhaDetalhe::CreateForProduct(50, 1, 1, kWaiter));
  with_addon.lines[0].addons.push_back(LinhaDetalhe::CreateForProduct(51, 1, 0, kWaiter));
  // The rule belongs to product 51, since its code is 1000 + 51, while an area's rule carries the
  // area's own code. Product 51 is only an add-on in the request.
  EXPECT_TRUE(gtrltaut.Insert({.code = 1051, .product_code = 50, .factor = 1}));
  // Table 5 is open with 0 people, so unlike table 4 it has no count to work with.
  EXPECT_TRUE(Mesa::NeedsPeopleCount(&Open(5, kWaiter, 5, 0), with_addon));
}

TEST_F(TableOperations, AMinimumChargeComesFromTheCardSeriesElseTheAreasConsumptionProducts) {
  EXPECT_TRUE(gtrlmart.Insert({.code = 60,
                               .short_name = "Minimum",
                               .price1 = 15,
                               .product_type = ProductType::kConsumption}));
  EXPECT_TRUE(gtrlmart.Insert({.code = 61, .short_name = "Cover", .price1 = 2}));
  EXPECT_TRUE(gtrltaut.Insert({.code = 1, .product_code = 60}));
  EXPECT_TRUE(gtrltaut.Insert({.code = 1, .product_code = 61}));
  // Only the product of the consumption type counts: the cover's 2 is not added to the 15.
  EXPECT_DOUBLE_EQ(FindMesa(3)->MinimumChargeValue(), 15);
  // The series runs from 1 to 5: table 3 falls inside and takes its 25, table 7 falls outside and
  // keeps the area's 15.
  EXPECT_TRUE(cardseries.Insert({.id = 1, .start = 1, .end = 5, .minvalue = 25}));
  EXPECT_DOUBLE_EQ(FindMesa(3)->MinimumChargeValue(), 25);
  EXPECT_DOUBLE_EQ(FindMesa(7)->MinimumChargeValue(), 15);
}

TEST_F(TableOperations, AnEmployeeWhoMayNotUseTheTableKeepsThePreviousOne) {
  // Table 3 now belongs to kWaiter, so kOtherWaiter needs the option that the next line denies.
  Open(3, kWaiter);
  Deny(AccessOption::kOtherEmployeesTables);
  EmployeeRow taken;
  int code = 0;
  // The refusal shows a message and the call returns once it is dismissed, so it has to run under
  // an Operator.
  Operator waiter(
      [&] { EXPECT_FALSE(SwitchRequestEmployee(&taken, &code, kOtherWaiter, *FindMesa(3))); });
  EXPECT_THAT(waiter.Sees(), testing::HasSubstr("Cannot access this table."));
  waiter.PressKey(key::kEnter);
  EXPECT_TRUE(waiter.Finished());
  EXPECT_EQ(CurrentEmployee(), kWaiter);
  // A refusal leaves both the current employee and the caller's code as they were.
  EXPECT_EQ(code, 0);

  // Table 4 is closed and belongs to nobody, so the switch succeeds without a window.
  EXPECT_TRUE(SwitchRequestEmployee(&taken, &code, kOtherWaiter, *FindMesa(4)));
  EXPECT_EQ(CurrentEmployee(), kOtherWaiter);
  EXPECT_EQ(code, kOtherWaiter);
  EXPECT_EQ(taken.name, "Rui");
  EXPECT_TRUE(EmployeeIdentityConfirmed);
}

TEST_F(TableOperations, SelfConsumptionTablesOfOthersNeedTheirOptionAndAClockIn) {
  SetSelfConsumptionBase(9000);
  Area(9, "9001:9002", AreaOption::kSelfConsumptionArea);
  Deny(AccessOption::kOthersSelfRequests);
  // With the option denied no list is offered, and the employee gets the base plus their own code:
  // 9000 + 1 = 9001.
  EXPECT_EQ(ChooseSelfConsumptionTable(gtrlmemp.RowOrEmpty(kWaiter)), 9001);
  // TableSite adds no employee 3, so the row is empty and the answer is 0, no table.
  EXPECT_EQ(ChooseSelfConsumptionTable(gtrlmemp.RowOrEmpty(3)), 0);

  EXPECT_TRUE(gtrlaccs.Update({.group_code = kLevel,
                               .access_id = static_cast<int>(AccessOption::kOthersSelfRequests),
                               .allow = 1}));
  // Starts at -1 because 0 is a real answer, that no table was chosen.
  int chosen = -1;
  Operator waiter([&] { chosen = ChooseSelfConsumptionTable(gtrlmemp.RowOrEmpty(kWaiter)); });
  EXPECT_EQ(waiter.Title(), "Employee Self-Requests");
  waiter.Choose("Rui").Press("OK");
  EXPECT_TRUE(waiter.Finished());
  EXPECT_EQ(chosen, 9002);
}

TEST_F(TableOperations, TheCustomerDisplayShowsTheTablesLinesAndTheOpenTablesTotal) {
  EXPECT_TRUE(gtrlmart.Insert({.code = 70, .order_code = 70, .short_name = "Coffee"}));
  Mesa& open = Open(3, kWaiter, 4.00);
  open.lines.lines.push_back(LinhaDetalhe::CreateForProduct(70, 2, 2.00, kWaiter));
  Mesa& closed = *FindMesa(4);
  closed.opening.total = 9;  // Shown after its close; a closed table counts nothing.
  closed.lines.lines.push_back(LinhaDetalhe::CreateForProduct(70, 1, 2.00, kWaiter));
  ListaDetalhe extra;
  extra.AppendAndRecompute(LinhaDetalhe::CreateForProduct(70, 1, 1.50, kWaiter));
  const Mesa* tables[] = {&open, &closed};
  ShowTablesOnCustomerDisplay(tables, &extra, true, false);
  EXPECT_EQ(CustomerDisplay().items.size(), 3u);
  // The open table adds its opening.total of 4.00 and the extra request its 1.50; the closed
  // table's 9 stays out, though its line is shown.
  EXPECT_DOUBLE_EQ(CustomerDisplay().total, 5.50);
  open.ShowOnCustomerDisplay(nullptr, false, true);  // The total stays.
  EXPECT_EQ(CustomerDisplay().items.size(), 1u);
  EXPECT_DOUBLE_EQ(CustomerDisplay().total, 5.50);
}

TEST_F(TableOperations, TheCardWindowTakesTheClientsTable) {
  Area(2, "100:102");
  EXPECT_TRUE(localsetting.Insert({.local_code = 2, .conf_id = 39, .value = 1}));
  // The card read below delivers this same number, which is how the client is found.
  EXPECT_TRUE(gtrlmcli.Insert({.code = 40, .card_number = 5551}));
  int chosen = -1;
  Operator waiter([&] { chosen = ChooseDestinationTableByCard(kWaiter, true, nullptr, nullptr); });
  EXPECT_EQ(waiter.Title(), "Destination table selection");
  EXPECT_THAT(waiter.Sees(), testing::HasSubstr("Swipe card"));
  waiter.Do([] { DeliverCardRead("5551", CardKind::kMagnetic); });
  EXPECT_TRUE(waiter.Finished());
  // 100 is the first table of area 2, the area that holds the setting.
  EXPECT_EQ(chosen, 100);
}

}  // namespace
