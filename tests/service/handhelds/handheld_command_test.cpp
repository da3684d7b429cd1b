/*
 * Plays a handheld that sends one-letter commands for a table and checks the answers it gets back:
 * P orders, S sub-totals, C bills, G pays in part, T transfers, A cancels and D discounts. Send
 * runs a command through to its answers, and the tests then look at the table's lines, its lock
 * and the payment rows. The meaning of the aux number changes with the letter: people, payment
 * method, destination table or percentage. The last fixture repeats some commands on a disk that
 * fails, where the table must stay as it was.
 */
#include "devices/device_config.h"
#include "printing/spool_file.h"
#include "service/handhelds/handheld_fixture.h"
#include "support/operator.h"
#include "support/test_disk.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/printing.h"
#include "tabledb/journal.h"
#include "tabledb/open_tables.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Pairs = std::vector<std::pair<int, double>>;

// Adds to the base site a tea ordered by a code other than its product code, a half dose linked to
// the coffee, and a second employee to own tables.
class HandheldRequests : public HandheldTest {
 protected:
  static constexpr int kTea = 104;  // Request code 5.
  static constexpr int kTeaCode = 5;
  static constexpr int kHalfCoffee = 106;
  static constexpr int kOther = 8;

  HandheldRequests() {
    ProductRow tea = Product(kTea, 1.50);
    tea.order_code = kTeaCode;
    Save(tea);
    Product(kHalfCoffee, 0.80);
    // The link runs from the full product to its half: coffee names kHalfCoffee, which is a
    // product with a price of its own.
    ProductRow coffee = gtrlmart.RowOrEmpty(kCoffee);
    coffee.halfdose_code = kHalfCoffee;
    Save(coffee);
    EXPECT_TRUE(gtrlmemp.Insert({.code = kOther, .name = "Rui", .table_group = "1:50"}));
  }

  // Reads the area's row, lets the caller change it by reference and writes it back, so options
  // not mentioned keep their values.
  static void Area(auto change) {
    AreaRow area = gtrltloc.RowOrEmpty(kArea);
    change(area);
    EXPECT_TRUE(gtrltloc.Update(area));
  }

  static std::vector<std::pair<int, int>> Payments() {
    std::vector<std::pair<int, int>> payments;
    for (const FooterRow& footer : fdocfooter.Rows()) {
      // Adding 0.5 before the cast rounds to the nearest cent, so that 1.50 gives 150 even if the
      // double lies slightly below it.
      payments.emplace_back(footer.pay_method, static_cast<int>(footer.pay_value * 100 + 0.5));
    }
    return payments;
  }
};

TEST_F(HandheldRequests, AnOrderThenASubtotalAnswersTheTotalOnTheSecondLine) {
  EXPECT_THAT(Send('P', 12, 0, {{kTeaCode, 2}}), IsEmpty()) << "an order taken is not answered";
  // The handheld sent request code 5, and the line on the table carries product 104.
  EXPECT_THAT(Quantities(*FindMesa(12)), ElementsAre(std::pair(kTea, 2.0)));

  // The handheld's lines are 16 characters wide. The text before the amount fills the first one
  // exactly, which is why shorter texts are padded with blanks and why refusals such as
  // "notexist." seem to lack one.
  EXPECT_THAT(Send('S', 12), ElementsAre(Information("SubTotal Tbl. 12" + Amount(3.00))));
  EXPECT_TRUE(FindMesa(12)->state.subtotal_printed);
  EXPECT_EQ(FindMesa(12)->LockStatus(), -1) << "released";
  EXPECT_THAT(Send('S', 12), ElementsAre(Information("SubTotal Tbl. 12" + Amount(3.00))))
      << "a printed sub-total is answered again";
}

