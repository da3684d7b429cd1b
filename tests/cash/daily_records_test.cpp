/*
 * Checks how a day's records are reached by date and how a stored document is rebuilt from them
 * into a table with its lines, add-ons and payments. The tests that need stored rows set up a
 * TemporarySite, register the table dictionary, insert into the global tables and then open
 * DailyRecords on a date. That date decides where the rows come from: the business date gives the
 * live global tables, another date a set of its own. LoadDocument and the cashier lookups then
 * work on whatever day was opened.
 */
#include "cash/daily_records.h"
#include "shop/cashier_movements.h"

#include <gmock/gmock.h>

#include "cash/record_days_dialog.h"
#include "core/format.h"
#include "screen/widgets/lista.h"
#include "service/tables/mesa.h"
#include "shop/business_day.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/dictionary.h"

namespace {

TEST(DailyRecords, ConsultableDaysAreListedOnceInDateOrder) {
  Lista list;
  // Each name holds its day as yymmdd after the first letter: x1312180 is 2013/12/18. The year 70
  // is read as 1970 while 13 is read as 2013. Four names with one day repeated give three items,
  // sorted by day and not by the order given.
  AddRecordDaysToList({"files\\export\\x1312190.002", "files\\export\\x1312180.002",
                       "files\\export\\x1312180.002", "files\\export\\x7001010.002"},
                      list);
  ASSERT_EQ(list.size(), 3);
  EXPECT_EQ(list.ItemAt(0)->text, "1970/01/01  THU");
  EXPECT_EQ(list.ItemAt(1)->text, "2013/12/18  WED");
  // The item's code is the day number itself, so a chosen day need not be read back from its text.
  EXPECT_EQ(list.ItemAt(1)->code, DateToDayNumber({2013, 12, 18}));
  EXPECT_EQ(list.ItemAt(2)->text, "2013/12/19  THU");
}

TEST(DailyRecords, TheBusinessDateIsLiveAndADayWithoutArchivesIsEmpty) {
  TemporarySite site;
  ASSERT_TRUE(RegisterTableDictionary());
  gtrldata.Clear();
  ASSERT_TRUE(gtrldata.Insert({.data = DateToDayNumber({2024, 3, 15})}));
  ASSERT_TRUE(fdocheader.Insert({.process = 1, .doc_type = 1}));
  {
    // The inner block destroys these records before the size is checked, so the check also covers
    // what their destructor does to the live table.
    DailyRecords today;
    today.Open(DateToDayNumber({2024, 3, 15}));
    EXPECT_TRUE(today.is_live());
    // The pointer is compared, not the rows: on the business date the records hand out the global
    // table itself.
    EXPECT_EQ(today.fdocheader(), &fdocheader);
  }
  EXPECT_EQ(fdocheader.size(), 1);  // Left intact.
  DailyRecords earlier;
  earlier.Open(DateToDayNumber({2024, 3, 14}));
  // A day without archives gives an empty table and not a null pointer. The assertion stops the
  // test before the dereference that follows.
  ASSERT_NE(earlier.fdocheader(), nullptr);
  EXPECT_TRUE(earlier.fdocheader()->empty());
}

TEST(DailyRecords, ADocumentsMovementsAreFoundByProcessFirst) {
  TemporarySite site;
  ASSERT_TRUE(RegisterTableDictionary());
  // Process 40 and number 7 differ on purpose, so the row that is found tells which of the two was
  // used as the key.
  const DocumentHeaderRow invoice{.process = 40, .doc_type = 2, .doc_number = 7};
  ASSERT_TRUE(cashier.Insert({.doc_type = 18, .doc_number = 7, .pay_method = 3, .nif = "111"}));
  ASSERT_TRUE(cashier.Insert({.doc_type = 18, .doc_number = 7, .pay_method = 2, .nif = "111"}));
  DailyRecords records;
  records.Open(GetLogicDate());
  EXPECT_EQ(GetDocumentTaxNumber(invoice, records), "111");
  // Method 2 comes first although it was inserted after method 3: the movements are searched in
  // key order, not in order of insertion.
  EXPECT_EQ(FindFirstMovementByPayMethod(18, invoice, records)->pay_method, 2);
  // Movements booked under the process take the place of those under the number.
  ASSERT_TRUE(cashier.Insert({.doc_type = 118, .doc_number = 40, .pay_method = 1, .nif = "222"}));
  EXPECT_EQ(GetDocumentTaxNumber(invoice, records), "222");
  // The write follows the same choice as the read: the row under process 40 changes, the one under
  // number 7 keeps its "111".
  SetDocumentTaxNumber(invoice, records, "333");
  EXPECT_EQ(cashier.FindByKey(118, 40, 1)->nif, "333");
  EXPECT_EQ(cashier.FindByKey(18, 7, 3)->nif, "111");
  // Type 2 is booked under 18, which is 16 higher. The same step would turn 16 into 32, so the
  // mapping is not a plain addition for every type.
  EXPECT_EQ(DocTypeToCashierOperation(16), 25);
}

// Holds one product of each kind that the loading treats differently: 1 is ordinary, 2 an add-on
// and 3 the consumption product. The documents of these tests all use process 7, the number that
// Line writes into its rows.
class LoadedDocument : public testing::Test {
 protected:
  LoadedDocument() {
    EXPECT_TRUE(RegisterTableDictionary());
    EXPECT_TRUE(gtrlmart.Insert({.code = 1, .short_name = "Steak"}));
    EXPECT_TRUE(
        gtrlmart.Insert({.code = 2, .short_name = "Sauce", .product_type = ProductType::kAddOn}));
    EXPECT_TRUE(gtrlmart.Insert(
        {.code = 3, .short_name = "Cover", .product_type = ProductType::kConsumption}));
  }
  // The defaults make a plain sale line that refers to no other. The quantity is fixed at 1, so
  // the price is also the value of the line.
  void Line(int seq, int product, double price, int operation = 1, int related = 0) {
    EXPECT_TRUE(fdocdetail.Insert({.process = 7,
                                   .seq_number = seq,
                                   .operation_type = operation,
                                   .product_code = product,
                                   .description = Format("Line %d", seq),
                                   .qnt = 1,
                                   .base_price = price,
                                   .relation_seq_number = related}));
  }
  // Members are built before the constructor's body runs, so the site is in place when the
  // dictionary is registered there.
  TemporarySite site;
  Mesa document;
};

TEST_F(LoadedDocument, LinesKeepTheirAddOnsAndAProductNoLongerSoldKeepsItsLine) {
  ASSERT_TRUE(
      fdocheader.Insert({.process = 7, .local = 2, .table_id = 12, .doc_type = 1, .total = 30.5}));
  Line(1, 3, 2.00);  // The consumption line comes last, carrying what the others cost.
  Line(2, 1, 10.00);
  Line(3, 2, 0.50);
  Line(4, 99, 18.00);       // Taken out of the product table since.
  Line(5, 1, 10.00, 2, 2);  // A cancellation is no line of a sale.
  DailyRecords records;
  records.Open(GetLogicDate());
  ASSERT_TRUE(records.LoadDocument(document, 7));
  EXPECT_EQ(document.number(), 12);
  EXPECT_EQ(document.area(), 2);
  EXPECT_TRUE(document.is_open());
  const auto& lines = document.lines.lines;
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].product_code, 1);
  ASSERT_EQ(lines[0].addons.size(), 1u);
  EXPECT_EQ(lines[0].addons[0].product_code, 2);
  // Product 99 is not in the product table, so the text and the price can only come from the
  // stored line.
  EXPECT_EQ(lines[1].description, "Line 4");
  EXPECT_DOUBLE_EQ(lines[1].NetValue(), 18.00);
  EXPECT_EQ(lines[2].product_code, 3);
  // The other lines cost 10.00 + 0.50 + 18.00 = 28.50. The consumption line shows 30.50 with that
  // much as its discount, which leaves its own 2.00 and keeps the document's sum at 30.50.
  EXPECT_DOUBLE_EQ(lines[2].base_price, 30.50);
  EXPECT_DOUBLE_EQ(lines[2].discount, 28.50);
  for (const LinhaDetalhe& line : lines) EXPECT_EQ(line.state, LineState::kRegistered);
  EXPECT_DOUBLE_EQ(document.lines.TotalValue(), 30.50);

  // No header exists for process 8. The failed load also clears what the load before it had put
  // into the document, so old lines are not taken for the new ones.
  EXPECT_FALSE(records.LoadDocument(document, 8));
  EXPECT_TRUE(document.lines.lines.empty());
  EXPECT_FALSE(document.is_open());
}

