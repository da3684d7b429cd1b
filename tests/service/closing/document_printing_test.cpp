/*
 * Checks what comes out on paper when a table is consulted, closed or refunded, and what is stored
 * beside it. The fixture sets up one printer, a line layout and three templates; a test then
 * changes an area option or a template, prints or closes table 5, and reads the spooled papers
 * back as lists of text lines. The templates live in one global list that tests address by
 * position, so its order matters. The tax summary and the choice of template by document type are
 * tested without the fixture.
 */
#include "service/closing/document_printing.h"

#include "core/file.h"
#include "core/money.h"
#include "devices/device_config.h"
#include "printing/print_job.h"
#include "printing/print_job_send.h"
#include "printing/print_templates.h"
#include "printing/spool_file.h"
#include "service/closing/fiscal_doc_ref.h"
#include "shop/loyalty_points.h"
#include "shop/tax_numbers.h"
#include "support/closing_fixture.h"
#include "tabledb/dictionary/printing.h"

namespace {

using testing::Contains;
using testing::HasSubstr;

class DocumentPrinting : public ClosingTest {
 protected:
  static constexpr int kPrinter = 1;

  DocumentPrinting() {
    site.Write(
        "files/data/gtrldrvs.win",
        "[CONNECTIONS]\r\n\r\n[01010001]\r\nDEV_ID=0x01010002\r\nNAME=Bar\r\nPOSTO=1\r\n\r\n");
    // Reads the file written just above, so the order of these two steps matters.
    EXPECT_TRUE(LoadDeviceConfig());
    FindNextSpoolNumber();
    // The bill layout: quantity, name, total.
    for (const LayoutFieldRow& row :
         {LayoutFieldRow{1, 1, 0, 40, 1, 0x1513}, LayoutFieldRow{1, 1, 1, 1, 4, 4},
          LayoutFieldRow{1, 1, 3, 6, 24, 2}, LayoutFieldRow{1, 1, 6, 31, 10, 4}}) {
      EXPECT_TRUE(gtrltcdc.InsertOrUpdate(row));
    }
    // Both zones lead to the same printer, so paper sent to either is found by Printed.
    for (const int zone : {1, 2}) {
      EXPECT_TRUE(
          gtrltzon.InsertOrUpdate({.zimp_czon = zone, .zimp_cloc = kArea, .zimp_cimp = kPrinter}));
    }
    // Tests change these by index: 1 is the receipt and 2 the refund. The whole list is assigned
    // anew for each test, so edits do not carry over, but an insertion within a test shifts the
    // entries after it.
    PrintTemplates = {{.key = TemplateKey(kCheckTemplate, 0),
                       .header = {"CHECK \\nd"},
                       .footer = {"TAX \\tx", "TOTAL \\vt"}},
                      {.key = TemplateKey(kReceiptTemplate, 0),
                       .header = {"\\ds", "NIF \\nc", "\\dc \\nd"},
                       .footer = {"TOTAL \\vt"}},
                      {.key = TemplateKey(kRefundTemplate, 0),
                       .header = {"REFUND \\nd"},
                       .footer = {"TOTAL \\vt"}}};
  }

  // Reading leaves the papers spooled, so a later call in the same test returns the earlier ones
  // too.
  static std::vector<std::vector<std::string>> Printed() { return SpooledDocuments(kPrinter); }

