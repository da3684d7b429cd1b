/*
 * Tests cancelling a closed document of the current day and giving its money back. A document is
 * closed through the fixture, FindCancellationTarget looks in the day's records for who still
 * holds the money, CancelArchivedDocument marks the header and lines, and CancelDocumentPayments
 * books the return as movements of doc_type 33. These are separate calls, so each test runs just
 * the ones it needs. The checks read the global tables, which the daily records write through to.
 */
#include "cash/document_cancellation.h"

#include "core/format.h"
#include "core/translation.h"
#include "network/lock_client.h"
#include "network/lock_message.h"
#include "past_documents_fixture.h"
#include "shop/document_series.h"
#include "support/scripted_terminal.h"

namespace {

using testing::ElementsAre;

class DocumentCancellation : public PastDocuments {
 protected:
  // Loads the document into a context as the consult screen holds it.
  static Mesa Loaded(const DocumentHeaderRow& header) {
    Mesa context;
    context.Reset(header.table_id, header.local, true);
    // Tests set canceled on this copy to ask for a cancellation; the row in fdocheader stays open
    // until CancelArchivedDocument succeeds.
    context.opening = header;
    return context;
  }

  // Tests pass an offset from a header's abs_number, since that number decides whether the event
  // lies before or after the document.
  static void Session(int abs_number, SessionOperationType type, int employee, int cashier = 0) {
    EXPECT_TRUE(session.Insert({.abs_number = abs_number,
                                .cashier_code = cashier,
                                .operation_type = type,
                                .employee_code = employee}));
  }
};

TEST_F(DocumentCancellation, CancellingMarksTheLinesAndTheHeaderAndTakesTheMoneyBack) {
  const DocumentHeaderRow header = Closed(5, {{kBread, 1}, {kCake, 1}}, {12, 0});
  ASSERT_DOUBLE_EQ(header.total, 12.30);
  const std::unique_ptr<DailyRecords> records = Today();
  const std::optional<CancellationTarget> target = FindCancellationTarget(header, *records);
  ASSERT_TRUE(target);
  EXPECT_EQ(target->entity, CashierEntity::kCashier);
  EXPECT_EQ(target->number, kCashier);

  Mesa context = Loaded(header);
  context.opening.canceled = true;
  FechoMesa record;
  const std::set<int> waste{1};
  ASSERT_TRUE(
      CancelArchivedDocument(context, *records, record, {.waste = &waste, .employee = kWaiter}));
  CancelDocumentPayments(header, *records, *target);

  EXPECT_TRUE(fdocheader.RowOrEmpty(header.process).canceled);
  EXPECT_EQ(fdocdetail.RowOrEmpty(header.process, 1).operation_type, 3);
  EXPECT_EQ(fdocdetail.RowOrEmpty(header.process, 2).operation_type, 2);
  EXPECT_EQ(fdocdetail.RowOrEmpty(header.process, 2).relation_seq_number, 2);
  // The return turns the sale round: the till that received the money is now the credit side, and
  // kOther with number 0 is the debt side. One cash payment gives one movement of 2 x 6.15 =
  // 12.30.
  const std::vector<CashierMovement> back = MovementsOf(33);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].credit_entity_type, CashierEntity::kCashier);
  EXPECT_EQ(back[0].credit_entity_number, kCashier);
  EXPECT_EQ(back[0].debt_entity_type, CashierEntity::kOther);
  EXPECT_EQ(back[0].debt_entity_number, 0);
  EXPECT_DOUBLE_EQ(back[0].cashier_value, 12.30);
  EXPECT_EQ(back[0].description.substr(0, 10), "Canc Tick ");
}

// The movement's description is the till's own text, in the till's language.
TEST_F(DocumentCancellation, TheMovementIsDescribedInTheLanguageOfTheTill) {
  const DocumentHeaderRow header = Closed(5, {{kBread, 1}}, {12, 0});
  const std::unique_ptr<DailyRecords> records = Today();
  RS_dictionary dictionary;
  dictionary.Add("pt-PT", "Canc %s %s/%d\aLEN 18", "Anul %s %s/%d");
  SetProgramDictionary(dictionary);
  ASSERT_TRUE(SetCurrentLanguage("pt-PT"));
  CancelDocumentPayments(header, *records, {.entity = CashierEntity::kCashier, .number = kCashier});
  // The dictionary is global, so it is emptied before the ASSERT below, which would leave the test
  // at once on failure.
  SetProgramDictionary({});
  ASSERT_EQ(MovementsOf(33).size(), 1u);
  EXPECT_EQ(
      MovementsOf(33)[0].description,
      Format("Anul Tick %s/%d", GetDocumentSeriesOfDocument(header.process), header.doc_number));
}

