/*
 * Checks the moving of order lines between lists and the screens built on it: transfer,
 * cancellation, offer and selective subtotal, together with the client credit check and the client
 * picker. The plain tests move lines between Mesa objects of their own. The screen tests order on
 * a table from FindMesa, run the screen through an Operator that presses its keys, and then check
 * the table's lines and total. Settle is called after ordering and again before the results are
 * read. A last fixture puts the site on a disk that can be made to fail.
 */
#include <gmock/gmock.h>

#include "core/money.h"
#include "screen/grob.h"
#include "screen/window.h"
#include "screen/window_stack.h"
#include "service/closing/cancel_lines_screen.h"
#include "service/closing/client_credit.h"
#include "service/closing/client_picker_dialog.h"
#include "service/closing/line_transfer.h"
#include "service/closing/offer_screen.h"
#include "service/closing/transfer_table_screen.h"
#include "service/request/scale_weight.h"
#include "service/tables/table_image.h"
#include "shop/fecho_mesa.h"
#include "support/operator.h"
#include "support/table_fixture.h"
#include "support/table_grid.h"
#include "support/test_disk.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/journal.h"
#include "tabledb/open_tables.h"
#include "tabledb/shared_values.h"

namespace {

using testing::HasSubstr;

// Types "Broken glass" into the window's reason: the first word with the keys, the rest on the
// on-screen keyboard.
void TypeReason(Operator& waiter) {
  // The reason has a window of its own, so the title is checked before any typing.
  waiter.Press("Reason");
  ASSERT_EQ(waiter.Title(), "Reason") << waiter.Sees();
  waiter.Type("Broken").Press("Space");
  for (const char* letter : {"g", "l", "a", "s", "s"}) waiter.Press(letter);
  waiter.Press("OK");
}

constexpr int kExtra = 150;  // An add-on that each unit may have.
constexpr int kSauce = 151;  // Once for the whole line.

class LineMoves : public TableTest {
 protected:
  // The extra is a product of the default type and the sauce is of the add-on type; the splitting
  // tests rely on this difference.
  LineMoves() {
    BuildTableListAtStartup();
    Product(kExtra, 0.50);
    Product(kSauce, 1.00, ProductType::kAddOn);
  }

  // Gives an empty table that is separate from the one FindMesa returns, so lines can be moved or
  // a file loaded without touching the shared table.
  static Mesa Copy(int number) {
    Mesa copy;
    copy.Reset(number, kArea, true);
    return copy;
  }

  // The extra has the quantity of its line, while the sauce is always 1. When the line is split,
  // the first can be divided and the second cannot.
  static LinhaDetalhe Steak(double quantity) {
    LinhaDetalhe line = Line(kWine, quantity, 10.00);
    line.addons.push_back(Line(kExtra, quantity, 0.50));
    line.addons.push_back(Line(kSauce, 1, 1.00));
    return line;
  }

  // Four wines for four people on the first, two for two on the second; F2 moves everything.
  void OrderTwoTablesToTransfer(Mesa& first, Mesa& second) {
    // The requests set four people on the first table and two on the second, at 40.00 and 20.00.
    // As a failed ASSERT leaves only this helper, callers wrap it in ASSERT_NO_FATAL_FAILURE.
    ListaDetalhe request = Request({{kWine, 4}});
    ASSERT_EQ(first.AddRequestRedirect(request, kWaiter, 0, 0, 4, false), RequestResult::kOk);
    request = Request({{kWine, 2}});
    ASSERT_EQ(second.AddRequestRedirect(request, kWaiter, 0, 0, 2, false), RequestResult::kOk);
    Settle();
    EXPECT_TRUE(gtrlttec.Insert({.mtec_post = POSTO, .mtec_codg = key::kF2, .mtec_func = 3}));
  }