TEST_F(HandheldRequests, TheDispatcherRefusesWhatTheHandheldMayNotAsk) {
  Ordered(5, {{kCoffee, 1}});
  Mesa& others = *FindMesa(6);
  // Table 6 is filled directly, under its own lock, because its line must belong to kOther; Send
  // would order as the waiter.
  ASSERT_EQ(others.RetryLockWhileShort(0), 0);
  ListaDetalhe request = Request({{kWine, 1}});
  ASSERT_EQ(others.AddRequest(request, kOther, 0, 0, 2, false), RequestResult::kOk);
  others.Unlock(true);
  Settle();

  EXPECT_THAT(Send('P', 99, 0, {{kCoffee, 1}}), ElementsAre(Refusal("Tbl  99 does notexist.")));
  Deny(AccessOption::kOtherEmployeesTables);
  // Without the right to other employees' tables even a sub-total is refused, and the answer names
  // the owner.
  EXPECT_THAT(Send('S', 6), ElementsAre(Refusal("Tbl   6 occupiedby employee 8")));
  EXPECT_THAT(Send('P', 60, 0, {{kCoffee, 1}}), ElementsAre(Refusal("Tbl  60 does notexist.")));
  for (const char letter : {'P', 'T', 'G'}) {
    EXPECT_THAT(Send(letter, 5, 6), IsEmpty()) << letter << " without items does nothing";
  }
  EXPECT_THAT(Quantities(*FindMesa(5)), ElementsAre(std::pair(kCoffee, 1.0)));

  static_cast<void>(gtrlses.InsertOrUpdate({.codigo = kWaiter, .comando = kHandheld}));
  EXPECT_THAT(Send('S', 5), ElementsAre(Refusal("   Command not      connected")));
}

TEST_F(HandheldRequests, AnOrderOfHalfDosesAndOneOfUnknownItems) {
  // A quantity of 92 is ordered as two half doses: the line goes to the half-dose product with
  // quantity 2.
  EXPECT_THAT(Send('P', 5, 0, {{kCoffee, 92}}), IsEmpty());
  EXPECT_THAT(Quantities(*FindMesa(5)), ElementsAre(std::pair(kHalfCoffee, 2.0)));

  // The count in the answer is of lines, not of pieces: 999 and 998 make 2, although their
  // quantities add up to 3. The valid coffee is dropped with them.
  EXPECT_THAT(Send('P', 5, 0, {{kCoffee, 1}, {999, 1}, {998, 2}}),
              ElementsAre(Refusal(" 2 invalid arts.on request")));
  EXPECT_THAT(Quantities(*FindMesa(5)), ElementsAre(std::pair(kHalfCoffee, 2.0)))
      << "nothing of it is registered";
}

TEST_F(HandheldRequests, AnOrderIsRefusedByTheRightsAndTheArea) {
  Ordered(5, {{kCoffee, 1}});
  Area([](AreaRow& area) { area.mloc_autf.Set(AreaOption::kPeopleOnlyWhenOpening); });
  // For P the aux is the number of people. Under this option an open table refuses one, and a
  // table being opened, like 7, refuses to go without.
  EXPECT_THAT(Send('P', 5, 2, {{kCoffee, 1}}), ElementsAre(Refusal("  Already open")));
  EXPECT_THAT(Send('P', 7, 0, {{kCoffee, 1}}),
              ElementsAre(Refusal(" You must input    # persons.")));

  Deny(AccessOption::kRequestWithSubtotalPrinted);
  EXPECT_THAT(Send('S', 5), ElementsAre(Information("SubTotal Tbl. 5 " + Amount(1.50))));
  EXPECT_THAT(Send('P', 5, 0, {{kCoffee, 1}}),
              ElementsAre(Refusal("  Table   5 is      blocked.")));
  // A refused order must give the lock back too, or the table would stay blocked for everybody.
  EXPECT_EQ(FindMesa(5)->LockStatus(), -1);

  Deny(AccessOption::kMakeRequests);
  // Table 8 is free and comes with a people count, so only the missing right can be the reason for
  // this refusal.
  EXPECT_THAT(Send('P', 8, 1, {{kCoffee, 1}}),
              ElementsAre(Refusal(" Not allowed to   make request")));
  EXPECT_THAT(Quantities(*FindMesa(5)), ElementsAre(std::pair(kCoffee, 1.0)));
}

TEST_F(HandheldRequests, AnOrderInAnAreaWhereItClosesTheTableIsPaidInCash) {
  Area([](AreaRow& area) { area.mloc_fcom = true; });
  EXPECT_THAT(Send('P', 5, 0, {{kWine, 2}}),
              ElementsAre(Information("Bill table 5    " + Amount(20.00))));
  EXPECT_FALSE(FindMesa(5)->is_open());
  // No method was sent; the order is paid with method 1, at 2 x 10.00, which is 2000 cents.
  EXPECT_THAT(Payments(), ElementsAre(std::pair(1, 2000)));
}