// Two terminals may open the dialog on the same document; the second finds it cancelled.
TEST_F(DocumentCancellation, ADocumentCancelledMeanwhileIsNotCancelledTwice) {
  const DocumentHeaderRow header = Closed(5, {{kBread, 1}}, {12, 0});
  const std::unique_ptr<DailyRecords> records = Today();
  // Both contexts are loaded before either one cancels, so the second cannot know of the first.
  // Its refusal has to come from the stored document.
  Mesa first = Loaded(header);
  Mesa second = Loaded(header);
  first.opening.canceled = second.opening.canceled = true;
  FechoMesa record;
  // An empty set still asks for a cancellation, with no line wasted; leaving waste out, as in the
  // last call, asks for a plain rewrite.
  const std::set<int> waste;
  ASSERT_TRUE(CancelArchivedDocument(first, *records, record, {.waste = &waste}));
  EXPECT_FALSE(CancelArchivedDocument(second, *records, record, {.waste = &waste}));
  // A rewrite, such as a reprint's, is no cancellation.
  EXPECT_TRUE(CancelArchivedDocument(first, *records, record, {}));
}

// Terminal 2 cancels the document at the same moment: while it holds the server's lock on it,
// this terminal is refused; once terminal 2 has let go, this one may try again.
TEST_F(DocumentCancellation, TwoTerminalsCancellingAtOnceCancelItOnce) {
  const DocumentHeaderRow header = Closed(5, {{kBread, 1}}, {12, 0});
  // The name has to equal the lock CancelArchivedDocument requests, one for each process number;
  // otherwise the two terminals would not get in each other's way.
  const std::string lock = Format("CANCEL%d", header.process);
  ScriptedTerminal two(2);
  ASSERT_TRUE(two.connected());
  two.Send(kToServer, EncodeLockMessage({NetMessageType::kRequestLock, lock, 0}));
  // Without waiting for the grant, this terminal could ask first and get the lock itself.
  ASSERT_TRUE(two.WaitForType(TypeByte(NetMessageType::kAcceptLock)));
  const std::unique_ptr<DailyRecords> records = Today();
  Mesa context = Loaded(header);
  context.opening.canceled = true;
  FechoMesa record;
  const std::set<int> waste;
  EXPECT_FALSE(CancelArchivedDocument(context, *records, record, {.waste = &waste}));
  EXPECT_FALSE(fdocheader.RowOrEmpty(header.process).canceled);
  EXPECT_EQ(fdocdetail.RowOrEmpty(header.process, 1).operation_type, 1);
  DiscardQueuedMessages();

  two.Send(kToServer, EncodeLockMessage({NetMessageType::kReleaseLock, lock, 0}));
  // The release travels over the connection and has to reach the server before the retry. The
  // later Settle does the same for this terminal's own release before the status is read.
  Settle();
  EXPECT_TRUE(CancelArchivedDocument(context, *records, record, {.waste = &waste}));
  Settle();
  EXPECT_EQ(GetLockStatus(lock), kLockFree) << "let go";
}

TEST_F(DocumentCancellation, TheTargetIsRefusedOnceTheMoneyHasLeftItsHolder) {
  const DocumentHeaderRow header = Closed(5, {{kBread, 1}}, {12, 0});
  const std::unique_ptr<DailyRecords> records = Today();
  ASSERT_TRUE(FindCancellationTarget(header, *records));

  // The records were opened before this row is added and the answer still changes, so
  // FindCancellationTarget sees the session table as it is now.
  Session(header.abs_number + 5, SessionOperationType::kCashierClosed, 0, kCashier);
  EXPECT_FALSE(FindCancellationTarget(header, *records)) << "the cashier closed since";
  ASSERT_TRUE(session.Erase({.abs_number = header.abs_number + 5}));

  // With ESTSES, a second session of the closer that ended after the document counts too.
  ASSERT_TRUE(SetConfigInt("ESTSES", 1));
  // At abs_number - 1 the clock-out lies before the document and does no harm; the one at + 3 lies
  // after it and rules the target out.
  Session(header.abs_number - 1, SessionOperationType::kClockOut, kWaiter);
  EXPECT_TRUE(FindCancellationTarget(header, *records));
  Session(header.abs_number + 3, SessionOperationType::kClockOut, kWaiter);
  EXPECT_FALSE(FindCancellationTarget(header, *records));
}

