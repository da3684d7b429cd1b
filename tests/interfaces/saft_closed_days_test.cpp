// Three business days sold, closed and archived as a restaurant does it, with a cancelled bill,
// credit notes, a bill closed after midnight, a line of a production macro, a product with no name
// and one taken out of the catalogue since: exported as one audit file, as the export window does
// it by default or in full, the tax authority's schemas accept it, and from the file and the site's
// public key alone the checking script finds every signature chained and the totals and the
// document numbers of the daily reports.

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

#include "cash/consulted_registers.h"
#include "cash/daily_records.h"
#include "cash/day_close.h"
#include "cash/document_cancellation.h"
#include "cash/reports/daily_totals.h"
#include "core/code_page.h"
#include "core/company.h"
#include "core/country.h"
#include "core/error_queue.h"
#include "core/format.h"
#include "core/text.h"
#include "interfaces/saft.h"
#include "printing/print_job.h"
#include "shop/document_series.h"
#include "support/closing_fixture.h"
#include "support/paths.h"
#include "support/program_exit.h"
#include "support/signed_chain.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/params.h"

namespace {

using testing::HasSubstr;

constexpr int kMenu = 110;
constexpr int kSteak = 111;
constexpr int kJuice = 112;
constexpr int kCake = 113;      // Exempt.
constexpr int kService = 114;   // The service charge.
constexpr int kGone = 115;      // Taken out of the catalogue after it was sold.
constexpr int kNameless = 116;  // Its name left blank.
constexpr int kExemptTax = 4;   // The tax code of rate 0.
constexpr int kReducedTax = 5;  // 13 %.

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

int Shell(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str());
}

// What the command prints, for the message of a failure.
std::string Output(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
    for (int character; (character = std::fgetc(pipe)) != EOF;)
      output += static_cast<char>(character);
    pclose(pipe);
  }
  return output;
}

class AuditFileOfClosedDays : public ClosingTest {
 protected:
  AuditFileOfClosedDays() {
    CountryMask = CountryFeaturesOf("PT");
    Company.taxpayer_number = "123456789";
    Company.legal_name = "Tasca do Zé, Lda"_own;
    Company.town = "Évora"_own;
    Company.address = "Praça do Giraldo 1"_own;
    Company.postal_code = "7000-508";
    ProgramSettings.SetString("SAFTProductCompanyTaxID", "999999990");
    ProgramSettings.SetString("SAFTProductID", "Gastrel/Exemplo");
    ProgramSettings.SetString("SAFTCertificateNumber", "0");
    EXPECT_TRUE(gtrltprm.Insert({.param_type = "TIVA", .code = "4", .param_value = 0}));
    EXPECT_TRUE(gtrltprm.Insert({.param_type = "TIVA", .code = "5", .param_value = 13}));
    EXPECT_TRUE(gtrltprm.Insert(
        {.param_type = "MIVA", .code = "4", .description = "Isento artigo 9.º do CIVA"_own}));
    for (ProductRow product :
         {Product(kCoffee, 1.50), Product(kWine, 10.00), Product(kSoup, 4.00)}) {
      product.name = product.code == kCoffee ? "Café"_own
                     : product.code == kWine ? "Vinho tinto"
                                             : "Sopa de legumes";
      Save(product);
    }
    Named(Product(kSteak, 12.00), "Bife à portuguesa"_own, kReducedTax);
    Named(Product(kJuice, 2.50), "Sumo de laranja", 2);
    Named(Product(kCake, 3.00), "Pão de ló"_own, kExemptTax);
    ProductRow service = Product(kService, 0, ProductType::kServiceTax);
    service.price3 = 10;  // Percent of the bill.
    Named(service, "Serviço de mesa"_own, 2);
    Product(kGone, 5.00);
    Product(kNameless, 1.00);  // Known only by its short name.
    Menu(kMenu, 14.00, {{{kSteak, 0}}, {{kJuice, 0}}});
    Named(gtrlmart.RowOrEmpty(kMenu), "Menu do dia", 2);
    // Refunds are written from a room of their own.
    EXPECT_TRUE(gtrltloc.Insert({.code = kRefundArea, .tables = "60:69", .price_type = 1}));
    AreaRow refunds = gtrltloc.RowOrEmpty(kRefundArea);
    refunds.mloc_aut2.Set(AreaOption2::kRefund);
    EXPECT_TRUE(gtrltloc.Update(refunds));
    BuildTableListAtStartup();

    EXPECT_TRUE(DrawSigningKey());
    // The daily reports list the numbers of the day's documents.
    EXPECT_TRUE(SetConfigInt("ADNUMD", 1));
    gtrldata.Clear();
    EXPECT_TRUE(gtrldata.Insert({.data = kFirstDay}));
    EXPECT_TRUE(gtrldata.SaveWholeFile());
  }
  ~AuditFileOfClosedDays() override { DiscardQueuedMessages(); }