  static std::vector<std::pair<int, double>> Addons(const LinhaDetalhe& line) {
    std::vector<std::pair<int, double>> found;
    for (const LineData& addon : line.addons) found.emplace_back(addon.product_code, addon.qnt);
    return found;
  }
};

TEST_F(LineMoves, APartOfALineSplitsItsAddOnsAndTheWholeLineMovesItself) {
  Mesa source = Copy(1);
  Mesa destination = Copy(2);
  source.lines.AppendAndRecompute(Steak(2));

  // Of two units, 1.5 move and 0.5 stay. The extra is split in the same way, and the return value
  // is the quantity that was really moved.
  EXPECT_DOUBLE_EQ(MoveLineQuantity(destination, 0, source.lines, 1.5), 1.5);
  ASSERT_EQ(source.lines.size(), 1);
  ASSERT_EQ(destination.lines.size(), 1);
  EXPECT_DOUBLE_EQ(source.lines.lines[0].qnt, 0.5);
  EXPECT_THAT(Addons(source.lines.lines[0]), testing::ElementsAre(testing::Pair(kExtra, 0.5)));
  EXPECT_DOUBLE_EQ(destination.lines.lines[0].qnt, 1.5);
  // The sauce goes whole with the first piece.
  EXPECT_THAT(Addons(destination.lines.lines[0]),
              testing::ElementsAre(testing::Pair(kExtra, 1.5), testing::Pair(kSauce, 1.0)));

  // Asking for 2 when only 0.5 is left moves 0.5 and removes the emptied line.
  EXPECT_DOUBLE_EQ(MoveLineQuantity(destination, 0, source.lines, 2), 0.5);
  EXPECT_TRUE(source.lines.empty());
  // The rest keeps no sauce, so it stays a line of its own.
  EXPECT_THAT(Quantities(destination),
              testing::ElementsAre(testing::Pair(kWine, 1.5), testing::Pair(kWine, 0.5)));
}

TEST_F(LineMoves, NothingIsMovedForNoQuantityOrFromAnEmptyList) {
  Mesa left = Copy(1);
  Mesa right = Copy(2);
  left.lines.AppendAndRecompute(Line(kCoffee, 3, 1.50));
  TransferSelections selections;
  // Zero, a negative number and a quantity as small as 1e-9 all count as nothing, for one line as
  // for all of them, and with or without the repeat flag.
  for (const double typed : {0.0, -1.0, 1e-9}) {
    EXPECT_FALSE(
        Mesa::TransferLines(TransferKind::kSelectedToRight, selections, left, right, typed, false));
    EXPECT_FALSE(
        Mesa::TransferLines(TransferKind::kAllToRight, selections, left, right, typed, true));
  }
  EXPECT_THAT(Quantities(left), testing::ElementsAre(testing::Pair(kCoffee, 3.0)));
  EXPECT_TRUE(right.lines.empty());
  EXPECT_FALSE(
      Mesa::TransferLines(TransferKind::kSelectedToLeft, selections, left, right, 1, false));

  // With the repeat flag the quantity moves again and again until the left is empty.
  EXPECT_TRUE(Mesa::TransferLines(TransferKind::kAllToRight, selections, left, right, 1, true));
  EXPECT_TRUE(left.lines.empty());
  EXPECT_DOUBLE_EQ(right.lines.TotalValue(), 4.50);
  // Asking more than the line holds moves what there is, and says so.
  EXPECT_FALSE(
      Mesa::TransferLines(TransferKind::kSelectedToLeft, selections, left, right, 5, false));
  EXPECT_DOUBLE_EQ(left.lines.TotalValue(), 4.50);
}

TEST_F(LineMoves, TheSelectedLineMovesAndEachListKeepsItsPlaceOrItsLastRow) {
  Mesa left = Copy(1);
  Mesa right = Copy(2);
  left.lines.AppendAndRecompute(Line(kCoffee, 1, 1.50));
  left.lines.AppendAndRecompute(Line(kWine, 2, 4.00));
  // Selects the second line, the wine. TransferLines updates these selections as it goes, so the
  // same object is passed on from move to move.
  TransferSelections selections{.left = {.row = LineRow{1, 0}, .place = 1}};
  EXPECT_TRUE(
      Mesa::TransferLines(TransferKind::kSelectedToRight, selections, left, right, 1, false));
  EXPECT_TRUE(selections.moved);
  EXPECT_THAT(Quantities(left),
              testing::ElementsAre(testing::Pair(kCoffee, 1.0), testing::Pair(kWine, 1.0)));
  // One of the two wines is still there, so the selection keeps its place.
  EXPECT_EQ(selections.left.place, 1);
  // The list that had no row selects its first.
  EXPECT_EQ(selections.right.place, 0);
  EXPECT_EQ(selections.right.row, (LineRow{0, 0}));

  EXPECT_TRUE(
      Mesa::TransferLines(TransferKind::kSelectedToRight, selections, left, right, 1, false));
  EXPECT_THAT(Quantities(left), testing::ElementsAre(testing::Pair(kCoffee, 1.0)));
  // The last wine has left and place 1 no longer exists, so the selection falls back to the last
  // row, the coffee at place 0.
  EXPECT_EQ(selections.left.place, 0);
  EXPECT_EQ(selections.left.row, (LineRow{0, 0}));
  EXPECT_THAT(Quantities(right), testing::ElementsAre(testing::Pair(kWine, 2.0)));

  // Without the repeat flag all lines go over whole: both wines move although the quantity given
  // is 1.
  EXPECT_TRUE(Mesa::TransferLines(TransferKind::kAllToLeft, selections, left, right, 1, false));
  EXPECT_TRUE(right.lines.empty());
  // An empty list has no selection, which is shown by place -1 together with no row.
  EXPECT_EQ(selections.right.place, -1);
  EXPECT_EQ(selections.right.row, std::nullopt);
}

// The people of both tables are added up and shared out again by value, so their sum stays the
// same. Six people over 30.00 and 30.00 give three each, and three over 5.00 and 10.00 give one
// and two. When neither table has any value, all of them go to the second.
TEST(PeopleShare, PeopleFollowTheValues) {
  const struct {
    int first_people;
    double first_value;
    int second_people;
    double second_value;
    PeopleShare share;
  } cases[] = {
      {4, 30.00, 2, 30.00, {3, 3}},  // 40.00 and 20.00 after 10.00 moved.
      {4, 40.00, 0, 0.00, {4, 0}},  {0, 10.00, 0, 5.00, {0, 0}},
      {3, 0.00, 1, 0.00, {0, 4}},   {1, 5.00, 2, 10.00, {1, 2}},
  };
  for (const auto& c : cases) {
    const PeopleShare share =
        SharePeopleByValue(c.first_people, c.first_value, c.second_people, c.second_value);
    EXPECT_EQ(share.first, c.share.first) << c.first_value;
    EXPECT_EQ(share.second, c.share.second) << c.first_value;
  }
}

TEST_F(LineMoves, AnOfferOfAQuarterOfOneLineTakesItsShareOffTheTable) {
  Product(103, 10.00);
  Mesa& table = *FindMesa(5);
  ListaDetalhe request = Request({{kWine, 1}, {103, 1}});
  ASSERT_EQ(table.AddRequestRedirect(request, kWaiter, 0, 0, 0, false), RequestResult::kOk);
  Settle();
  ASSERT_DOUBLE_EQ(table.total(), 20.00);
  // The percentage is set before the screen opens. At 25, the offer on a wine of 10.00 is 2.50,
  // and the table drops from 20.00 to 17.50.
  SetSharedDouble("Oferta7", 25, Broadcast::kNo);
  EXPECT_TRUE(gtrlttec.Insert({.mtec_post = POSTO, .mtec_codg = key::kF2, .mtec_func = 3}));

  Operator waiter([&] { OfferScreen(table, kWaiter); });
  EXPECT_EQ(waiter.Title(), "Offer");
  // A row is found by its shown text: quantity, P with the product code, a tab and the value.
  waiter.Choose("1 P102\t" + FormatMoney(10.00)).PressKey(key::kF2);
  EXPECT_THAT(waiter.Find("Offer Value")->ShownText(), HasSubstr(FormatShownMoney(2.50)));
  waiter.Press("OK");
  ASSERT_TRUE(waiter.Finished());
  Settle();
  EXPECT_DOUBLE_EQ(table.total(), 17.50);
  // Making the offer must leave the shared percentage as it was.
  EXPECT_DOUBLE_EQ(GetSharedDouble("Oferta7"), 25);
}

// An amount is turned into a percentage of the value, 2.50 of 10.00 being 25. No value comes back
// when the amount is out of range or when there is nothing to offer from, so 0 of 0 is never
// divided.
TEST(OfferPercentage, AnAmountAboveTheOfferedValueOrBelowNothingIsIgnored) {
  EXPECT_EQ(OfferPercentageOf(2.50, 10.00), 25);
  EXPECT_EQ(OfferPercentageOf(12.00, 10.00), std::nullopt);
  EXPECT_EQ(OfferPercentageOf(-1.00, 10.00), std::nullopt);
  EXPECT_EQ(OfferPercentageOf(0, 0), std::nullopt);
}

TEST_F(LineMoves, TheClientAccountStopsAtTheCreditLimit) {
  // What is left unpaid by the balance and the limit together.
  EXPECT_DOUBLE_EQ(CreditExceeded(-80.00, 100.00, 30.00), 10.00);
  EXPECT_DOUBLE_EQ(CreditExceeded(-80.00, 100.00, 20.00), 0);

  EXPECT_TRUE(
      gtrlmcli.Insert({.code = 3, .name = "Casa Lima", .credit_limit = 100, .balance = -80}));
  // Withholds the right to go over the limit, so the operator gets a refusal and can only confirm
  // it.
  EXPECT_TRUE(gtrlaccs.Insert({.group_code = 0, .access_id = 320, .allow = 0}));
  Mesa& table = *FindMesa(5);
  ListaDetalhe request = Request({{kWine, 3}});
  ASSERT_EQ(table.AddRequestRedirect(request, kWaiter, 0, 0, 0, false), RequestResult::kOk);
  PaymentLine line;
  // Starts as true so that the false at the end can only come from the check.
  bool accepted = true;
  Operator waiter([&] { accepted = CheckClientCredit(table, 3, kWaiter, line); });
  EXPECT_THAT(waiter.Sees(), HasSubstr("amount excedeed: " + FormatMoney(10.00)));
  EXPECT_THAT(waiter.Sees(), HasSubstr("Your access rights don't allow you to close the table."));
  waiter.PressKey(key::kEnter);
  ASSERT_TRUE(waiter.Finished());
  EXPECT_FALSE(accepted);
}

TEST_F(LineMoves, ThePickerListsEveryClientByNameUntilASearchIsTyped) {
  // The client of code 150 lies beyond the first hundred rows of the table.
  for (int code = 1; code <= 150; ++code) {
    // Names run against the codes: code 1 is "Client 199" and code 150 is "Client 50". Picking by
    // name therefore shows that the right row is returned and not just one at the same position.
    EXPECT_TRUE(gtrlmcli.Insert({.code = code, .name = "Client " + std::to_string(200 - code)}));
  }
  ClientRow chosen;
  bool picked = false;
  Operator waiter([&] { picked = ClientPickerDialog(chosen); });
  EXPECT_EQ(waiter.Title(), "Clients");
  waiter.Choose("Client 50").Press("OK");
  ASSERT_TRUE(waiter.Finished());
  EXPECT_TRUE(picked);
  EXPECT_EQ(chosen.code, 150);
}

TEST_F(LineMoves, AClientWithoutTaxNumberPaysUnderAPseudoOne) {
  EXPECT_TRUE(gtrlmcli.Insert({.code = 3, .name = "Casa Lima", .credit_limit = 500}));
  Mesa& table = *FindMesa(5);
  ListaDetalhe request = Request({{kWine, 2}});
  ASSERT_EQ(table.AddRequestRedirect(request, kWaiter, 0, 0, 0, false), RequestResult::kOk);
  PaymentLine line;
  bool accepted = false;
  Operator waiter([&] { accepted = CheckClientCredit(table, 3, kWaiter, line); });
  // The bill of 20.00 is well within the limit of 500, so the check ends without asking the
  // operator anything.
  ASSERT_TRUE(waiter.Finished());
  EXPECT_TRUE(accepted);
  EXPECT_DOUBLE_EQ(line.amount, 20.00);
  EXPECT_EQ(line.method, kClientAccountMethod);
  EXPECT_EQ(line.client, 3);
  EXPECT_EQ(line.nif, "#" + std::to_string(table.opening.process));
  EXPECT_EQ(fiscaldata.RowOrEmpty(line.nif).name, "Casa Lima");
}

}  // namespace

