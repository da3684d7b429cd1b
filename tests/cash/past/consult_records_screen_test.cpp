#include "cash/consult_records_screen.h"

#include "cash/credited_quantities.h"
#include "core/country.h"
#include "core/format.h"
#include "core/settings.h"
#include "network/dispatch.h"
#include "past_documents_fixture.h"
#include "screen/grob.h"
#include "screen/toolbar_result.h"
#include "shop/terminal_keys.h"
#include "support/operator.h"
#include "support/signed_chain.h"
#include "tabledb/dictionary/people.h"

namespace {

using testing::Contains;
using testing::HasSubstr;

class ConsultRecordsScreenTest : public PastDocuments {
 protected:
  static constexpr int kOne = 108;

  ConsultRecordsScreenTest() { Product(kOne, 1.00); }
  ~ConsultRecordsScreenTest() override {
    ProgramSettings.Remove("PrintCancellations");
    CountryMask = {};
    ClearExitRequest();
  }
};

TEST_F(ConsultRecordsScreenTest, AReprintIsMarkedAsADuplicateAndStoredSo) {
  PrintTemplates[0].header.push_back("Data \\dt \\hc");
  const DocumentHeaderRow header = Closed(5, {{kBread, 2}}, {13, 5});
  // The duplicate carries the date and time of the document, not those of the reprint.
  network.clock.SetNow({2024, 3, 15}, {16, 45});
  Operator cashier([] { ConsultRecordsScreen(kWaiter); });
  ASSERT_EQ(cashier.Title(), "Consult Registers");
  EXPECT_TRUE(cashier.Shows("13:05 M5 Ana\t12.30")) << cashier.Sees();
  cashier.Press("Print").PressKey(key::kEscape);
  ASSERT_TRUE(cashier.Finished());
  EXPECT_EQ(fdocheader.RowOrEmpty(header.process).doc_type, 6);
  const auto jobs = Printed();
  ASSERT_FALSE(jobs.empty()) << testing::PrintToString(QueuedTexts());
  EXPECT_THAT(jobs.back(), Contains(HasSubstr("DUPLICATED")));
  EXPECT_THAT(jobs.back(), Contains(HasSubstr("Data 15/03/24 13:05")))
      << testing::PrintToString(jobs.back());
}

TEST_F(ConsultRecordsScreenTest, DeletingADocumentCancelsItsLinesAndTakesItsMoneyBack) {
  ProgramSettings.SetInt("PrintCancellations", 1);
  PrintTemplates[1].header.push_back("Of \\dt \\hc");
  const DocumentHeaderRow header = Closed(5, {{kBread, 1}, {kCake, 1}}, {13, 5});
  // The cancellation names the document by its own date and time.
  network.clock.SetNow({2024, 3, 15}, {16, 45});
  Operator cashier([] { ConsultRecordsScreen(kWaiter); });
  cashier.Press("Delete");
  ASSERT_EQ(cashier.Title(), "Cancel Document");
  cashier.Choose("1 P104\t6.15").Press("Waste").Press("OK");
  if (cashier.Shows("Do you want to register the document again?")) cashier.Press("Cancel");
  if (cashier.Title() != "Consult Registers") cashier.PressKey(key::kEscape);
  ASSERT_EQ(cashier.Title(), "Consult Registers") << cashier.Sees();
  EXPECT_TRUE(fdocheader.RowOrEmpty(header.process).canceled);
  EXPECT_EQ(fdocdetail.RowOrEmpty(header.process, 1).operation_type, 3);
  EXPECT_EQ(fdocdetail.RowOrEmpty(header.process, 2).operation_type, 2);
  const std::vector<CashierMovement> back = MovementsOf(33);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].credit_entity_number, kCashier);
  EXPECT_EQ(back[0].debt_entity_type, CashierEntity::kOther);
  EXPECT_DOUBLE_EQ(back[0].cashier_value, 12.30);
  const auto jobs = Printed();
  EXPECT_THAT(jobs, Contains(Contains(HasSubstr("CANCELLATION"))));
  EXPECT_THAT(jobs, Contains(Contains(HasSubstr("Of 15/03/24 13:05"))))
      << testing::PrintToString(jobs);
  EXPECT_FALSE(cashier.Find("Delete")->enabled()) << "a cancelled document";
  cashier.PressKey(key::kEscape);
}