  static void Named(ProductRow product, std::string name, int tax_code) {
    product.name = std::move(name);
    product.table_tax = tax_code;
    Save(product);
  }

  // The table ordered with these lines, as the request screen sends them, and released.
  Mesa& OrderedLines(int number, ListaDetalhe request) {
    Mesa& table = *FindMesa(number);
    EXPECT_EQ(table.RetryLockWhileShort(0), 0);
    EXPECT_EQ(table.AddRequest(request, kWaiter, 0, 0, 2, false), RequestResult::kOk);
    table.Unlock(true);
    Settle();
    return table;
  }

  static LinhaDetalhe Line(int product, double quantity, double discount = 0) {
    LinhaDetalhe line = LinhaDetalhe::CreateForProduct(
        product, quantity, gtrlmart.RowOrEmpty(product).price1, kWaiter);
    line.discount = discount;
    return line;
  }

  // A menu with its two dishes, priced so that all of it totals the menu's price.
  static LinhaDetalhe MenuOfTheDay() {
    LinhaDetalhe menu = Line(kMenu, 1);
    menu.promotion = 1;
    for (const auto& [product, price] : {std::pair{kSteak, 10.00}, std::pair{kJuice, 2.50}}) {
      LineData component = Line(product, 1).data();
      component.base_price = price;
      component.promotion = 1;
      menu.base_price -= price;
      menu.addons.push_back(component);
    }
    return menu;
  }

  void CloseAndPay(Mesa& table, int doc_type, std::string description = {}, std::string nif = {}) {
    const double total = table.total();
    const int before = fdocheader.size();
    ASSERT_TRUE(Close(table, Record(doc_type, {{.amount = total,
                                                .method = kCashPayMethod,
                                                .client = nif.empty() ? kNoClient : kClient,
                                                .dscr = std::move(description),
                                                .nif = std::move(nif)}})));
    EXPECT_EQ(fdocheader.size(), before + 1) << "type " << doc_type << ": " << Queued();
    DiscardQueuedMessages();  // The printers' complaints: this site has none.
  }