namespace {

TEST_F(LineMoves, TheCancelledLinesLeaveTheTableWithTheirReason) {
  Mesa& table = *FindMesa(5);
  ListaDetalhe request = Request({{kWine, 1}, {kCoffee, 2}});
  ASSERT_EQ(table.AddRequestRedirect(request, kWaiter, 0, 0, 0, false), RequestResult::kOk);
  Settle();
  EXPECT_TRUE(gtrlttec.Insert({.mtec_post = POSTO, .mtec_codg = key::kF2, .mtec_func = 3}));

  // The area asks for a reason, which the on-screen keyboard and the keys both type.
  EXPECT_TRUE(localsetting.Insert({.local_code = kArea, .conf_id = 54, .value = 1}));

  Operator waiter([&] { CancelLinesScreen(table, kWaiter); });
  EXPECT_EQ(waiter.Title(), "Cancelation");
  waiter.Choose("2 P101\t" + FormatMoney(3.00)).PressKey(key::kF2);
  // A line is already chosen, but OK stays disabled until the required reason has been typed.
  EXPECT_FALSE(waiter.Find("OK")->enabled());
  TypeReason(waiter);
  EXPECT_THAT(waiter.Find("Reason")->ShownText(), HasSubstr("Broken glass"));
  waiter.Press("OK");
  ASSERT_TRUE(waiter.Finished());
  Settle();
  // One press of F2 takes one coffee off the line of two, so the table falls from 13.00 to 11.50.
  EXPECT_THAT(Quantities(table),
              testing::ElementsAre(testing::Pair(kWine, 1.0), testing::Pair(kCoffee, 1.0)));
  EXPECT_DOUBLE_EQ(table.total(), 11.50);
  EXPECT_EQ(table.cancellations.size(), 2);
}

TEST_F(LineMoves, AWeighedLineIsCancelledByTheScaleLessItsContainer) {
  ProductRow fish = Product(104, 20.00);
  // This is the weight of the container, which is taken off the reading: 0.600 - 0.100 = 0.500 is
  // cancelled, leaving 1.5 of the 2 at 20.00, or 30.00.
  fish.net_weight = 0.100;
  Save(fish);
  Mesa& table = *FindMesa(5);
  ListaDetalhe request = Request({{104, 2}});
  ASSERT_EQ(table.AddRequestRedirect(request, kWaiter, 0, 0, 0, false), RequestResult::kOk);
  Settle();
  EXPECT_TRUE(gtrlttec.Insert({.mtec_post = POSTO, .mtec_codg = key::kF2, .mtec_func = 3}));
  // The driver count and the scale's state are global, so they are set before the screen opens and
  // put back afterwards, or later tests would find a scale.
  ++ScaleDriverCount;
  ScaleState().weight = 0.600;
  ScaleState().weight_present = true;

  Operator waiter([&] { CancelLinesScreen(table, kWaiter); });
  waiter.Press("Weight");
  // The quantity field still shows the full reading. The container can only be taken off once a
  // line, and with it a product, is chosen.
  EXPECT_THAT(waiter.Find("Qty")->ShownText(), HasSubstr("0.6"));
  waiter.Choose("2 P104\t" + FormatMoney(40.00)).PressKey(key::kF2).Press("OK");
  ASSERT_TRUE(waiter.Finished());
  Settle();
  --ScaleDriverCount;
  ScaleState() = {};
  EXPECT_THAT(Quantities(table), testing::ElementsAre(testing::Pair(104, 1.5)));
  EXPECT_DOUBLE_EQ(table.total(), 30.00);
}

}  // namespace

