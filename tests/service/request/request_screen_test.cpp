/*
 * Drives the whole request screen as a waiter would, by touch, keys, bar codes, cards and scale,
 * and checks what reaches the table. Most tests open table 5, choose products, press "Request" and
 * compare the table's lines with what was pressed. Until "Request" the lines live on the screen
 * alone, and the screen does not close while any are left, so tests send or delete them before
 * they leave. Settings, rights and shared values are written before the screen opens. The later
 * tests cover refusals, both on entry and when a request is sent.
 */
#include "service/request_screen.h"

#include <gmock/gmock.h>

#include "core/format.h"
#include "core/log.h"
#include "core/money.h"
#include "request_fixture.h"
#include "screen/card_read.h"
#include "screen/toolbar_result.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/text_box.h"
#include "service/request/scale_weight.h"
#include "support/test_disk.h"
#include "support/waiter.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/journal.h"
#include "tabledb/open_tables.h"
#include "tabledb/shared_values.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

using RequestScreen = RequestScreenTest;

TEST_F(RequestScreen, TouchedDishesWithAnAddOnAMenuAndADrinkReachTheTable) {
  Waiter waiter(kWaiter, network.clock);
  waiter.OpenTable(5);
  EXPECT_EQ(waiter.Title(), "5 - Ana");
  waiter.Press("Dishes").Press("Steak").Press("Cod");
  // The add-on goes under the line it is chosen for.
  waiter.Press("Extras").Press("Chips");
  // Only the soup is pressed. The espresso is the single choice of the menu's second part, and the
  // test goes on to the drinks without picking it.
  waiter.Press("Menus").Press("Lunch menu").Press("Soup");
  waiter.Press("Drinks").Press("Cola");
  // The cod's line shows its own 14.00; the 2.00 of the chips is not added to it.
  EXPECT_TRUE(waiter.Shows("1 Cod\t" + FormatShownMoney(14.00)));
  waiter.Request();

  const Mesa& table = *FindMesa(5);
  ASSERT_TRUE(table.is_open());
  EXPECT_THAT(Quantities(table),
              ElementsAre(Pair(kSteak, 1), Pair(kCod, 1), Pair(kLunch, 1), Pair(kCola, 1)));
  ASSERT_EQ(table.lines.lines[1].addons.size(), 1u);
  EXPECT_EQ(table.lines.lines[1].addons[0].product_code, kChips);
  // The menu counts 10.50: its price of 10.00 and the 0.50 that the soup adds. The chips add 2.00
  // on top of the cod, and the sum is 45.20.
  const double total = 16.50 + 14.00 + 2.00 + 10.50 + 2.20;
  EXPECT_NEAR(table.total(), total, 1e-6);
  // The consumption follows the table.
  EXPECT_TRUE(waiter.Shows(FormatShownMoney(total)));
  waiter.Leave();
  EXPECT_TRUE(waiter.AtTheTables());
}

// Before the site: every file of the site, the journal too, is on it.
struct OnTestDisk {
  TestDisk disk;
};

// Base classes are built in the order they are listed and destroyed in reverse. The disk must
// therefore come first, so that it exists before the fixture writes its first file and outlives
// the last one.
class RequestScreenOnAFailingDisk : public OnTestDisk, public RequestScreenTest {
 protected:
  // Saves the tables and checkpoints the journal before the test starts, so that what the fixture
  // has set up is written before the disk begins to fail.
  RequestScreenOnAFailingDisk() {
    for (tabela* table : OpenTableList()) static_cast<void>(table->Save());
    EXPECT_TRUE(CheckpointJournal());
  }
};

TEST_F(RequestScreenOnAFailingDisk, ARequestThatIsNotStoredStaysOnTheScreenToBeSentAgain) {
  Operator waiter(Screen(5));
  waiter.Press("Dishes").Press("Steak").Press("Request");
  waiter.Press("Cod");
  // The disk fails only from here, when the steak is already stored and the cod is still on the
  // screen. The failure thus meets the second request alone.
  disk.FailAfter(0);
  waiter.Press("Request");
  EXPECT_TRUE(waiter.Shows("The request was not stored: the table is as it was. Send it again."));
  waiter.Press("OK");
  // Table and screen must agree about the failed request: the table keeps just the steak, and the
  // cod is back among the lines to be sent.
  EXPECT_THAT(Quantities(*FindMesa(5)), ElementsAre(Pair(kSteak, 1)));
  EXPECT_TRUE(waiter.Shows("1 Cod\t" + FormatShownMoney(14.00)));

  disk.Repair();
  // Nothing is chosen again. The line kept on the screen goes as it is, and one cod arrives, not
  // two.
  waiter.Press("Request");
  EXPECT_THAT(Quantities(*FindMesa(5)), ElementsAre(Pair(kSteak, 1), Pair(kCod, 1)));
  Leave(waiter);
  EXPECT_TRUE(waiter.Finished());
}