  // The day's sales of every kind; `day` 0, 1 or 2 varies them.
  void SellDay(int day) {
    network.clock.SetNow(DayNumberToDate(kFirstDay + day), {12, 10 + day, 0});
    // The soup ordered under a production macro, which its line carries.
    LinhaDetalhe soup = Line(kSoup, 1, 0.50);
    soup.operation = MakeOperation(LineKind::kSale, 1);
    CloseAndPay(OrderedLines(5, List({Line(kCoffee, 2), soup, Line(kNameless, 1)})), 1);
    if (day == 0) CloseAndPay(OrderedLines(14, List({Line(kGone, 1)})), 1);
    CloseAndPay(OrderedLines(6, List({MenuOfTheDay(), Line(kService, 1)})), 2, {}, "123456789");
    CloseAndPay(OrderedLines(7, List({Line(kCake, 2), Line(kWine, 1, 1.00)})), 12, {}, "503504564");
    CloseAndPay(OrderedLines(8, List({Line(kSteak, 1 + day)})), 11);
    CloseAndPay(OrderedLines(9, List({Line(kJuice, 1)})), 3);
    CloseAndPay(OrderedLines(10, List({Line(kCoffee, 1)})), 13);
    // Copied from the paper book after the terminal was down.
    CloseAndPay(OrderedLines(11, List({Line(kWine, 2)})), 10, Format("A/%d", 17 + day));
    // The bill of table 12 first shown to the customer, as a consultation.
    Mesa& shown = OrderedLines(12, List({Line(kSoup, 2)}));
    shown.PrintConsultation(kWaiter, 0, kNoClient, GetLogicDate(), 0, 0, nullptr, {}, 0);
    Settle();
    CloseAndPay(shown, 1);
    // A juice given back at the refund room, and a credit note for a coffee of the first sale,
    // naming it as the credit note screen does.
    CloseAndPay(OrderedLines(60, List({Line(kJuice, 1)})), 1);
    CloseAndPay(OrderedLines(13, List({Line(kCoffee, 1)})), 17, FiscalNumberOfFirstBill(5));
    if (day == 1) {
      // Cancelled late in the evening, long after it was made.
      network.clock.SetNow(DayNumberToDate(kFirstDay + day), {23, 10, 5});
      CancelLastDocumentOfTable(5);
    }
    // The last table pays after midnight, on the same business day.
    network.clock.SetNow(DayNumberToDate(kFirstDay + day + 1), {0, 30, 0});
    CloseAndPay(OrderedLines(15, List({Line(kWine, 1)})), 1);
  }

  static std::string FiscalNumberOfFirstBill(int table) {
    const std::unique_ptr<DailyRecords> records = OpenDailyRecords(GetLogicDate());
    return DocumentFiscalNumber(fdocheader.RowsByFields(&DocumentHeaderRow::table_id, table)[0],
                                *records);
  }

  // As the consult screen cancels a document of the day, none of its lines wasted.
  static void CancelLastDocumentOfTable(int table) {
    const std::vector<DocumentHeaderRow> documents =
        fdocheader.RowsByFields(&DocumentHeaderRow::table_id, table);
    ASSERT_FALSE(documents.empty());
    const DocumentHeaderRow header = documents.back();
    const std::unique_ptr<DailyRecords> records = OpenDailyRecords(GetLogicDate());
    Mesa context;
    std::vector<PaymentLine> payments;
    ASSERT_TRUE(records->LoadDocument(context, header.process, &payments));
    const std::optional<CancellationTarget> target = FindCancellationTarget(header, *records);
    ASSERT_TRUE(target && target->entity);
    context.opening.canceled = true;
    FechoMesa record;
    const std::set<int> waste;
    ASSERT_TRUE(CancelArchivedDocument(
        context, *records, record, {.waste = &waste, .employee = kWaiter, .payments = payments}));
    CancelDocumentPayments(header, *records, *target);
  }

  void CloseTheDay() {
    // A finished close ends the program.
    ASSERT_EQ(ExitCodeOf([] { CloseDay(0, CloseMode::kForced); }), 1) << Queued();
    // The next day's staff clock in again on an open cashier.
    CashierDefinition cashier = gtrlcaix.RowOrEmpty(kCashier);
    cashier.aberta = 1;
    static_cast<void>(gtrlcaix.InsertOrUpdate(cashier));
    static_cast<void>(gtrlses.InsertOrUpdate({.codigo = kWaiter, .caixa = kCashier, .numero = 1}));
  }

  static std::string Queued() {
    std::string texts;
    for (const std::string& text : QueuedTexts()) texts += text + "\n";
    return texts;
  }

  static ListaDetalhe List(std::initializer_list<LinhaDetalhe> lines) {
    ListaDetalhe list;
    for (const LinhaDetalhe& line : lines) list.AppendAndRecompute(line);
    return list;
  }