TEST_F(HandheldRequests, ABillClosesWithTheMethodAndPeopleOfItsAux) {
  Ordered(5, {{kWine, 1}});
  Ordered(6, {{kCoffee, 2}});
  // The low bits of the aux are the payment method, 5 in both bills. Bit 0x80 asks for the
  // receipt, and the high byte is the number of people, 3 in 0x0305.
  EXPECT_THAT(Send('C', 5, 0x85), ElementsAre(Information("Bill table 5    " + Amount(10.00))));
  EXPECT_THAT(Send('C', 6, 0x0305), ElementsAre(Information("Bill table 6    " + Amount(3.00))));
  EXPECT_FALSE(FindMesa(5)->is_open());
  EXPECT_FALSE(FindMesa(6)->is_open());
  EXPECT_THAT(Payments(), ElementsAre(std::pair(5, 1000), std::pair(5, 300)));
  std::vector<std::pair<int, int>> documents;
  for (const DocumentHeaderRow& header : fdocheader.Rows()) {
    documents.emplace_back(header.doc_type, header.persons);
  }
  // The receipt bit gives document type 1 and its absence type 3. With a high byte of zero, as in
  // 0x85, the header still has 2 people.
  EXPECT_THAT(documents, ElementsAre(std::pair(1, 2), std::pair(3, 3)));

  EXPECT_THAT(Send('C', 5, 1), ElementsAre(Information(" Table 5 free")));
  Ordered(7, {{kCoffee, 1}});
  Deny(AccessOption::kCloseOnRadioTerminal);
  // Without the right to close, C only tells whether the table is free or used, and the table
  // stays open.
  EXPECT_THAT(Send('C', 7, 1), ElementsAre(Information(" Table 7 used")));
  Deny(AccessOption::kPrintReceipts);
  EXPECT_THAT(Send('C', 7, 0x81), ElementsAre(Refusal("Printing access denied.")));
  EXPECT_TRUE(FindMesa(7)->is_open());
}

TEST_F(HandheldRequests, APartialPaymentPaysTheItemsFoundAndKeepsTheRest) {
  Ordered(5, {{kCoffee, 2}, {kWine, 1}});
  // For G the aux is the payment method. One of the two coffees is paid, and the other stays on
  // the table with the wine.
  EXPECT_THAT(Send('G', 5, 5, {{kCoffee, 1}}),
              ElementsAre(Information("Partial bill    " + Amount(1.50))));
  EXPECT_THAT(Quantities(*FindMesa(5)),
              ElementsAre(std::pair(kCoffee, 1.0), std::pair(kWine, 1.0)));
  EXPECT_THAT(Payments(), ElementsAre(std::pair(5, 150)));

  // The soup was never ordered. The wine beside it is paid all the same, so the refusal carries
  // the 10.00 that was taken, and the payment row is there.
  EXPECT_THAT(Send('G', 5, 1, {{kWine, 1}, {kSoup, 1}}),
              ElementsAre(Refusal("Bill error      " + Amount(10.00))));
  EXPECT_THAT(Quantities(*FindMesa(5)), ElementsAre(std::pair(kCoffee, 1.0)));
  EXPECT_THAT(Payments(), ElementsAre(std::pair(5, 150), std::pair(1, 1000)));
}

TEST_F(HandheldRequests, APartialPaymentThatCannotBePaidLeavesTheLinesOnTheTable) {
  Ordered(5, {{kCoffee, 2}});
  // An unknown product moves nothing, rather than closing nothing as paid.
  EXPECT_THAT(Send('G', 5, 1, {{999, 1}}),
              ElementsAre(Refusal("Payment error:  invalid article.")));
  // The method is checked before the lines leave the table.
  PaymentMethodRow cash = paymentmethod.RowOrEmpty(1);
  cash.forpay = false;
  EXPECT_TRUE(paymentmethod.Update(cash));
  EXPECT_THAT(Send('G', 5, 9, {{kCoffee, 1}}),
              ElementsAre(Refusal("Bill ignored:   invalid method.")));

  // Reloads the table from its stored file, so that the check covers what was saved and not just
  // the copy in memory.
  FindMesa(5)->LoadTempFile();
  EXPECT_THAT(Quantities(*FindMesa(5)), ElementsAre(std::pair(kCoffee, 2.0))) << "as stored";
  EXPECT_THAT(Payments(), IsEmpty());
}