TEST_F(DocumentCancellation, ADocumentOfTypeZeroMovedNoMoney) {
  const std::unique_ptr<DailyRecords> records = Today();
  // There are two answers here: a filled optional means the document can be cancelled, and an
  // empty entity inside it means nobody has to give money back.
  const std::optional<CancellationTarget> target =
      FindCancellationTarget({.process = 77, .doc_type = 0}, *records);
  ASSERT_TRUE(target);
  EXPECT_FALSE(target->entity);
}

TEST_F(DocumentCancellation, TheMoneyComesBackInItsMethodsOnlyWithCnlorg) {
  const DocumentHeaderRow header = Closed(
      5, {{kBread, 2}}, {12, 0}, 1, {{.amount = 6.15, .method = 1}, {.amount = 6.15, .method = 2}});
  const std::unique_ptr<DailyRecords> records = Today();
  const CancellationTarget target{.entity = CashierEntity::kCashier, .number = kCashier};

  // Without CNLORG the whole 12.30 goes back as one row in method 1, although half of it was paid
  // in method 2.
  CancelDocumentPayments(header, *records, target);
  std::vector<std::pair<int, double>> found;
  for (const CashierMovement& row : MovementsOf(33))
    found.emplace_back(row.pay_method, row.cashier_value);
  EXPECT_THAT(found, ElementsAre(std::pair(1, 12.30)));

  ASSERT_TRUE(SetConfigInt("CNLORG", 1));
  // This call adds to the first one's row instead of replacing it, hence three rows.
  // CancelDocumentPayments does not look for an earlier return, so a caller must run it once for
  // each cancellation.
  CancelDocumentPayments(header, *records, target);
  found.clear();
  for (const CashierMovement& row : MovementsOf(33))
    found.emplace_back(row.pay_method, row.cashier_value);
  EXPECT_THAT(found, testing::UnorderedElementsAre(std::pair(1, 12.30), std::pair(1, 6.15),
                                                   std::pair(2, 6.15)));
}

TEST_F(DocumentCancellation, ASaleOnAccountSettledTheSameDayComesBackFromTheNearestSettlement) {
  const DocumentHeaderRow header = Closed(5, {{kBread, 1}}, {12, 0});
  const CashierMovement sale = ChargeToClient();
  ASSERT_EQ(sale.cashier_hour, "12:00");
  const std::unique_ptr<DailyRecords> records = Today();
  EXPECT_FALSE(FindCancellationTarget(header, *records)) << "not settled";
  int number = 900;
  for (const auto& [hour, till] :
       {std::pair("11:00", 2), std::pair("11:50", 3), std::pair("12:10", 4)}) {
    // The rows share the sale's abs_number, client, method and value, so the hour is what has to
    // decide between the tills.
    ASSERT_TRUE(cashier.Insert({.doc_type = 30,
                                .doc_number = ++number,
                                .abs_number = sale.abs_number,
                                .cashier_hour = hour,
                                .debt_entity_type = CashierEntity::kCashier,
                                .debt_entity_number = till,
                                .credit_entity_type = CashierEntity::kClientAccount,
                                .credit_entity_number = kClient,
                                .pay_method = sale.pay_method,
                                .cashier_value = sale.cashier_value}));
  }
  const std::optional<CancellationTarget> target = FindCancellationTarget(header, *records);
  ASSERT_TRUE(target);
  EXPECT_EQ(target->entity, CashierEntity::kCashier);
  // From the sale at 12:00, the 11:00 settlement is 60 minutes away and those at 11:50 and 12:10
  // are 10 each; the tie goes to 11:50, till 3.
  EXPECT_EQ(target->number, 3);
}

TEST_F(DocumentCancellation, CancellingACreditNoteReleasesItsQuantities) {
  ASSERT_TRUE(refundedquantity.Insert({.process = 1, .seq_number = 1, .qnt = 2, .credit_note = 9}));
  ASSERT_TRUE(refundedquantity.Insert({.process = 1, .seq_number = 2, .qnt = 1, .credit_note = 8}));
  // Rows are matched by credit note, not by process: both belong to process 1, and the one of note
  // 8 stays.
  EraseCreditNoteQuantities(9, refundedquantity);
  ASSERT_EQ(refundedquantity.size(), 1);
  EXPECT_EQ(refundedquantity.GetRowCopyAt(0).credit_note, 8);
}

}  // namespace