namespace {

TEST_F(LineMoves, ATransferMovesValueAndThePeopleFollowIt) {
  Mesa& first = *FindMesa(5);
  Mesa& second = *FindMesa(6);
  ASSERT_NO_FATAL_FAILURE(OrderTwoTablesToTransfer(first, second));

  Operator waiter([&] { TransferTableScreen(first, gtrlmemp.RowOrEmpty(kWaiter)); });
  // The destination is chosen first; the transfer screen opens only after that.
  PressTable(waiter, 6);
  EXPECT_EQ(waiter.Title(), "Transfer");
  TypeReason(waiter);
  EXPECT_THAT(waiter.Find("Reason")->ShownText(), HasSubstr("Broken glass"));
  waiter.PressKey(key::kF2).Press("OK");
  ASSERT_TRUE(waiter.Finished());
  Settle();
  // One wine of 10.00 has moved, so 40.00 and 20.00 become 30.00 each. The six people are shared
  // again by value, three to each table.
  EXPECT_DOUBLE_EQ(first.total(), 30.00);
  EXPECT_DOUBLE_EQ(second.total(), 30.00);
  EXPECT_EQ(first.opening.persons, 3);
  EXPECT_EQ(second.opening.persons, 3);
}

}  // namespace

namespace {

// Before the site: every file of the site, the journal too, is on it.
struct OnTestDisk {
  TestDisk disk;
};

// The order of the bases matters: the disk is built before the site of LineMoves and destroyed
// after it, so the site's files have their disk for as long as they are in use.
class LineMovesOnAFailingDisk : public OnTestDisk, public LineMoves {
 protected:
  // Saves the open tables and checkpoints the journal while the disk still works, so that setup
  // leaves no pending writes to fail later in place of the transfer's.
  LineMovesOnAFailingDisk() {
    for (tabela* table : OpenTableList()) static_cast<void>(table->Save());
    EXPECT_TRUE(CheckpointJournal());
  }