TEST_F(HandheldRequests, ACloseThatFailsIsToldAndTheTableKeepsItsLines) {
  constexpr int kCard = 4;  // Paid on a card terminal, which this site does not have.
  EXPECT_TRUE(paymentmethod.Insert(
      {.code = kCard, .rate = 1, .name = "Card", .autopay = true, .forpay = true}));
  Ordered(5, {{kCoffee, 2}, {kWine, 1}});
  const auto refused_by_the_card_terminal = [&](char letter, std::vector<RadioPair> items) {
    std::vector<RadioAnswer> told;
    // Send stops at the message box, so it has to run under an Operator who presses OK. The
    // answers in told are complete only once Finished has been seen.
    Operator cashier([&] { told = Send(letter, 5, kCard, items); });
    EXPECT_TRUE(cashier.Shows("Device not found"));
    cashier.Press("OK");
    EXPECT_TRUE(cashier.Finished());
    return told;
  };

  // Two answers come back: the bill is announced first, with 2 x 1.50 + 10.00, and the refusal
  // follows when the card payment fails.
  EXPECT_THAT(refused_by_the_card_terminal('C', {}),
              ElementsAre(Information("Bill table 5    " + Amount(13.00)),
                          Refusal("Bill error      " + Amount(13.00))));
  EXPECT_THAT(refused_by_the_card_terminal('G', {{kCoffee, 1}}),
              ElementsAre(Information("Partial bill    " + Amount(1.50)),
                          Refusal("Bill error      " + Amount(1.50))));
  EXPECT_EQ(FindMesa(5)->LockStatus(), -1);
  FindMesa(5)->LoadTempFile();
  EXPECT_TRUE(FindMesa(5)->is_open());
  EXPECT_THAT(Quantities(*FindMesa(5)), ElementsAre(std::pair(kCoffee, 2.0), std::pair(kWine, 1.0)))
      << "as stored";
  EXPECT_THAT(Payments(), IsEmpty());
}

TEST_F(HandheldRequests, ACancellationOfWhatIsNotOnTheTableIsRefusedAndPrinted) {
  constexpr int kPrinter = 1;
  site.Write("files/data/gtrldrvs.win",
             "[CONNECTIONS]\r\n\r\n[01010001]\r\nDEV_ID=0x01010002\r\nNAME=Bar\r\nPOSTO=1\r\n\r\n");
  EXPECT_TRUE(LoadDeviceConfig());
  FindNextSpoolNumber();
  // Ties zone 1 of the area to the printer; the printouts checked below are looked for in that
  // printer's spool.
  EXPECT_TRUE(gtrltzon.InsertOrUpdate({.zimp_czon = 1, .zimp_cloc = kArea, .zimp_cimp = kPrinter}));
  Ordered(5, {{kCoffee, 2}});

  for (const std::vector<RadioPair>& items :
       {std::vector<RadioPair>{{kWine, 1}}, std::vector<RadioPair>{{999, 1}}}) {
    // A known product that is not on the table and a product that does not exist get the same
    // answer, and each leaves a printout.
    EXPECT_THAT(Send('A', 5, 1, items), ElementsAre(Refusal("Cancelation err:Art. not reqstd")));
  }
  EXPECT_THAT(Quantities(*FindMesa(5)), ElementsAre(std::pair(kCoffee, 2.0)));
  // Read before the valid cancellation below, so the count of 2 belongs to the refused ones alone.
  const std::vector<std::vector<std::string>> printed = SpooledDocuments(kPrinter);
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_THAT(printed[0], testing::Contains(testing::HasSubstr("I N V A L I D")));
  EXPECT_THAT(printed[0], testing::Contains(testing::HasSubstr("Table 5")));

  EXPECT_THAT(Send('A', 5, 1, {{kCoffee, 1}}),
              ElementsAre(Information("  Cancelation      executed.")));
  EXPECT_THAT(Quantities(*FindMesa(5)), ElementsAre(std::pair(kCoffee, 1.0)));
  Deny(AccessOption::kDeleteRequests);
  EXPECT_THAT(Send('A', 5, 1, {{kCoffee, 1}}), ElementsAre(Refusal("Cannot cancel   requests.")));
}