TEST_F(RequestScreen, TheBarCodeReaderOrdersAsTouchesDo) {
  // The fixture's products have no bar codes, so the two that are read get theirs before the
  // screen opens.
  ProductRow steak = gtrlmart.RowOrEmpty(kSteak);
  steak.bar_code = "5601000000201";
  Save(steak);
  ProductRow cola = gtrlmart.RowOrEmpty(kCola);
  cola.bar_code = "5449000000996";
  Save(cola);
  Operator waiter(Screen(5));
  waiter.Do([] { DeliverCardRead("5601000000201", CardKind::kBarCode); }).Refresh();
  waiter.Do([] { DeliverCardRead("5449000000996", CardKind::kBarCode); }).Refresh();
  // No product has this code. The message must be closed before the screen takes the next press,
  // and the two lines read before it stay.
  waiter.Do([] { DeliverCardRead("0000", CardKind::kBarCode); }).Refresh();
  EXPECT_TRUE(waiter.Shows("Unknown product"));
  waiter.Press("OK").Press("Request");
  EXPECT_THAT(Quantities(*FindMesa(5)), ElementsAre(Pair(kSteak, 1), Pair(kCola, 1)));
  Leave(waiter);
  EXPECT_TRUE(waiter.Finished());
}

TEST_F(RequestScreen, KeysOrderByTheirBindingOrByATypedRequestCode) {
  constexpr KeyCode kColaKey = 60;
  // At this post the key is bound to function 3 with the cola as its value, so one press orders a
  // cola with no dialog.
  EXPECT_TRUE(gtrlttec.Insert(
      {.mtec_post = POSTO, .mtec_codg = kColaKey, .mtec_func = 3, .mtec_valo = kCola}));
  Operator waiter(Screen(5));
  waiter.PressKey(kColaKey);
  // A digit that no key binds starts the code of the product.
  waiter.Type(std::to_string(kSteak));
  // The first digit opens the dialog and is also kept as part of the code: 201 still arrives whole
  // and orders the steak.
  EXPECT_EQ(waiter.Title(), "Code");
  waiter.PressKey(key::kEnter).Press("OK").Press("Request");
  EXPECT_THAT(Quantities(*FindMesa(5)), ElementsAre(Pair(kCola, 1), Pair(kSteak, 1)));
  Leave(waiter);
  EXPECT_TRUE(waiter.Finished());
}

TEST_F(RequestScreen, TheQuantityFieldWeighsFractionsAndDeletionsCountWholeUnits) {
  ProductRow fish = Item(270, "Fresh fish", 20.00, 210);
  // An accounting type of 1 makes the fish a product sold by weight, and the net weight of 0.050
  // is the tare used below.
  fish.accounting_type = 1;
  fish.net_weight = 0.050;
  Save(fish);
  Operator waiter(Screen(5));
  waiter.Press("Dishes").Press("Fresh fish");
  // Sold by weight with nothing on the quantity field: the weight is asked.
  EXPECT_EQ(waiter.Title(), "Quantity");
  waiter.Type("1.2").PressKey(key::kEnter);
  // With .75 on the field beforehand nothing is asked, and 0.75 - 0.050 = 0.70 goes to the line.
  // The 1.2 typed into the dialog above is taken as it is, without the tare.
  waiter.Press("Qt").Type(".75").PressKey(key::kEnter).Press("Fresh fish");
  // The tare comes off what the field holds.
  waiter.Press("Qt").Type("2.5").PressKey(key::kEnter).Press("Steak");
  // This adds one to the 2.5 steaks, which makes 3.5. The deletion of 2.5 then takes three whole
  // units, and 0.5 is left.
  waiter.Press("Steak");
  waiter.Press("Qt").Type("2.5").PressKey(key::kEnter).Press("Delete");
  waiter.Press("Request");
  EXPECT_THAT(Quantities(*FindMesa(5)),
              ElementsAre(Pair(270, 1.2), Pair(270, testing::DoubleNear(0.70, 1e-9)),
                          Pair(kSteak, testing::DoubleNear(0.5, 1e-9))));
  Leave(waiter);
  EXPECT_TRUE(waiter.Finished());
}