TEST_F(ConsultRecordsScreenTest, ACreditNoteCreditsPartOfALineOnce) {
  CountryMask = CountryFeature::kPortugueseRules;
  ASSERT_TRUE(DrawSigningKey());
  ASSERT_TRUE(gtrlaccs.Insert({.group_code = 0, .access_id = 530, .allow = 1}));  // Credit notes.
  const DocumentHeaderRow header = Closed(5, {{kOne, 3}}, {13, 5});
  // F4 moves the selected line's quantity, as the product key does.
  ASSERT_TRUE(gtrlttec.InsertOrUpdate({.mtec_post = 1, .mtec_codg = key::kF4, .mtec_func = 3}));
  LoadTerminalKeyMap();
  // What it credits is stored before the credit note goes to the server, so that no terminal
  // credits the same lines again meanwhile.
  std::vector<bool> sent_when_stored;
  const TableWatch stored = refundedquantity.Watch([&] {
    if (refundedquantity.empty()) return;
    sent_when_stored.push_back(IsNetMessageQueued([](const NetMessage& message) {
      return !message.body.empty() && message.body[0] == TypeByte(NetMessageType::kRegistaMesa);
    }));
  });
  Operator cashier([] { ConsultRecordsScreen(kWaiter); });
  cashier.Press("Credit Note");
  ASSERT_EQ(cashier.Title(), "Credit Note");
  cashier.Press("Qty").Type("2").PressKey(key::kEnter);
  cashier.Choose("3 P108\t3.00");
  cashier.PressKey(key::kF4);
  cashier.Press("OK");
  Settle();
  ASSERT_EQ(cashier.Title(), "Consult Registers") << cashier.Sees();
  const std::optional<DocumentHeaderRow> credit =
      fdocheader.FindByFields(&DocumentHeaderRow::doc_type, 17);
  ASSERT_TRUE(credit);
  EXPECT_DOUBLE_EQ(credit->total, -2.00);
  const std::vector<RefundedQuantityRow> credited = refundedquantity.RowsWithKey(header.process);
  ASSERT_EQ(credited.size(), 1u);
  EXPECT_DOUBLE_EQ(credited[0].qnt, 2);
  ASSERT_FALSE(sent_when_stored.empty());
  EXPECT_FALSE(sent_when_stored.front()) << "the credit note went before its quantities";

  cashier.Choose("13:05 M5 Ana\t3.00");
  EXPECT_FALSE(cashier.Find("Delete")->enabled()) << "a credited document stays";
  cashier.Press("Credit Note");
  EXPECT_TRUE(cashier.Shows("1 P108\t1.00")) << cashier.Sees();
  cashier.Press("Cancel").PressKey(key::kEscape);
  EXPECT_TRUE(cashier.Finished());
}

}  // namespace

namespace {

// A reprint without details asks for the meals; leaving the question keeps the stored count.
TEST_F(ConsultRecordsScreenTest, AReprintWithoutDetailsKeepsThePeopleWhenTheMealsAreNotGiven) {
  const DocumentHeaderRow header = Closed(5, {{kBread, 2}}, {13, 5});
  ASSERT_EQ(header.persons, 2);
  Operator cashier([] { ConsultRecordsScreen(kWaiter); });
  cashier.Press("Print N.Desc.");
  ASSERT_EQ(cashier.Title(), "Meals") << cashier.Sees();
  cashier.PressKey(key::kEscape);
  ClearExitRequest();
  EXPECT_EQ(fdocheader.RowOrEmpty(header.process).persons, 2);
  ASSERT_EQ(cashier.Title(), "Consult Registers") << cashier.Sees();
  cashier.Press("Print N.Desc.");
  cashier.Type("4").PressKey(key::kEnter);
  EXPECT_EQ(fdocheader.RowOrEmpty(header.process).persons, 4);
  cashier.PressKey(key::kEscape);
  EXPECT_TRUE(cashier.Finished());
}

}  // namespace

namespace {

// Each buyer named without a number is remembered under the document's own process.
TEST_F(ConsultRecordsScreenTest, AReceiptReprintedAsASaleAsksItsBuyerUnderItsOwnProcess) {
  const DocumentHeaderRow header = Closed(5, {{kBread, 2}}, {13, 5}, 3);
  ASSERT_EQ(header.doc_type, 3);
  CountryMask = CountryFeature::kAngolanRules;  // Where the buyer's data are asked.
  Operator cashier([] { ConsultRecordsScreen(kWaiter); });
  cashier.Press("Print");
  ASSERT_EQ(cashier.Title(), "Fiscal Data") << cashier.Sees();
  cashier.Press("Name").Type("rita").PressKey(key::kEnter).Press("OK");
  ASSERT_EQ(cashier.Title(), "Consult Registers") << cashier.Sees();
  cashier.PressKey(key::kEscape);
  ASSERT_TRUE(cashier.Finished());
  EXPECT_EQ(fdocheader.RowOrEmpty(header.process).doc_type, 1);
  const std::string reference = Format("#%d", header.process);
  EXPECT_TRUE(fiscaldata.ExistsByKey(reference)) << reference;
  EXPECT_FALSE(fiscaldata.ExistsByKey(std::string("#-1")));
  for (const CashierMovement& row : MovementsOf(117)) EXPECT_EQ(row.nif, reference);
}

}  // namespace