TEST_F(HandheldRequests, ATransferMovesTheItemsFoundToTheDestination) {
  Ordered(5, {{kCoffee, 2}, {kWine, 1}});
  // For T the aux is the destination table.
  EXPECT_THAT(Send('T', 5, 5, {{kCoffee, 1}}), IsEmpty()) << "to itself does nothing";
  EXPECT_THAT(Send('T', 5, 77, {{kCoffee, 1}}), ElementsAre(Refusal("Tbl  77 does notexist.")));
  EXPECT_THAT(Send('T', 5, 6, {{999, 1}}), ElementsAre(Refusal("Invalid article in transfer.")));
  EXPECT_FALSE(FindMesa(6)->is_open()) << "an unknown product moves nothing";

  EXPECT_THAT(Send('T', 5, 6, {{kCoffee, 1}}),
              ElementsAre(Information("Transfer OK of  Tbl  5 > 6")));
  EXPECT_THAT(Quantities(*FindMesa(5)),
              ElementsAre(std::pair(kCoffee, 1.0), std::pair(kWine, 1.0)));
  EXPECT_THAT(Quantities(*FindMesa(6)), ElementsAre(std::pair(kCoffee, 1.0)));
  EXPECT_TRUE(FindMesa(6)->is_open());
  EXPECT_EQ(FindMesa(6)->opening.opening_emp, kWaiter);

  // kEveryLineCode moves the whole table, whatever quantity comes with it: here the coffee and the
  // wine that the first transfer left behind.
  EXPECT_THAT(Send('T', 5, 6, {{kEveryLineCode, 0}}),
              ElementsAre(Information("Transfer OK of  Tbl  5 > 6")));
  EXPECT_FALSE(FindMesa(5)->is_open()) << "the emptied source is closed";
  EXPECT_THAT(Quantities(*FindMesa(6)),
              ElementsAre(std::pair(kCoffee, 2.0), std::pair(kWine, 1.0)));
  EXPECT_THAT(Payments(), IsEmpty()) << "closed without payment";
  FindMesa(6)->LoadTempFile();
  // 2 x 1.50 + 10.00: both transfers have reached the stored copy of the destination.
  EXPECT_DOUBLE_EQ(FindMesa(6)->total(), 13.00) << "as stored";
}

TEST_F(HandheldRequests, ATransferWhoseDestinationIsBusyLeavesTheSourceAlone) {
  Ordered(5, {{kCoffee, 2}});
  // The test itself holds the lock of table 6, as another terminal would, and releases it after
  // the refusal.
  ASSERT_EQ(FindMesa(6)->RetryLockWhileShort(0), 0);
  EXPECT_THAT(Send('T', 5, 6, {{kCoffee, 1}}), ElementsAre(Refusal("Table   6 is   being used.")));
  FindMesa(6)->Unlock(false);
  // The source must not stay locked when the destination could not be had.
  EXPECT_EQ(FindMesa(5)->LockStatus(), -1);
  EXPECT_THAT(Quantities(*FindMesa(5)), ElementsAre(std::pair(kCoffee, 2.0)));
}

// Before the site: every file of the site, the journal too, is on it.
struct OnTestDisk {
  TestDisk disk;
};

// Bases are built in the order listed and destroyed in reverse, so the disk stands before the site
// opens its files and outlives their closing. Swapping the two would break that.
class HandheldRequestsOnAFailingDisk : public OnTestDisk, public HandheldRequests {
 protected:
  HandheldRequestsOnAFailingDisk() {
    // Saves the tables and empties the journal into them first, so the tests start from a settled
    // store.
    for (tabela* table : OpenTableList()) static_cast<void>(table->Save());
    EXPECT_TRUE(CheckpointJournal());
  }

  static std::vector<std::pair<int, double>> Stored(int number) {
    // A fresh Mesa loaded from the file shows what is on disk, independent of the copy in memory
    // that FindMesa returns.
    Mesa stored;
    stored.Reset(number, kArea, true);
    stored.LoadTempFile();
    return Quantities(stored);
  }
};