TEST_F(RequestScreen, AWeightOnTheScaleGoesToOneLineOnly) {
  ProductRow fish = Item(270, "Fresh fish", 20.00, 210);
  fish.accounting_type = 1;
  Save(fish);
  Operator waiter(Screen(5));
  // The reading shows in the quantity field, and a weighed product takes it: nothing is asked.
  waiter.Do([] { SetScaleWeightQuantity(0.800); });
  EXPECT_DOUBLE_EQ(dynamic_cast<TextBox*>(waiter.Find("Qt"))->GetNumber(), 0.800);
  waiter.Press("Dishes").Press("Fresh fish");
  EXPECT_NE(waiter.Title(), "Quantity");
  // The line must use up the reading; if it stayed, the next weighed product would be booked with
  // the same weight.
  EXPECT_FALSE(ScaleState().weight_present);
  // The scale was cleared by that line, so the next one is asked for.
  waiter.Press("Fresh fish");
  EXPECT_EQ(waiter.Title(), "Quantity");
  waiter.Type("0.5").PressKey(key::kEnter);
  waiter.Press("Request");
  EXPECT_THAT(Quantities(*FindMesa(5)),
              ElementsAre(Pair(270, testing::DoubleNear(0.800, 1e-9)), Pair(270, 0.5)));
  Leave(waiter);
  EXPECT_TRUE(waiter.Finished());
}

TEST_F(RequestScreen, AskedPeopleAboveTheWarningAreConfirmed) {
  // The area has to ask for the number of people when a table opens, or the question never comes
  // up.
  AreaOptions(AreaOption::kPeopleWhenOpening);
  ProgramSettings.SetInt("WarnClients", 8);
  Waiter waiter(kWaiter, network.clock);
  waiter.OpenTable(5);
  EXPECT_EQ(waiter.Title(), "# Clients");
  // 12 is above the limit of 8, so it needs a confirmation. Cancelling leads back to the question
  // instead of opening the table, and 4 then passes without one.
  waiter.Type("12").PressKey(key::kEnter);
  EXPECT_TRUE(waiter.Shows("Are you sure you want to set 12 clients?"));
  waiter.Press("Cancel");
  EXPECT_EQ(waiter.Title(), "# Clients");
  waiter.Type("4").PressKey(key::kEnter);
  waiter.Press("Dishes").Press("Steak").Request();
  EXPECT_EQ(FindMesa(5)->opening.persons, 4);
}

// Seven families in bars of six make two pages of four; a value below 1 counts as six.
TEST_F(RequestScreen, SevenFamiliesMakeTwoPagesOfFourAndLinesKeepTheScreenOpen) {
  // These five families join Dishes, Drinks and Menus. Eight entries at six a page give two pages
  // of four: the first ends with F7 and the second holds F8 to F11. Each family gets a subfamily
  // and a product of its own.
  for (int code = 700; code <= 1100; code += 100) {
    Family(code, Format("F%d", code / 100).c_str());
    Family(code + 10, Format("S%d", code / 100).c_str());
    Item(code + 1, Format("P%d", code / 100).c_str(), 1.00, code + 10);
  }
  for (const int per_bar : {6, 0}) {
    SCOPED_TRACE(per_bar);
    ASSERT_TRUE(SetConfigInt("JPNBFM", per_bar));
    // The page is stored under a key with the waiter's code padded to six digits. Setting it to 0
    // in each round makes both start from the first page, whatever the round before left there.
    SetSharedInt(Format("PPFE%06d", kWaiter), 0, Broadcast::kNo);
    Operator waiter(Screen(5));
    for (const char* shown : {"Dishes", "Drinks", "Menus", "F7"}) EXPECT_TRUE(waiter.Find(shown));
    EXPECT_EQ(waiter.Find("F8"), nullptr);
    waiter.Press("Steak");
    // The steak has not been sent, so the attempt to leave brings a message and the screen stays.
    // After "Request" the same attempt closes it.
    Leave(waiter);
    EXPECT_TRUE(waiter.Shows("There are products left."));
    waiter.Press("OK");
    EXPECT_FALSE(waiter.Finished());
    waiter.Press("Request");
    Leave(waiter);
    EXPECT_TRUE(waiter.Finished());
  }
}