  // Loads the table's file into a separate Mesa, so the total comes from what is stored and not
  // from memory.
  static double StoredTotal(int number) {
    Mesa stored = Copy(number);
    stored.LoadTempFile();
    return stored.total();
  }
};

TEST_F(LineMovesOnAFailingDisk, ATransferThatCannotBeStoredLeavesBothTablesAsTheyWere) {
  Mesa& first = *FindMesa(5);
  Mesa& second = *FindMesa(6);
  ASSERT_NO_FATAL_FAILURE(OrderTwoTablesToTransfer(first, second));

  Operator waiter([&] { TransferTableScreen(first, gtrlmemp.RowOrEmpty(kWaiter)); });
  PressTable(waiter, 6);
  // The disk is made to fail only now, when both orders are stored and the destination is chosen,
  // so the failure hits the transfer itself.
  disk.FailAfter(0);
  waiter.PressKey(key::kF2).Press("OK");
  EXPECT_TRUE(waiter.Shows("The transfer was not stored: both tables are as they were."));
  waiter.Press("OK");
  ASSERT_TRUE(waiter.Finished());
  Settle();
  EXPECT_DOUBLE_EQ(first.total(), 40.00);
  EXPECT_DOUBLE_EQ(second.total(), 20.00);
  // A failed transfer must also release its locks, or neither table could be used again.
  EXPECT_EQ(first.lock_count + second.lock_count, 0);
  // The disk works again before the files are read, so a wrong total would mean wrong contents and
  // not a failed read.
  disk.Repair();
  EXPECT_DOUBLE_EQ(StoredTotal(5), 40.00);
  EXPECT_DOUBLE_EQ(StoredTotal(6), 20.00);
}

TEST_F(LineMoves, ASelectiveSubtotalMarksItsLinesAndPutsThemFirst) {
  Mesa& table = *FindMesa(5);
  ListaDetalhe request = Request({{kWine, 1}, {kCoffee, 2}});
  ASSERT_EQ(table.AddRequestRedirect(request, kWaiter, 0, 0, 0, false), RequestResult::kOk);
  Settle();
  EXPECT_TRUE(gtrlttec.Insert({.mtec_post = POSTO, .mtec_codg = key::kF2, .mtec_func = 3}));

  Operator waiter([&] { SelectiveSubtotalScreen(table, kWaiter); });
  waiter.Choose("2 P101\t" + FormatMoney(3.00)).PressKey(key::kF2).Press("OK");
  ASSERT_TRUE(waiter.Finished());
  Settle();
  // One of the two coffees was chosen, so its line is split: the marked coffee comes first, and
  // the wine and the other coffee follow unmarked. Marking changes no value, so the total stays at
  // 10.00 + 3.00.
  ASSERT_EQ(table.lines.size(), 3);
  EXPECT_EQ(table.lines.lines[0].product_code, kCoffee);
  EXPECT_EQ(table.lines.lines[0].hidden, 1);
  EXPECT_EQ(table.lines.lines[1].hidden, 0);
  EXPECT_DOUBLE_EQ(table.total(), 13.00);
}

}  // namespace
