#include "cash/credited_quantities.h"

#include "past_documents_fixture.h"

namespace {

class CreditedQuantities : public PastDocuments {
 protected:
  static LinhaDetalhe Line(int seq, int product, double quantity) {
    LinhaDetalhe line = LinhaDetalhe::CreateForProduct(product, quantity, 1.00, kWaiter);
    line.process = 40;
    line.seq_number = seq;
    return line;
  }
};

TEST_F(CreditedQuantities, WhatIsLeftToCreditDropsWhatWasCreditedWhole) {
  ASSERT_TRUE(
      refundedquantity.Insert({.process = 40, .seq_number = 1, .qnt = 2, .credit_note = 90}));
  ASSERT_TRUE(
      refundedquantity.Insert({.process = 40, .seq_number = 2, .qnt = 0.25, .credit_note = 90}));
  ASSERT_TRUE(
      refundedquantity.Insert({.process = 40, .seq_number = 2, .qnt = 0.25, .credit_note = 91}));
  ASSERT_TRUE(
      refundedquantity.Insert({.process = 40, .seq_number = 4, .qnt = 1, .credit_note = 91}));
  ListaDetalhe lines;
  lines.lines = {Line(1, kCoffee, 3), Line(2, kWine, 0.5), Line(3, kSoup, 1)};
  LineData extra = Line(4, kCoffee, 1);
  lines.lines[2].addons.push_back(extra);

  RemoveCreditedQuantities(lines);

  ASSERT_EQ(lines.size(), 2);  // Line 2 was credited whole, over two credit notes.
  EXPECT_DOUBLE_EQ(lines.lines[0].qnt, 1);
  EXPECT_EQ(lines.lines[1].seq_number, 3);
  EXPECT_TRUE(lines.lines[1].addons.empty()) << "its add-on was credited whole";
}

// Two pieces of one document line moved apart are one credit of that line.
TEST_F(CreditedQuantities, PiecesOfOneLineAreRecordedTogether) {
  ListaDetalhe credited;
  credited.lines = {Line(1, kCoffee, 1), Line(2, kWine, 1), Line(1, kCoffee, 1)};
  ::Table<RefundedQuantityRow> edit;
  RecordCreditedQuantities(91, credited, edit);
  ASSERT_EQ(edit.size(), 2);
  EXPECT_DOUBLE_EQ(edit.RowOrEmpty(40, 1, 91).qnt, 2);
  EXPECT_DOUBLE_EQ(edit.RowOrEmpty(40, 2, 91).qnt, 1);
}

}  // namespace

#include "service/closing/line_transfer.h"

namespace {

// Merged, two lines of the document would be credited as one, and one of them never.
TEST_F(CreditedQuantities, LinesOfADocumentAreNotMergedWhileTheyAreCredited) {
  Mesa reference;
  reference.Reset(5, kArea, true);
  reference.lines.lines = {Line(1, kCoffee, 1), Line(2, kCoffee, 1)};
  reference.lines.Recompute();
  Mesa credit;
  credit.Reset(0, kArea, true);
  for (Mesa* context : {&reference, &credit}) context->keep_lines_apart = true;
  TransferSelections selections;
  for (int move = 0; move < 2; ++move) {
    ASSERT_TRUE(Mesa::TransferLines(TransferKind::kSelectedToRight, selections, reference, credit,
                                    1, false));
  }
  ASSERT_EQ(credit.lines.size(), 2);
  EXPECT_NE(credit.lines.lines[0].seq_number, credit.lines.lines[1].seq_number);
}

}  // namespace