  // Exports the three days in the schema version, in the simple version as the export window
  // ticks it, or in full; the file's name.
  std::string Export(TSaft::SchemaVersion version, bool simple = false) {
    TSaft saft;
    saft.SetSchemaVersion(version);
    saft.SetSimple(simple);
    for (int index = 0; index < kSaftTaxClasses; ++index) {
      saft.MapTaxRate(index, SaftTaxClassOf(index).default_rate);
    }
    saft.SpreadTaxMap();
    saft.SetPeriod(kFirstDay, kFirstDay + 2);
    const std::string name = Format("saft-%d%s.xml", version, simple ? "-simple" : "");
    EXPECT_EQ(saft.WriteToFile(name, false), 0);
    return name;
  }

  // Each closed day's daily report, as the office prints it, in a file of its own.
  std::vector<std::string> WriteDailyReports() {
    std::vector<std::string> names;
    for (int day = 0; day < 3; ++day) {
      PrintJob job;
      PrintDailyTotals(job, kFirstDay + day, {.levels = 1}, false);
      std::string text = Format("day %s\n", DateToIsoText(kFirstDay + day));
      for (const std::string& line : job.RenderTextLines()) text += line + "\n";
      names.push_back(Format("report-%d.txt", day));
      site.Write(names.back(), text);
    }
    return names;
  }

  std::string Checker(const std::string& file, const std::vector<std::string>& reports) const {
    std::string command =
        Quoted(std::filesystem::path(SourceFolder()) / "scripts/check-audit-file") + " " + file +
        " config/signing-public.pem";
    for (const std::string& report : reports) command += " " + report;
    return command;
  }

  static constexpr int kRefundArea = 6;
  const DayNumber kFirstDay = DateToDayNumber({2026, 3, 14});
};