TEST_F(RequestScreen, TheFamilyPageIsRememberedAndAStoredPageOutOfRangeReadsAsTheFirst) {
  for (int code = 700; code <= 1100; code += 100) {
    Family(code, Format("F%d", code / 100).c_str());
    Family(code + 10, Format("S%d", code / 100).c_str());
  }
  // Stored pages count from 0, so 1 is the second page, the one that holds F8.
  SetSharedInt(Format("PPFE%06d", kWaiter), 1, Broadcast::kNo);
  {
    Operator waiter(Screen(5));
    EXPECT_TRUE(waiter.Find("F8"));
    Leave(waiter);
  }
  // There are two pages, 0 and 1. A stored 2 is one past the last, and the screen opens on the
  // first page instead of an empty one.
  SetSharedInt(Format("PPFE%06d", kWaiter), 2, Broadcast::kNo);
  Operator waiter(Screen(5));
  EXPECT_TRUE(waiter.Find("Dishes"));
  Leave(waiter);
}

TEST_F(RequestScreen, ASerialNumberFillsTheHashesAndADeletionIsAudited) {
  // The four hashes in the name are the place for the serial number: 42 is padded with zeros to
  // 0042 to fill them.
  ProductRow card = Item(250, "CARD ####", 5.00, 210, ProductType::kSeries);
  std::vector<std::string> log;
  // Collects the control log in a vector, so the test can count the entries as well as read them.
  AddLogTarget({.levels = {{LogClass::kControl, 2}},
                .write = [&log](std::string_view line) { log.emplace_back(line); }});
  Operator waiter(Screen(5));
  waiter.Press("Dishes").Press("CARD ####");
  EXPECT_EQ(waiter.Title(), "Serial Number");
  waiter.Type("42").PressKey(key::kEnter);
  EXPECT_TRUE(waiter.Shows("1 CARD 0042\t" + FormatShownMoney(5.00)));
  waiter.Press("Delete");
  EXPECT_FALSE(waiter.Shows("1 CARD 0042\t" + FormatShownMoney(5.00)));
  // The card was never requested, yet removing it from the screen leaves an entry, and exactly
  // one. It names the waiter, the area and the table.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_THAT(log[0], HasSubstr("[AUTO] PRODUCT_DELETE, emp_code:7, loc_codg:1, table_code:5"));
  Leave(waiter);
  EXPECT_TRUE(waiter.Finished());
}

TEST_F(RequestScreen, AKeyThatClearsTheRequestNeedsTheRightToDeleteLines) {
  // The row is written again in full, because a field left out here would take its default value.
  // The new part is category 2, which ties the waiter to the access row of group 2 below.
  EXPECT_TRUE(gtrlmemp.InsertOrUpdate({.code = kWaiter,
                                       .name = "Ana",
                                       .internal_name = "Ana",
                                       .category = 2,
                                       .table_group = "1:50"}));
  // With allow at 0 this row denies the group the right numbered 308, the one that function 7
  // needs.
  EXPECT_TRUE(gtrlaccs.Insert({.group_code = 2, .access_id = 308, .allow = 0}));
  constexpr KeyCode kClearAllKey = 59;
  EXPECT_TRUE(gtrlttec.Insert({.mtec_post = POSTO, .mtec_codg = kClearAllKey, .mtec_func = 7}));
  Operator waiter(Screen(5));
  waiter.Press("Dishes").Press("Steak").PressKey(kClearAllKey);
  EXPECT_TRUE(waiter.Shows("Permission not granted for this option"));
  waiter.Press("OK");
  // The refusal comes before anything is removed: the steak is still there and can be requested.
  EXPECT_TRUE(waiter.Shows("1 Steak\t" + FormatShownMoney(16.50)));
  waiter.Press("Request");
  Leave(waiter);
  EXPECT_TRUE(waiter.Finished());
}