  // Adds the option to the stored row and writes it back, so the area's other fields stay as they
  // were.
  static void SetAreaOption(AreaOption option) {
    AreaRow area = gtrltloc.RowOrEmpty(kArea);
    area.mloc_autf.Set(option);
    EXPECT_TRUE(gtrltloc.Update(area));
  }
};

TEST_F(DocumentPrinting, ASubtotalWithoutVatShowsTheNetLinesAndTheTax) {
  SetAreaOption(AreaOption::kVatNotIncluded);
  constexpr int kDish = 105;
  Product(kDish, 10.00);
  Mesa& table = *FindMesa(5);
  ASSERT_EQ(table.RetryLockWhileShort(0), 0);
  ListaDetalhe request;
  request.AppendAndRecompute(
      LinhaDetalhe::CreateForProduct(kDish, 1, table.ProductPrice(kWaiter, kDish), kWaiter));
  ASSERT_EQ(table.AddRequest(request, kWaiter, 0, 0, 1, false), RequestResult::kOk);
  table.Unlock(true);
  Settle();
  // The price of 10.00 is net here, and 23% on top makes 10.00 + 2.30 = 12.30. The paper must keep
  // the three apart: net on the line, tax and total in the footer.
  ASSERT_DOUBLE_EQ(table.total(), 12.30);

  table.PrintSubtotal(kWaiter, false, 0);

  const auto jobs = Printed();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_THAT(jobs[0], Contains(AllOf(testing::StartsWith("   1 "), HasSubstr("10.00"))));
  EXPECT_THAT(jobs[0], Contains(AllOf(HasSubstr("TAX"), HasSubstr("2.30"))));
  EXPECT_THAT(jobs[0], Contains(AllOf(HasSubstr("TOTAL"), HasSubstr("12.30"))));
  EXPECT_TRUE(table.state.subtotal_printed);
  // PrintSubtotal has to give back any lock it took.
  EXPECT_EQ(table.lock_count, 0);
}

// The withholding line is left out of the consultation, and the table is stored once with it.
TEST_F(DocumentPrinting, ASubtotalStoresTheTableWholeAndOnlyUnderItsLock) {
  constexpr int kWithholding = 106;
  Product(kWithholding, 0, ProductType::kWithholding);
  Mesa& table = Ordered(5, {{kWine, 1}, {kWithholding, 1}});
  // Copied before printing, to show that leaving the withholding line off the paper does not drop
  // it from the table.
  const ListaDetalhe lines = table.lines;

  table.PrintSubtotal(kWaiter, false, 0);
  // A second Mesa loaded from the file shows what is stored, apart from what the table holds in
  // memory.
  Mesa stored;
  stored.Reset(5, kArea, true);
  ASSERT_TRUE(stored.LoadFromPacked(AsBytes(site.Read("temp/gtrl0005.000"))));
  EXPECT_EQ(stored.lines, lines);
  EXPECT_TRUE(stored.state.subtotal_printed);

  // Printed again without the lock: the stored table is left as it is.
  const std::string image = site.Read("temp/gtrl0005.000");
  table.PrintSubtotal(kWaiter, false, 0);
  EXPECT_EQ(site.Read("temp/gtrl0005.000"), image);
  EXPECT_EQ(table.lines, lines);
  // Both calls print, although the second left the stored file unchanged.
  EXPECT_EQ(Printed().size(), 2u);
}

TEST_F(DocumentPrinting, AReceiptIsPrintedOnlyOnceItsDocumentIsStored) {
  SetAreaOption(AreaOption::kReceiptOnClosing);
  ASSERT_TRUE(Close(Ordered(5, {{kWine, 1}}), Record(3), kCashPayMethod));
  const auto jobs = Printed();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_THAT(jobs[0], Contains(HasSubstr("TOTAL")));
  // Its number is the one of its fiscal record, which the audit file lists, type letters and all.
  const std::optional<DocumentHeaderRow> document =
      fdocheader.FindByFields(&DocumentHeaderRow::table_id, 5);
  ASSERT_TRUE(document);
  // The header found by table number gives the process, which together with the document kind is
  // the key of the fiscal record.
  const std::optional<FiscalDocRef> fiscal =
      fdochash.FindByKey(FiscalDocKind::kInvoice, document->process);
  ASSERT_TRUE(fiscal);
  EXPECT_EQ(FormatFiscalDocNumber(*fiscal), "VD 002/1");
  // Without HasSubstr the whole printed line has to be equal, here the one made by \dc \nd in the
  // receipt's header.
  EXPECT_THAT(jobs[0], Contains("Cash Sale VD 002/1")) << testing::PrintToString(jobs);
}

// Once the day was closed before midnight, the receipt belongs to the new business day, as do
// its kitchen tickets and its stored document, at the time of day it was made.
TEST_F(DocumentPrinting, AReceiptIsDatedByItsBusinessDayAtTheTimeOfDay) {
  // The business day moves to the 16th while the clock is set to 22:40 on the 15th. The receipt
  // must take its date from the first and its time from the second, giving 16/03/24 22:40.
  ASSERT_EQ(SetLogicDate(DateToDayNumber({2024, 3, 16})), SetLogicDateResult::kSet);
  network.clock.SetNow({2024, 3, 15}, {22, 40, 0});
  PrintTemplates[1].header.push_back("Data \\dt \\hc");
  SetAreaOption(AreaOption::kReceiptOnClosing);
  ASSERT_TRUE(Close(Ordered(5, {{kWine, 1}}), Record(3), kCashPayMethod));
  const auto jobs = Printed();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_THAT(jobs[0], Contains(HasSubstr("Data 16/03/24 22:40"))) << testing::PrintToString(jobs);
  const std::optional<DocumentHeaderRow> document =
      fdocheader.FindByFields(&DocumentHeaderRow::table_id, 5);
  ASSERT_TRUE(document);
  EXPECT_EQ(document->doc_date, DateToDayNumber({2024, 3, 16}));
}

TEST_F(DocumentPrinting, AReceiptWithoutTheCompanyFieldsIsNotPrinted) {
  // Drops the \ds and NIF \nc lines of the fixture's receipt, the two fields whose absence stops
  // the printing.
  PrintTemplates[1].header = {"\\dc \\nd"};
  SetAreaOption(AreaOption::kReceiptOnClosing);
  // Called only to take out the messages queued so far, so that the check below sees those of the
  // close.
  QueuedTexts();
  ASSERT_TRUE(Close(Ordered(5, {{kWine, 1}}), Record(3), kCashPayMethod));
  EXPECT_TRUE(Printed().empty());
  EXPECT_THAT(QueuedTexts(), Contains(HasSubstr("'taxing number' and the 'company name'")));
  EXPECT_EQ(fdocheader.size(), 1) << "the document is written all the same";
}

// A buyer without a tax number is remembered under the document's pseudo number: the receipt
// names the buyer and prints no tax number, rather than the pseudo number as if it were one.
TEST_F(DocumentPrinting, ABuyerWithoutATaxNumberIsNamedWithoutThePseudoNumber) {
  PrintTemplates[1].header.push_back("BUYER \\ol NIF \\cl.");
  SetAreaOption(AreaOption::kReceiptOnClosing);
  const std::string pseudo = PseudoTaxNumberOf(41);
  // The name is stored under the pseudo number before the close, because the payment carries that
  // number and the receipt has to find the name by it.
  ASSERT_TRUE(SaveFiscalEntity(pseudo, "Ana Silva", "Rua do Sol"));
  Mesa& table = Ordered(5, {{kWine, 1}});
  ASSERT_TRUE(
      Close(table, Record(3, {{.amount = 10.00, .method = kCashPayMethod, .nif = pseudo}})));
  const auto jobs = Printed();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_THAT(jobs[0], Contains(HasSubstr("BUYER Ana Silva"))) << testing::PrintToString(jobs);
  // Not around Contains means that no line of the paper may hold the pseudo number.
  EXPECT_THAT(jobs[0], testing::Not(Contains(HasSubstr(pseudo)))) << testing::PrintToString(jobs);
}

// The points are earned by the written document: the slip shows its number and the client has them.
TEST_F(DocumentPrinting, ThePointsSlipFollowsTheWrittenDocument) {
  ASSERT_TRUE(SavePointsScheme({.active = true,
                                .value_per_point = 1,
                                .has_rounding = true,
                                .printer = kPrinter,
                                .allow_discount = true}));
  // In key order, before the refund's.
  PrintTemplates.insert(
      PrintTemplates.end() - 1,
      {.key = TemplateKey(kPointsTemplate, 0), .header = {"POINTS \\rs"}, .footer = {"DOC \\nd"}});
  Mesa& table = *FindMesa(5);
  // Set before the order and the close, since the points go to the client of the table's opening.
  table.opening.client_code = kClient;
  Ordered(5, {{kWine, 1}});
  ASSERT_TRUE(Close(table, Record(1), kCashPayMethod));

  // One point for each 1.00 of value: the wine at 10.00 earns 10.
  EXPECT_EQ(gtrlmcli.FindByKey(kClient)->points, 10);
  const auto jobs = Printed();
  // This test does not set the area to print receipts on closing, and the points slip is the one
  // paper expected.
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_THAT(jobs[0], Contains(HasSubstr("POINTS 10")));
  EXPECT_THAT(jobs[0], Contains(HasSubstr("DOC VD 002/1")));
}

// The client copy of a discounted sale to a client is a paper of its own through its template, and
// without one no bare lines come out beside the receipt.
TEST_F(DocumentPrinting, AClientsCopyPrintsOnlyThroughItsTemplate) {
  // Both passes run on one site. The first leaves its receipt spooled, so the second starts with
  // before at 1 and must skip that paper.
  for (const bool with_template : {false, true}) {
    if (with_template) {
      // Goes between the receipt and the refund, which moves the refund to index 3.
      PrintTemplates.insert(PrintTemplates.begin() + 2,
                            {.key = TemplateKey(kClientValidationTemplate, 0),
                             .header = {"CLIENT COPY \\nd"},
                             .footer = {"SIGNED ____"}});
    }
    Mesa& table = Ordered(5, {{kWine, 1}});
    table.opening.client_code = kClient;
    // The discount is written straight into the line, so the lines and then the table's total are
    // computed again before total() becomes the payment amount below.
    table.lines.lines[0].discount = 1.00;
    table.lines.Recompute();
    table.RecomputeTotal();
    FechoMesa record = Record(1, {{.amount = table.total(), .method = 1, .client = kClient}});
    record.doc_imp = static_cast<int>(DocPrint::kPrinted);
    const std::size_t before = Printed().size();
    ASSERT_TRUE(Close(table, record));
    const auto all = Printed();
    const std::vector<std::vector<std::string>> jobs(all.begin() + static_cast<long>(before),
                                                     all.end());
    // Counts new papers only: the receipt alone in the first pass, the client copy and the receipt
    // in the second.
    ASSERT_EQ(jobs.size(), with_template ? 2u : 1u) << testing::PrintToString(jobs);
    if (with_template) {
      EXPECT_THAT(jobs[0], Contains(HasSubstr("CLIENT COPY"))) << testing::PrintToString(jobs);
      EXPECT_THAT(jobs[0], Contains(HasSubstr("SIGNED")));
    }
    // The receipt comes last, so back() finds it in both passes, known by the NIF line of its
    // header.
    EXPECT_THAT(jobs.back(), Contains(HasSubstr("NIF"))) << testing::PrintToString(jobs);
  }
}

// The amounts include tax, which is taken out of the sum for each rate: 12.30 + 24.60 = 36.90 at
// 23% holds 30.00 net and 6.90 tax, and 2 * 1.06 = 2.12 at 6% holds 2.00 net and 0.12 tax.
TEST(VatSummary, OneEntryForEachRate) {
  ListaDetalhe lines;
  LinhaDetalhe a = LinhaDetalhe::CreateForProduct(1, 1, 12.30, 7);
  // The test sets up no products, so each line is given its rate by hand after it is made.
  a.tax = 23;
  LinhaDetalhe b = LinhaDetalhe::CreateForProduct(2, 2, 1.06, 7);
  b.tax = 6;
  LinhaDetalhe c = LinhaDetalhe::CreateForProduct(3, 1, 24.60, 7);
  c.tax = 23;
  lines.lines = {a, b, c};
  const std::vector<VatSummaryEntry> entries = lines.BuildVatSummary();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_DOUBLE_EQ(entries[0].rate, 23);
  EXPECT_DOUBLE_EQ(entries[0].amount, 36.90);
  EXPECT_DOUBLE_EQ(entries[0].tax, 6.90);
  EXPECT_DOUBLE_EQ(entries[1].rate, 6);
  EXPECT_DOUBLE_EQ(entries[1].amount, 2.12);
  EXPECT_DOUBLE_EQ(entries[1].tax, 0.12);
}

// A refund turns the sign of its lines and its total, and of its tax table with them.
TEST_F(DocumentPrinting, ARefundPrintsItsTaxesWithTheSignOfItsTotal) {
  PrintTemplates[2].footer = {"TOTAL \\vt", "\\TI"};
  Mesa& table = Ordered(5, {{kWine, 1}});
  // Prints the open table directly as a refund, without closing it. The line was ordered as a sale
  // of plus 10.00, and its sign is turned for the paper.
  table.PrintDocument(DocumentKind::kRefund, {.doc_type = 17,
                                              .counter = {.doc_series = "NC", .value = 1},
                                              .employee = kWaiter,
                                              .payments = {},
                                              .terminal = POSTO});
  const auto jobs = Printed();
  ASSERT_EQ(jobs.size(), 1u);
  // Formatted by the program's own function, so the check does not depend on how a negative amount
  // is written.
  const std::string total = FormatMoney(-10.00);
  EXPECT_THAT(jobs[0], Contains(AllOf(HasSubstr("TOTAL"), HasSubstr(total))))
      << testing::PrintToString(jobs[0]);
  // The tax row: rate, base, tax and the total with tax, all negative.
  EXPECT_THAT(jobs[0], Contains(AllOf(testing::StartsWith("23.0"), HasSubstr(FormatMoney(-8.13)),
                                      HasSubstr(FormatMoney(-1.87)), testing::EndsWith(total))))
      << testing::PrintToString(jobs[0]);
}

TEST(DocumentTemplates, TheDocumentTypeChoosesTheReceiptsTemplate) {
  EXPECT_EQ(DocumentTemplateType(DocumentKind::kReceipt, 1), kReceiptTemplate);
  EXPECT_EQ(DocumentTemplateType(DocumentKind::kReceipt, 11), kInvoiceTemplate);
  EXPECT_EQ(DocumentTemplateType(DocumentKind::kReceipt, 13), kSimpleInvoiceTemplate);
  EXPECT_EQ(DocumentTemplateType(DocumentKind::kReceipt, 17), kRefundTemplate);
  // The type decides for a receipt, where 17 even gives the refund template, but a consultation of
  // type 11 keeps the check template and a refund gets its own with type 0.
  EXPECT_EQ(DocumentTemplateType(DocumentKind::kConsultation, 11), kCheckTemplate);
  EXPECT_EQ(DocumentTemplateType(DocumentKind::kRefund, 0), kRefundTemplate);
  EXPECT_EQ(FormatSeriesNumber("002", 17), "002/17");
}

}  // namespace