TEST_F(AuditFileOfClosedDays, TheSchemasAcceptTheFileAndTheScriptFindsItSigned) {
  for (int day = 0; day < 3; ++day) {
    SellDay(day);
    CloseTheDay();
  }
  ASSERT_EQ(GetLogicDate(), kFirstDay + 3);
  ASSERT_TRUE(fdocheader.empty()) << "the export reads the days from their archives";
  gtrlmart.Erase(gtrlmart.RowOrEmpty(kGone));
  // The soup's rate changes after the days were sold: what was sold keeps its rate.
  ProductRow soup = gtrlmart.RowOrEmpty(kSoup);
  soup.table_tax = kReducedTax;
  Save(soup);

  const std::string file = Export(2);
  const std::string simple = Export(2, true);
  const std::string text = site.Read(file);
  for (const char* expected :
       // Under the simplified-invoice rule cash sales are FS and refunds NC.
       {"<InvoiceNo>FT ", "<InvoiceNo>FS ", "<InvoiceNo>NC ", "<InvoiceNo>FT M",
        "<DocumentNumber>DC ", "<InvoiceStatus>A</InvoiceStatus>",
        "<TaxExemptionReason>Isento artigo 9.\xBA", "<ProductType>S</ProductType>",
        "<CustomerID>ETI#123456789</CustomerID>", "<HashControl>1-FTM A/18</HashControl>",
        "Bife \xE0 portuguesa", "Tasca do Z\xE9",
        // Dated on its business day, entered after midnight.
        "<InvoiceDate>2026-03-15</InvoiceDate>", "<SystemEntryDate>2026-03-16T00:30:",
        "<ProductDescription>Desconhecido</ProductDescription>",
        "<ProductDescription>P116</ProductDescription>"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }
  EXPECT_EQ(text.find("<ProductDescription></ProductDescription>"), std::string::npos);
  EXPECT_EQ(text.find("<ProductDescription/>"), std::string::npos);
  const std::size_t work = text.find("<WorkDocument>");
  ASSERT_NE(work, std::string::npos);
  const std::string consultation = text.substr(work, text.find("</WorkDocument>", work) - work);
  EXPECT_THAT(consultation, HasSubstr("<TaxPercentage>23</TaxPercentage>"));
  EXPECT_THAT(consultation, testing::Not(HasSubstr("<TaxPercentage>13</TaxPercentage>")));
  // A cancelled invoice's status dates from its cancellation; its entry stays as it was signed.
  const std::size_t status = text.find("<InvoiceStatus>A</InvoiceStatus>");
  ASSERT_NE(status, std::string::npos);
  const std::size_t start = text.rfind("<Invoice>", status);
  const std::string cancelled = text.substr(start, text.find("</Invoice>", status) - start);
  EXPECT_THAT(cancelled, HasSubstr("<InvoiceStatusDate>" + DateToIsoText(kFirstDay + 1) +
                                   "T23:10:05</InvoiceStatusDate>"));
  EXPECT_THAT(cancelled, testing::Not(HasSubstr("<SystemEntryDate>" + DateToIsoText(kFirstDay + 1) +
                                                "T23:10:05</SystemEntryDate>")));
  // A credit note names the one document that it credits.
  EXPECT_NE(text.find("<Reference>FS 002/1</Reference>"), std::string::npos);

  const std::vector<std::string> reports = WriteDailyReports();
  for (const std::string& checked : {file, simple}) {
    EXPECT_EQ(Shell(Checker(checked, reports)), 0) << Output(Checker(checked, reports));
  }
  // The last document of a series left out, which no gap shows: the reports' numbers do.
  std::string cut = text;
  const std::size_t last = cut.rfind("<Invoice>", cut.rfind("<InvoiceNo>FS "));
  ASSERT_NE(last, std::string::npos);
  cut.erase(last, cut.find("</Invoice>", last) + 10 - last);
  site.Write("cut.xml", cut);
  EXPECT_THAT(Output(Checker("cut.xml", reports)), HasSubstr("but the reports list documents"));

  const std::filesystem::path schemas = AuditFileSchemaFolder();
  ASSERT_EQ(Shell("xmllint --version"), 0) << "xmllint is not installed";
  for (const auto& [version, schema] :
       {std::pair{2, "SAFTPT1.03_01.xsd"}, std::pair{1, "SAFTPT1.02_01.xsd"}}) {
    for (const bool simple_version : {true, false}) {
      const std::string command = "xmllint --noout --schema " + Quoted(schemas / schema) + " " +
                                  Export(version, simple_version);
      EXPECT_EQ(Shell(command), 0) << Output(command);
    }
  }
}

TEST_F(AuditFileOfClosedDays, TheScriptRefusesATamperedFile) {
  SellDay(0);
  CloseTheDay();
  const std::string file = Export(2);
  const std::vector<std::string> reports = {WriteDailyReports()[0]};
  ASSERT_EQ(Shell(Checker(file, reports)), 0) << Output(Checker(file, reports));
  const std::string text = site.Read(file);

  // Each change of one value: the digit after the tag, or a whole document left out.
  const auto changed_digit = [&](std::string_view tag) {
    std::string tampered = text;
    const std::size_t at = tampered.find(tag);
    if (at != std::string::npos) {
      char& digit = tampered[at + tag.size()];
      digit = digit == '9' ? '8' : '9';
    }
    return tampered;
  };
  std::string dropped = text;
  const std::size_t second = dropped.find("<Invoice>", dropped.find("<Invoice>") + 1);
  ASSERT_NE(second, std::string::npos);
  dropped.erase(second, dropped.find("</Invoice>", second) + 10 - second);
  const struct {
    const char* what;
    std::string text;
  } cases[] = {{"a document's total", changed_digit("<GrossTotal>")},
               {"a line's amount", changed_digit("<CreditAmount>")},
               {"a date that was signed", changed_digit("<InvoiceDate>")},
               {"a document left out", dropped}};
  for (const auto& c : cases) {
    ASSERT_NE(c.text, text) << c.what;
    site.Write("tampered.xml", c.text);
    EXPECT_NE(Shell(Checker("tampered.xml", reports)), 0) << c.what;
  }
}

}  // namespace