namespace {

// The money would never come back from a till that the employee may not work on.
TEST_F(ConsultRecordsScreenTest, ACancellationFromAnotherEmployeesTillIsRefusedBeforeAnything) {
  const DocumentHeaderRow header = Closed(5, {{kBread, 1}}, {13, 5});
  CashierDefinition till = gtrlcaix.RowOrEmpty(kCashier);
  till.single_user = 1;
  ASSERT_TRUE(gtrlcaix.Update(till));
  ASSERT_TRUE(session.Insert({.abs_number = 900,
                              .cashier_code = kCashier,
                              .shift_number = till.turno,
                              .operation_type = SessionOperationType::kCashierOpened,
                              .employee_code = 99}));
  ASSERT_TRUE(gtrlaccs.Insert({.group_code = 0, .access_id = 527, .allow = 0}));
  Operator cashier([] { ConsultRecordsScreen(kWaiter); });
  cashier.Press("Delete");
  EXPECT_TRUE(cashier.Shows("This cashier was assigned to user: ")) << cashier.Sees();
  cashier.Press("OK");
  ASSERT_EQ(cashier.Title(), "Consult Registers") << cashier.Sees();
  cashier.PressKey(key::kEscape);
  ASSERT_TRUE(cashier.Finished());
  EXPECT_FALSE(fdocheader.RowOrEmpty(header.process).canceled);
  EXPECT_EQ(fdocdetail.RowOrEmpty(header.process, 1).operation_type, 1);
  EXPECT_TRUE(MovementsOf(33).empty());
}

}  // namespace

namespace {

// A reprint writes its header back: it must be the stored one, not the one read at first.
TEST_F(ConsultRecordsScreenTest, AReprintKeepsACorrectionMadeMeanwhile) {
  const DocumentHeaderRow header = Closed(5, {{kBread, 2}}, {13, 5});
  Operator cashier([] { ConsultRecordsScreen(kWaiter); });
  cashier.Do([&] {
    DocumentHeaderRow corrected = fdocheader.RowOrEmpty(header.process);
    corrected.opening_emp = 42;
    ASSERT_TRUE(fdocheader.Update(corrected));
    ASSERT_TRUE(fdocheader.Save());
  });
  cashier.Refresh().Press("Print").PressKey(key::kEscape);
  ASSERT_TRUE(cashier.Finished());
  const DocumentHeaderRow stored = fdocheader.RowOrEmpty(header.process);
  EXPECT_EQ(stored.opening_emp, 42);
  EXPECT_EQ(stored.doc_type, 6);
}

}  // namespace

namespace {

// The list is sorted by closing time: a document that another terminal closed earlier comes in
// above the chosen row, and the reprint must still be that row's.
TEST_F(ConsultRecordsScreenTest, TheChosenRowKeepsItsDocumentWhenAnEarlierOneArrives) {
  const DocumentHeaderRow first = Closed(5, {{kBread, 2}}, {13, 5});
  const DocumentHeaderRow chosen = Closed(7, {{kBread, 1}}, {13, 30});
  const DocumentHeaderRow last = Closed(9, {{kOne, 3}}, {14, 0});
  Operator cashier([] { ConsultRecordsScreen(kWaiter); });
  cashier.Choose("13:30 M7 Ana\t6.15");
  DocumentHeaderRow earlier{};
  cashier.Do([&] { earlier = Closed(3, {{kCake, 1}, {kOne, 1}}, {12, 40}); });
  ASSERT_TRUE(cashier.Shows("12:40 M3 Ana\t7.15")) << cashier.Sees();
  ASSERT_TRUE(cashier.Shows("Registers\n4\n")) << cashier.Sees();
  EXPECT_TRUE(cashier.Shows("Movements\n1 P104\t6.15\n")) << cashier.Sees();
  cashier.Press("Print").PressKey(key::kEscape);
  ASSERT_TRUE(cashier.Finished());
  EXPECT_EQ(fdocheader.RowOrEmpty(chosen.process).doc_type, 6);
  for (const DocumentHeaderRow& other : {first, last, earlier}) {
    EXPECT_EQ(fdocheader.RowOrEmpty(other.process).doc_type, 1) << "table " << other.table_id;
  }
  const auto jobs = Printed();
  ASSERT_FALSE(jobs.empty());
  EXPECT_THAT(jobs.back(), Contains(HasSubstr("DUPLICATED")));
  EXPECT_THAT(jobs.back(), Contains(HasSubstr(Format("RECEIPT %03d/", chosen.doc_number))))
      << testing::PrintToString(jobs.back());
  EXPECT_THAT(jobs.back(), Contains(AllOf(HasSubstr("TOTAL"), HasSubstr(" 6.15"))))
      << testing::PrintToString(jobs.back());
}

}  // namespace