TEST_F(RequestScreen, ATabWithoutANameIsRequestedBeforeItIsNamed) {
  // This area option brings the tab to the table's view, so it must be set before the screen
  // opens.
  AreaOptions({}, AreaOption2::kPub);
  // The bill closes as paid by the move, on the waiter's open cashier.
  EXPECT_TRUE(gtrlcaix.Insert({.codigo = 1, .aberta = 1, .turno = 1}));
  EXPECT_TRUE(gtrlses.InsertOrUpdate({.codigo = kWaiter, .caixa = 1, .numero = 1}));
  Operator waiter(Screen(5));
  // The panel shows first; the table's view has the tab.
  waiter.Press("Table").Press("Dishes").Press("Steak").Press("Tab");
  // The tab editor comes after the request.
  EXPECT_THAT(Quantities(*FindMesa(5)), ElementsAre(Pair(kSteak, 1)));
  // The presses that follow need this dialog, so the test stops here if it did not open.
  ASSERT_EQ(waiter.Title(), "Tab Name");
  waiter.Press("Name").Type("Rui").PressKey(key::kEnter).Press("OK");
  Leave(waiter);
  EXPECT_TRUE(waiter.Finished());
  Settle();
  // The bill went onto a free table of the area, which took the name.
  const Mesa* tab = nullptr;
  // The test does not fix which free table receives the bill, so it looks through all of them for
  // the name.
  ForEachMesa([&](Mesa& table) {
    if (table.name == "Rui") tab = &table;
  });
  ASSERT_NE(tab, nullptr);
  EXPECT_NE(tab->number(), 5);
  EXPECT_THAT(Quantities(*tab), ElementsAre(Pair(kSteak, 1)));
  EXPECT_FALSE(FindMesa(5)->is_open());
}

TEST_F(RequestScreen, APrintedSubtotalBlocksTheRequestOfWhoMayNotAddToIt) {
  EXPECT_TRUE(gtrlmemp.InsertOrUpdate({.code = kWaiter,
                                       .name = "Ana",
                                       .internal_name = "Ana",
                                       .category = 2,
                                       .table_group = "1:50"}));
  // Right 309 is the one to add to a table whose subtotal is printed. The group is denied it,
  // while its other rights stay as they were.
  EXPECT_TRUE(gtrlaccs.Insert({.group_code = 2, .access_id = 309, .allow = 0}));
  Mesa& table = *FindMesa(5);
  ListaDetalhe first = Request({{kCola, 1}});
  ASSERT_EQ(table.AddRequestRedirect(first, kWaiter, 0, 0, 0, true), RequestResult::kOk);
  // The flag is set on the table directly, so no subtotal has to be printed. It must come after
  // the cola is added, which this block would otherwise concern.
  table.state.subtotal_printed = true;
  Operator waiter(Screen(5));
  waiter.Press("Dishes").Press("Steak").Press("Request");
  EXPECT_TRUE(waiter.Shows("This table is blocked."));
  waiter.Press("OK");
  EXPECT_TRUE(waiter.Shows("1 Steak\t" + FormatShownMoney(16.50)));
  EXPECT_THAT(Quantities(table), ElementsAre(Pair(kCola, 1)));
  // The blocked steak is still on the screen and would keep it open, so it is deleted before
  // leaving.
  waiter.Press("Delete");
  Leave(waiter);
  EXPECT_TRUE(waiter.Finished());
}

TEST_F(RequestScreen, AnEmployeesCardHandsTheRequestOverAndBack) {
  EXPECT_TRUE(gtrlmemp.InsertOrUpdate({.code = 8,
                                       .name = "Rui",
                                       .internal_name = "Rui",
                                       .card_number = 4711,
                                       .table_group = "1:50"}));
  EXPECT_TRUE(gtrlmemp.InsertOrUpdate({.code = kWaiter,
                                       .name = "Ana",
                                       .internal_name = "Ana",
                                       .card_number = 4700,
                                       .table_group = "1:50"}));
  // The second employee needs a session with a number other than 0 to count as clocked in.
  EXPECT_TRUE(gtrlses.Insert({.codigo = 8, .numero = 1}));
  Operator waiter(Screen(5));
  waiter.Press("Dishes").Press("Steak");
  waiter.Do([] { DeliverCardRead(";4711?", CardKind::kMagnetic); }).Refresh();
  EXPECT_EQ(waiter.Title(), "5 - Rui");
  // Reading the card of who makes the request now gives it back to whom the screen was for.
  waiter.Do([] { DeliverCardRead(";4711?", CardKind::kMagnetic); }).Refresh();
  EXPECT_EQ(waiter.Title(), "5 - Ana");
  waiter.Do([] { DeliverCardRead(";4711?", CardKind::kMagnetic); }).Refresh();
  waiter.Press("Request");
  ASSERT_EQ(FindMesa(5)->lines.size(), 1);
  // The steak was pressed under Ana, but the line belongs to whoever holds the request when it is
  // sent. After three reads, to Rui, back to Ana and to Rui again, that is employee 8.
  EXPECT_EQ(FindMesa(5)->lines.lines[0].employee_code, 8);
  Leave(waiter);
  EXPECT_TRUE(waiter.Finished());
}