TEST_F(HandheldRequestsOnAFailingDisk, ATransferIsToldDoneOnlyOnceBothTablesAreStored) {
  Ordered(5, {{kCoffee, 2}});
  Ordered(6, {{kWine, 1}});
  // The disk fails at each step of the transfer in turn, until it has room for the whole of it.
  for (int step = 0;; ++step) {
    SCOPED_TRACE(step);
    disk.FailAfter(step);
    const std::vector<RadioAnswer> told = Send('T', 5, 6, {{kCoffee, 1}});
    disk.Repair();
    EXPECT_EQ(FindMesa(5)->LockStatus(), -1);
    EXPECT_EQ(FindMesa(6)->LockStatus(), -1);
    if (told == std::vector{Information("Transfer OK of  Tbl  5 > 6")}) {
      EXPECT_THAT(Stored(5), ElementsAre(std::pair(kCoffee, 1.0)));
      EXPECT_THAT(Stored(6), ElementsAre(std::pair(kWine, 1.0), std::pair(kCoffee, 1.0)));
      break;
    }
    ASSERT_THAT(told, ElementsAre(Refusal("Request was not stored on disk.")));
    // A failed attempt must leave both tables as before, on disk and in memory, since the next
    // step starts from the same 2 coffees and 1 wine.
    ASSERT_THAT(Stored(5), ElementsAre(std::pair(kCoffee, 2.0))) << "as before";
    ASSERT_THAT(Stored(6), ElementsAre(std::pair(kWine, 1.0)));
    EXPECT_THAT(Quantities(*FindMesa(5)), ElementsAre(std::pair(kCoffee, 2.0)));
    EXPECT_THAT(Quantities(*FindMesa(6)), ElementsAre(std::pair(kWine, 1.0)));
  }
}

TEST_F(HandheldRequestsOnAFailingDisk, ADiscountSubtotalOrCancellationTheDiskRefusesIsToldSo) {
  Ordered(5, {{kCoffee, 2}});
  const struct {
    char letter;
    int aux;
    std::vector<RadioPair> items;
  } requests[] = {{'D', 10, {}}, {'S', 0, {}}, {'A', 1, {{kCoffee, 1}}}};
  // The three requests share one table, which works only because each failure leaves it untouched
  // for the next.
  for (const auto& [letter, aux, items] : requests) {
    SCOPED_TRACE(letter);
    disk.FailAfter(0);
    EXPECT_THAT(Send(letter, 5, aux, items),
                ElementsAre(Refusal("Request was not stored on disk.")));
    disk.Repair();
    EXPECT_EQ(FindMesa(5)->LockStatus(), -1);
    EXPECT_THAT(Quantities(*FindMesa(5)), ElementsAre(std::pair(kCoffee, 2.0)));
    // A 10 percent discount kept in memory would show here as 2.70.
    EXPECT_DOUBLE_EQ(FindMesa(5)->total(), 3.00) << "no discount";
    EXPECT_FALSE(FindMesa(5)->state.subtotal_printed);
  }
  EXPECT_THAT(Stored(5), ElementsAre(std::pair(kCoffee, 2.0)));
}

TEST_F(HandheldRequests, ADiscountAboveOneHundredGivesEverything) {
  Ordered(5, {{kCoffee, 2}});
  EXPECT_THAT(Send('D', 5, 150), IsEmpty());
  // 150 counts as 100. Taken literally it would turn the 3.00 into -1.50.
  EXPECT_DOUBLE_EQ(FindMesa(5)->total(), 0);
  Deny(AccessOption::kMakeDiscounts);
  EXPECT_THAT(Send('D', 5, 10), ElementsAre(Refusal("Discount not    allowed.")));
}

TEST_F(HandheldRequests, WhereOrdersNameTheEmployeeTheAuxIsNoPeopleCount) {
  EXPECT_TRUE(SetConfigInt(kOrderNamesEmployeeKey, 1));
  Area([](AreaRow& area) { area.mloc_autf.Set(AreaOption::kPeopleOnlyWhenOpening); });
  // Gives the waiter a session row, so his order is taken, while kOther is refused as clocked out.
  static_cast<void>(gtrlses.InsertOrUpdate({.codigo = kWaiter, .comando = 0, .numero = 1}));

  EXPECT_THAT(Send('P', 5, kWaiter, {{kCoffee, 1}}), IsEmpty());
  // With the option set above, an aux read as people would have opened the table with the waiter's
  // number as its head count. It goes to opening_emp instead.
  EXPECT_EQ(FindMesa(5)->opening.persons, 0);
  EXPECT_EQ(FindMesa(5)->opening.opening_emp, kWaiter);
  EXPECT_THAT(Send('P', 5, kOther, {{kCoffee, 1}}),
              ElementsAre(Refusal("  Employee has    clocked-out.")));
  EXPECT_THAT(Quantities(*FindMesa(5)), ElementsAre(std::pair(kCoffee, 1.0)));
}

}  // namespace
