/*
 * Tests the dialog in which an operator picks a purchase document of an earlier day and gets back
 * its lines, process, fiscal number and tax number. Documents are written straight into the day's
 * tables; for the successful choice they are saved, exported as day archives and left behind by
 * moving the logic date on. A scripted operator then works the dialog's buttons, and the results
 * are read once it has finished.
 */
#include "cash/past_day_document_dialog.h"

#include "interfaces/day_close_export.h"
#include "past_documents_fixture.h"
#include "screen/grob.h"
#include "screen/toolbar_result.h"
#include "shop/business_day.h"
#include "support/operator.h"

namespace {

class PastDayDocument : public PastDocuments {
 protected:
  // A destructor runs even when an ASSERT ends the test early, so no exit request carries over
  // into the next test.
  ~PastDayDocument() override { ClearExitRequest(); }

  // Writes the rows one document leaves in four tables. They have to agree: 2 x 1.5 makes the
  // total and payment of 3, and a cancelled line gets type 2 and refers to itself. The movement's
  // nif is what the dialog hands back as the tax number.
  static void Document(int process, int doc_type, int number, bool canceled = false) {
    EXPECT_TRUE(fdocheader.Insert({.process = process,
                                   .closing_hour = "12:00",
                                   .local = kArea,
                                   .table_id = 5,
                                   .doc_type = doc_type,
                                   .doc_number = number,
                                   .total = 3,
                                   .canceled = canceled}));
    EXPECT_TRUE(fdocdetail.Insert({.process = process,
                                   .seq_number = 1,
                                   .operation_type = canceled ? 2 : 1,
                                   .product_code = kCoffee,
                                   .qnt = 2,
                                   .base_price = 1.5,
                                   .relation_seq_number = canceled ? 1 : 0}));
    EXPECT_TRUE(fdocfooter.Insert({.process = process, .pay_value = 3, .pay_method = 1}));
    EXPECT_TRUE(cashier.Insert({.doc_type = 117,
                                .doc_number = process,
                                .debt_entity_type = CashierEntity::kCashier,
                                .debt_entity_number = kCashier,
                                .pay_method = 1,
                                .cashier_value = 3,
                                .nif = "123456789"}));
  }
};

TEST_F(PastDayDocument, APurchaseOfAnArchivedDayIsFoundByItsNumber) {
  Document(500, 1, 16);
  Document(501, 1, 17);
  Document(502, 1, 18, true);
  Document(503, 17, 1);
  Document(504, 8, 2);
  // The order matters: the tables are saved before the export, and the date moves on only
  // afterwards, so that the documents belong to a past day when the dialog opens.
  ASSERT_TRUE(fdocheader.Save() && fdocdetail.Save() && fdocfooter.Save() && cashier.Save());
  const DayNumber archived = GetLogicDate();
  ASSERT_TRUE(ExportDayArchives([](std::string_view) { return false; }));
  ASSERT_EQ(SetLogicDate(archived + 1), SetLogicDateResult::kSet);

  Mesa context;
  std::string fiscal_number, tax_number;
  int process = -1;
  bool chosen = false;
  // From here on, cashier is the scripted operator and hides the global table of that name used
  // above.
  Operator cashier([&] {
    chosen = SelectDocumentOfPastDay(context, "Select Purchase Document", fiscal_number, tax_number,
                                     9, process);
  });
  ASSERT_EQ(cashier.Title(), "Select Purchase Document");
  cashier.Press("Reload");
  EXPECT_TRUE(cashier.Shows("VD 002/16\t3.00")) << cashier.Sees();
  EXPECT_FALSE(cashier.Shows("VD 002/18\t3.00")) << "cancelled";
  EXPECT_FALSE(cashier.Shows("NC 002/1\t3.00")) << "a credit note";
  EXPECT_FALSE(cashier.Shows("EX 002/2\t3.00")) << "an outside document";
  // Number 17 loads process 501 without a row being picked in the list, and the failed search for
  // 99 must not undo that.
  cashier.Press("N#").Type("17").PressKey(key::kEnter);
  cashier.Press("N#").Type("99").PressKey(key::kEnter);  // No such number: the choice stays.
  cashier.Press("OK");
  ASSERT_TRUE(cashier.Finished());
  EXPECT_TRUE(chosen);
  EXPECT_EQ(process, 501);
  EXPECT_EQ(fiscal_number, "VD 002/17");
  EXPECT_EQ(tax_number, "123456789");
  ASSERT_EQ(context.lines.size(), 1);
  EXPECT_EQ(context.lines.lines[0].product_code, kCoffee);
}

TEST_F(PastDayDocument, NothingIsHandedBackUntilADocumentIsLoaded) {
  Document(500, 17, 1);  // Only a credit note.
  Mesa context;
  std::string fiscal_number, tax_number;
  // The start values differ from the expected ones, so the checks prove that a cancelled dialog
  // writes both: chosen turns false and process goes from -1 to 0.
  int process = -1;
  bool chosen = true;
  Operator cashier([&] {
    chosen = SelectDocumentOfPastDay(context, "Select Purchase Document", fiscal_number, tax_number,
                                     9, process);
  });
  EXPECT_FALSE(cashier.Find("OK")->enabled());
  cashier.Press("Cancel");
  ASSERT_TRUE(cashier.Finished());
  EXPECT_FALSE(chosen);
  EXPECT_EQ(process, 0);
  EXPECT_TRUE(fiscal_number.empty());
}

}  // namespace