// A line that a production macro grouped carries the macro's number above its kind: still a sale.
TEST_F(LoadedDocument, ALineOfAProductionMacroIsASaleLine) {
  ASSERT_TRUE(fdocheader.Insert({.process = 7, .doc_type = 1, .total = 10}));
  Line(1, 1, 10.00, MakeOperation(LineKind::kSale, 2));
  DailyRecords records;
  records.Open(GetLogicDate());
  ASSERT_TRUE(records.LoadDocument(document, 7));
  ASSERT_EQ(document.lines.lines.size(), 1u);
  EXPECT_EQ(MacroOfOperation(document.lines.lines[0].operation), 2);
  EXPECT_DOUBLE_EQ(document.lines.TotalValue(), 10.00);
}

TEST_F(LoadedDocument, ACancelledDocumentLoadsItsCancelledLinesAndAtMost32Payments) {
  ASSERT_TRUE(fdocheader.Insert({.process = 7, .doc_type = 1, .doc_number = 3, .canceled = true}));
  // In a cancelled document a line of its own is a cancellation that refers to itself: sequence 1
  // related to 1 is kept, sequence 2 related to 1 is left out.
  Line(1, 1, 10.00, 2, 1);
  Line(2, 1, 12.00, 2, 1);  // Cancels another line: not this document's own.
  // The methods alternate, so payment 0 has method 1 and payment 1 has method 2. Of the 40 rows,
  // 32 are loaded.
  for (int seq = 0; seq < 40; ++seq) {
    ASSERT_TRUE(fdocfooter.Insert(
        {.process = 7, .seq_number = seq, .pay_value = 1, .pay_method = 1 + seq % 2}));
  }
  // Booked under process 7 and not under document number 3; the payments take their description
  // and tax number from it.
  ASSERT_TRUE(cashier.Insert(
      {.doc_type = 117, .doc_number = 7, .pay_method = 1, .description = "Cash", .nif = "123"}));
  DailyRecords records;
  records.Open(GetLogicDate());
  std::vector<PaymentLine> payments;
  ASSERT_TRUE(records.LoadDocument(document, 7, &payments, true));
  ASSERT_EQ(document.lines.lines.size(), 1u);
  EXPECT_EQ(document.lines.lines[0].operation, 1);  // Loaded as a sale.
  ASSERT_EQ(payments.size(), 32u);
  EXPECT_EQ(payments[0].dscr, "Cash");
  EXPECT_EQ(payments[0].nif, "123");
  // A pay method without a movement of its own takes the document's first one.
  EXPECT_EQ(payments[1].method, 2);
  EXPECT_EQ(payments[1].nif, "123");
}

}  // namespace