TEST_F(RequestScreen, TheTitleNamesTheTableTheWaiterAndWhatTheAreaAdds) {
  EXPECT_TRUE(gtrlmcli.Insert({.code = 40, .name = "Silva"}));
  {
    // The fixture's Screen passes 999999 as the third argument, for which no client name shows.
    // This run passes client 40 itself to get one into the title.
    Operator waiter([] {
      ClearExitRequest();
      RunRequestScreen(5, kWaiter, 40, nullptr, false);
    });
    EXPECT_EQ(waiter.Title(), "5 - Ana - Silva");
    Leave(waiter);
  }
  AreaOptions({}, AreaOption2::kRefund);
  Operator waiter(Screen(5));
  EXPECT_EQ(waiter.Title(), "5 - Ana - (Refund)");
  Leave(waiter);
}

TEST_F(RequestScreen, EntryRefusesWhatItMustBeforeTheWindow) {
  // Each case adds a refusal that the entry meets before the one of the case above.
  const struct {
    const char* refused;
    std::function<void()> arrange;
  } cases[] = {
      {"No defined families",
       [] {
         for (const FamilyRow& family : gtrlmfam.Rows()) gtrlmfam.Erase(family);
       }},
      {"Employee has clocked-out", [] { gtrlses.Update({.codigo = kWaiter, .numero = 0}); }},
      {"This table is marked in the blacklist.",
       [] {
         gtrlexcl.Insert({.local_code = 0,
                          .ex_type = ExclusionKind::kBlacklistedTable,
                          .entity = 5,
                          .entity_type = ExcludedEntity::kTable});
       }},
      {"This card belongs to an inactive series.",
       [] { cardseries.Insert({.id = 1, .start = 1, .end = 10, .active = false}); }},
      {"Unknown table", [] { ClearTableList(); }},
  };
  for (const auto& refusal : cases) {
    SCOPED_TRACE(refusal.refused);
    refusal.arrange();
    // Starts at a value other than the 0 expected, so the comparison also shows that the screen
    // returned and handed over its result.
    int result = -1;
    Operator waiter(Screen(5, &result));
    EXPECT_TRUE(waiter.Shows(refusal.refused));
    waiter.Press("OK");
    EXPECT_TRUE(waiter.Finished());
    EXPECT_EQ(result, 0);
  }
}

// A pay-only run on a table that another holder has locked leaves the table as it was.
TEST_F(RequestScreen, APayOnlyRunChecksTheLockBeforeItTouchesTheTable) {
  Mesa& table = *FindMesa(5);
  // A return of 0 means the lock was obtained. The test holds it during the run, as another
  // terminal would.
  ASSERT_EQ(table.RetryLockWhileShort(1), 0);
  // The screen gets a pointer to these lines, so they are declared before the operator and outlive
  // it.
  const ListaDetalhe paid = Request({{kCod, 1}});
  Operator waiter([&] {
    ClearExitRequest();
    RunRequestScreen(5, kWaiter, 999999, &paid, true);
  });
  EXPECT_TRUE(waiter.Shows("Table being used by another terminal."));
  waiter.Press("OK");
  EXPECT_TRUE(waiter.Finished());
  // The cod handed in for payment must not have reached the table: it is neither opened nor given
  // a line.
  EXPECT_FALSE(table.is_open());
  EXPECT_TRUE(table.lines.empty());
  // Releases the lock the test took itself; the refused run did not do so.
  table.Unlock(false);
}

}  // namespace
