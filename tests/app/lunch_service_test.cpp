// A lunch of a new restaurant on terminal 1 of a site as scripts/new-site makes it, worked by its
// manager through the real screens: orders for the kitchen and the bar, a bill paid in cash with
// change, one paid in two methods, a split bill whose part is paid in two methods, a float and a
// withdrawal, a credit note and a reprint, the cashier report and the day's pre-report, and then
// the day closed by hand; every report's figures must be those of the day's documents to the
// cent.

#include <gmock/gmock.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/main_mode_loop.h"
#include "app/run_program.h"
#include "cash/reports/report_amounts.h"
#include "core/code_page.h"
#include "core/format.h"
#include "core/money.h"
#include "core/text.h"
#include "screen/toolbar_result.h"
#include "screen/widgets/lista.h"
#include "shop/param_table.h"
#include "support/free_net.h"
#include "support/operator.h"
#include "support/program_exit.h"
#include "support/temporary_site.h"
#include "support/test_clock.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"

namespace {

using testing::Contains;
using testing::HasSubstr;

// The starter site prints its receipts and reports, a form feed after each, and the kitchen's
// and the bar's tickets to files of the site.
constexpr std::string_view kReceipts = "site/printers/receipts.txt";
constexpr std::string_view kKitchen = "site/printers/kitchen.txt";
constexpr std::string_view kBar = "site/printers/bar.txt";
constexpr int kCash = 1;
constexpr int kCard = 2;
// The cashier menu's report buttons, whose captions other buttons share.
constexpr CommandCode kCashierReport = 15;
constexpr CommandCode kDailyReport = 17;
constexpr CommandCode kCloseDay = 13;
// The print button of the records report in Consult Registers.
constexpr CommandCode kRecordReport = 7;
// The transfer button that moves the selected quantity into the part.
constexpr CommandCode kMoveSelected = 2;

using Printed = std::vector<std::vector<std::string>>;

// The documents that a printer wrote to its file, each ended by a form feed.
Printed DocumentsIn(const std::string& text) {
  Printed documents;
  for (const std::string& document : Split(text, '\f')) {
    if (StrTrim(document).empty()) continue;
    std::vector<std::string> lines;
    for (const std::string& line : Split(document, '\n')) lines.push_back(StrTrim(line));
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
    documents.push_back(std::move(lines));
  }
  return documents;
}

// The tickets that a printer wrote to its file, one after the other, each ended by a blank line.
Printed TicketsIn(const std::string& text) {
  Printed tickets(1);
  for (const std::string& line : Split(text, '\n')) {
    const std::string trimmed = StrTrim(line);
    if (!trimmed.empty()) {
      tickets.back().push_back(trimmed);
    } else if (!tickets.back().empty()) {
      tickets.emplace_back();
    }
  }
  if (tickets.back().empty()) tickets.pop_back();
  return tickets;
}

// The first document with a line that reads so; empty when none has one.
std::vector<std::string> DocumentWith(const Printed& documents, const std::string& text) {
  for (const auto& document : documents) {
    if (std::ranges::find(document, text) != document.end()) return document;
  }
  return {};
}

// The first line after `from` that begins with the label; empty when none does.
std::string LineAfter(const std::vector<std::string>& lines, const std::string& label,
                      std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i) {
    if (lines[i].starts_with(label)) return lines[i];
  }
  return {};
}

std::size_t LineOf(const std::vector<std::string>& lines, const std::string& text) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(text) != std::string::npos) return i;
  }
  return lines.size();
}

// The lines of the papers that hold a word of the program's English. The names that the site gave
// its products, families, tills, payment methods and cash movements are its own, and not looked
// for.
std::vector<std::string> EnglishLinesIn(const Printed& papers) {
  static constexpr const char* kEnglish[] = {
      "REPORT",  "CASHIER",  "DOCUMENTS", "Date ",     "Shift",     "Open ",   "Close ",
      "PARTIAL", "RECEIPTS", "SALES",     "TRANSFERS", "OUTGNG",    "ON TILL", "OTHER",
      "OF DAY",  "day ",     "NET TOT",   "FAMILY",    "TAX TABLE", "without", "Discount",
      "Offer",   "Grand",    "Printed",   "PAYMENTS",  "RECEIVED",  "Invoice", "Receipt",
      "Qty",     "Product",  "Tax ",      "Change",    "Served",    "Thank",   "DUPLICATE",
      "CANCEL",  "ORDER",    "Records",   "Type ",     "Hour",      "from:",   "Handling"};
  std::vector<std::string> english;
  for (const auto& paper : papers) {
    for (const std::string& line : paper) {
      for (const char* word : kEnglish) {
        if (line.find(word) != std::string::npos) {
          english.push_back(line);
          break;
        }
      }
    }
  }
  return english;
}

class Lunch : public testing::Test {
 protected:
  Lunch() : previous_folder_(std::filesystem::current_path()) {
    const std::filesystem::path site = MakeStarterSite(folder_);
    EXPECT_FALSE(site.empty());
    std::filesystem::current_path(site);
    // The starter site begins its business day on the machine's date: the lunch is that day's.
    std::time_t now = std::time(nullptr);
    std::tm day{};
    localtime_r(&now, &day);
    today_ = {day.tm_year + 1900, day.tm_mon + 1, day.tm_mday};
    clock_.SetNow(today_, {12, 30, 0});
    now += 24 * 60 * 60;
    localtime_r(&now, &day);
    static constexpr const char* kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
    next_day_ = Format("Next Day: %s %02d/%02d/%04d", kDays[day.tm_wday], day.tm_mday,
                       day.tm_mon + 1, day.tm_year + 1900);
  }
  PackedDate today_;
  std::string next_day_;
  ~Lunch() override { std::filesystem::current_path(previous_folder_); }

  // The printer writes UTF-8; the tests compare in the program's code page.
  Printed DocumentsOf(std::string_view file) {
    return DocumentsIn(ConvertCodePage(folder_.Read(std::string(file)), "utf8", "gastrel"));
  }
  // Lets the printers print, and puts their windows and the notices away; keeps the titles of
  // the printers' windows that came up.
  void Settle(Operator& screens) {
    for (int pass = 0; pass < 40; ++pass) {
      screens.LetTimePass(clock_, 20);
      const std::string title = screens.Title();
      if (title == "Screen Printer" || title == "Receipts" || title == "Kitchen" ||
          title == "Bar") {
        windows_seen_.insert(title);
        screens.PressKey(key::kEscape);
      } else if (title == "Warning") {
        screens.Press("OK");
      }
    }
  }
  // The payment ends with "Print": the buyer is asked for, and nobody is named.
  void PrintReceipt(Operator& screens) {
    screens.Press("Print");
    if (screens.Title() == "Fiscal Data") screens.Press("OK");
    Settle(screens);
  }
  void Order(Operator& screens, int table, const std::vector<std::vector<std::string>>& presses) {
    screens.Press(Format("%d ", table));
    for (const auto& path : presses) {
      for (const std::string& caption : path) screens.Press(caption);
    }
    screens.Press("Request");
    Settle(screens);
  }

  TemporaryFolder folder_;
  std::filesystem::path previous_folder_;
  TestClock clock_;
  std::set<std::string> windows_seen_;
};

const std::vector<std::string> kBroth = {"Starters", "Soups", "Green broth"};
const std::vector<std::string> kCola = {"Drinks", "Soft drinks", "Cola"};

TEST_F(Lunch, EveryTicketReachesItsZoneAndTheReportsAddUpToTheDocuments) {
  Operator screens([] {
    static_cast<void>(ExitCodeOf([] {
      StartTerminal({.terminal = 1, .network = FreeNetNumber()});
      MainModeLoop();
    }));
  });
  screens.Press("Requests").Press("1").PressKey(key::kEnter);
  ASSERT_EQ(screens.Title(), "Table selection");

  // Table 5: a soup and a drink, paid in cash with a note of 20.
  Order(screens, 5, {kBroth, kCola});
  screens.Press("Close").Press("Paid").Type("20").PressKey(key::kEnter);
  PrintReceipt(screens);
  // The paid table consumes nothing any more.
  EXPECT_TRUE(screens.Shows("Consumption")) << screens.Sees();
  EXPECT_EQ(screens.Find(FormatShownMoney(4.70)), nullptr) << screens.Sees();
  screens.PressKey(key::kEscape);

  // Table 6: two soups and a drink, in cash and by card.
  Order(screens, 6, {kBroth, {"Green broth"}, kCola});
  screens.Press("Close").Press("Advanced");
  screens.Press("Value").Type("5").PressKey(key::kEnter).Press("Cash").Press("Card");
  PrintReceipt(screens);
  screens.PressKey(key::kEscape);

  // Table 7: two soups and two drinks; one soup is paid apart, in cash and by card, and the rest
  // in cash.
  Order(screens, 7, {kBroth, {"Green broth"}, kCola, {"Cola"}});
  screens.Press("Sub-total");
  Settle(screens);
  screens.Press("Close").Press("Advanced").Press("Partial");
  screens.Choose("2 Green broth\t" + FormatShownMoney(5.00)).PressCode(kMoveSelected).Press("OK");
  screens.Press("Advanced");
  screens.Press("Value").Type("1").PressKey(key::kEnter).Press("Cash").Press("Card");
  PrintReceipt(screens);
  ASSERT_EQ(screens.Title(), "7 - Marta") << screens.Sees();
  screens.Press("Close");
  PrintReceipt(screens);
  screens.PressKey(key::kEscape);

  // Table 8: two soups, one of them cancelled with its reason typed, and the other paid short in
  // cash: the bill closes as paid in full only once the cashier says so.
  Order(screens, 8, {kBroth, {"Green broth"}});
  screens.Press("Cancel");
  ASSERT_EQ(screens.Title(), "Cancellation") << screens.Sees();
  screens.Choose("2 Green broth\t" + FormatShownMoney(5.00)).PressCode(kMoveSelected);
  screens.Press("Reason");
  ASSERT_EQ(screens.Title(), "Reason") << screens.Sees();
  screens.Type("Spilt").Press("OK");
  EXPECT_THAT(screens.Find("Reason")->ShownText(), HasSubstr("Spilt"));
  screens.Press("OK");
  Settle(screens);
  screens.Press("Close").Press("Paid").Type("2").PressKey(key::kEnter);
  screens.Press("Print");
  ASSERT_EQ(screens.Title(), "Confirmation") << screens.Sees();
  EXPECT_TRUE(screens.Shows(FormatShownMoney(0.50))) << screens.Sees();
  screens.Press("OK");
  if (screens.Title() == "Fiscal Data") screens.Press("OK");
  Settle(screens);
  screens.PressKey(key::kEscape);

  // The till: a float in, a withdrawal out, a credit note for a soup of table 6 and a reprint.
  screens.Press("Cashier").Press("1").PressKey(key::kEnter);
  ASSERT_EQ(screens.Title(), "Cashier operations");
  screens.Press("Fund").Press("Cashier Funds").Type("20").PressKey(key::kEnter).Press("OK");
  Settle(screens);
  screens.Press("Withdrawal").Press("Withdrawal Value").Type("5").PressKey(key::kEnter);
  screens.Press("OK");
  Settle(screens);
  screens.Press("View Registers");
  ASSERT_EQ(screens.Title(), "Consult Registers");
  screens.Choose("12:30 M6 Marta\t" + FormatShownMoney(7.20)).Press("Credit Note");
  screens.Choose("2 Green broth\t" + FormatShownMoney(5.00)).PressCode(kMoveSelected).Press("OK");
  Settle(screens);
  EXPECT_TRUE(screens.Shows("12:30 NC Marta\t" + FormatShownMoney(-2.50))) << screens.Sees();
  screens.Choose("12:30 M5 Marta\t" + FormatShownMoney(4.70)).Press("Print");
  Settle(screens);
  // The records report prints where the receipts do, not on the bar's ticket printer.
  const auto* record_printers = dynamic_cast<const Lista*>(screens.Find("Printer"));
  ASSERT_NE(record_printers, nullptr);
  EXPECT_EQ(record_printers->SelectedCode(), 1) << screens.Sees();
  screens.PressCode(kRecordReport);
  Settle(screens);
  screens.PressKey(key::kEscape);

  // The reports of the till and of the day, as they start on a new site.
  screens.PressCode(kCashierReport).PressKey(key::kF2);
  Settle(screens);
  screens.PressKey(key::kEscape);
  screens.PressCode(kDailyReport).PressKey(key::kF2);
  Settle(screens);
  screens.PressKey(key::kEscape);

  // Tickets, receipts, the sub-total, the float's slip, the reprint and the reports all printed
  // without a window over the waiter's work.
  EXPECT_THAT(windows_seen_, testing::IsEmpty());

  // The records report, in the site's language as the documents it lists.
  EXPECT_FALSE(DocumentWith(DocumentsOf(kReceipts), "REGISTOS").empty());
  EXPECT_THAT(folder_.Read(std::string(kBar)), testing::Not(HasSubstr("REGISTOS")));

  // The kitchen has the soups and the bar the drinks of every table.
  const Printed kitchen = TicketsIn(folder_.Read(std::string(kKitchen)));
  const Printed bar = TicketsIn(folder_.Read(std::string(kBar)));
  // Table 8's soups, and the cancelled one with its reason.
  ASSERT_GE(kitchen.size(), 5u) << testing::PrintToString(kitchen);
  ASSERT_EQ(bar.size(), 3u);
  EXPECT_THAT(kitchen[3], Contains("Mesa 8"));
  const Printed cancelled(kitchen.begin() + 4, kitchen.end());
  EXPECT_THAT(cancelled, Contains(Contains("-1 Green broth with chorizo")))
      << testing::PrintToString(kitchen);
  EXPECT_THAT(cancelled, Contains(Contains("Spilt"))) << testing::PrintToString(kitchen);
  // In the site's language, as the ticket's template is.
  EXPECT_THAT(kitchen[4], Contains("ANULACAO")) << testing::PrintToString(kitchen);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_THAT(kitchen[i], Contains(Format("Mesa %d", static_cast<int>(i) + 5)));
    EXPECT_THAT(kitchen[i], Contains(HasSubstr("Green broth")));
    EXPECT_THAT(kitchen[i], testing::Not(Contains(HasSubstr("Cola"))));
    EXPECT_THAT(bar[i], Contains(HasSubstr("Cola")));
  }

  // What the documents of the day hold.
  double sales = 0;
  double credited = 0;
  std::map<int, double> paid;
  int documents = 0;
  for (const DocumentHeaderRow& header : fdocheader) {
    if (header.doc_type == 0 || header.canceled) continue;
    ++documents;
    (header.total < 0 ? credited : sales) += header.total;
    for (const FooterRow& footer : fdocfooter.RowsWithKey(header.process)) {
      paid[footer.pay_method] += footer.pay_value;
    }
  }
  EXPECT_EQ(documents, 6);  // Five bills and a credit note.
  // Table 8's bill is recorded whole, though 2.00 was typed as paid.
  EXPECT_NEAR(sales, 4.70 + 7.20 + 9.40 + 2.50, 0.001);
  EXPECT_NEAR(credited, -2.50, 0.001);

  const Printed papers = DocumentsOf(kReceipts);
  // The receipt of table 5 shows what was handed over and the change, and says what it is in
  // the site's language, as its template does.
  const std::vector<std::string> first = DocumentWith(papers, "Fatura Simplificada FS 002/1");
  ASSERT_FALSE(first.empty());
  EXPECT_THAT(LineAfter(first, "Entregue"), testing::EndsWith(FormatMoney(20.00)));
  EXPECT_THAT(LineAfter(first, "Troco"), testing::EndsWith(FormatMoney(15.30)));

  // The sub-total says once that it is no invoice.
  const std::vector<std::string> subtotal = DocumentWith(papers, "CONSULTA DE MESA");
  ASSERT_FALSE(subtotal.empty()) << testing::PrintToString(papers);
  EXPECT_EQ(std::ranges::count_if(subtotal,
                                  [](const std::string& line) {
                                    return line.find("nao serve de fa") != std::string::npos;
                                  }),
            1)
      << testing::PrintToString(subtotal);

  // The cashier report: the sales less the credit note, every method and both movements.
  const std::vector<std::string> report = DocumentWith(papers, "RELATORIO DE CAIXA");
  ASSERT_FALSE(report.empty()) << testing::PrintToString(papers);
  const std::size_t receipts = LineOf(report, "ENTRADAS");
  const std::size_t outgoings = LineOf(report, "SAIDAS");
  ASSERT_LT(receipts, outgoings) << testing::PrintToString(report);
  // The credit note's payment is a sale's taken back: the till's sales are the net of the day.
  EXPECT_THAT(LineAfter(report, "VENDAS", receipts),
              testing::EndsWith(FormatReportAmount(sales + credited)));
  EXPECT_THAT(LineAfter(report, "Cashier Funds", receipts),
              testing::EndsWith(FormatReportAmount(20.00)));
  EXPECT_THAT(LineAfter(report, "Withdrawal", outgoings),
              testing::EndsWith(FormatReportAmount(5.00)));
  // Every method, with the card's payments one by one.
  const std::size_t documents_block = LineOf(report, "DOCUMENTOS");
  EXPECT_THAT(LineAfter(report, "Cash", documents_block),
              testing::EndsWith(FormatReportAmount(paid[kCash] + 20.00 - 5.00)));
  EXPECT_THAT(LineAfter(report, "Card", documents_block),
              testing::EndsWith(FormatReportAmount(paid[kCard])));
  EXPECT_THAT(LineAfter(report, "Payment Table 6", documents_block),
              testing::EndsWith(FormatReportAmount(2.20) + " +"));
  EXPECT_THAT(LineAfter(report, "Payment Table 7", documents_block),
              testing::EndsWith(FormatReportAmount(1.50) + " +"));
  const std::size_t on_till = LineOf(report, "EM CAIXA");
  EXPECT_THAT(LineAfter(report, "Cash", on_till),
              testing::EndsWith(FormatReportAmount(paid[kCash] + 20.00 - 5.00)));
  EXPECT_THAT(LineAfter(report, "Card", on_till),
              testing::EndsWith(FormatReportAmount(paid[kCard])));
  EXPECT_NEAR(paid[kCash] + paid[kCard], sales + credited, 0.001);

  // The day's pre-report: every product sold, and the net of the day.
  const std::vector<std::string> day = DocumentWith(papers, "PRE-RELATORIO");
  ASSERT_FALSE(day.empty()) << testing::PrintToString(papers);
  EXPECT_THAT(LineAfter(day, "TOTAL TOTAIS LIQUIDOS"),
              testing::EndsWith(FormatReportAmount(sales + credited)));
  EXPECT_THAT(LineAfter(day, "Total Geral"),
              testing::EndsWith(FormatReportAmount(sales + credited)));
  // Six soups sold and one credited; four drinks.
  EXPECT_THAT(LineAfter(day, "5 Green broth"), testing::EndsWith(FormatReportAmount(12.50)));
  EXPECT_THAT(LineAfter(day, "4 Cola"), testing::EndsWith(FormatReportAmount(8.80)));

  // The day closed by hand: every employee clocked out and the till closed through their windows,
  // and the next day chosen. The cashier's close report and the day's report print by themselves.
  const std::size_t before_close = DocumentsOf(kReceipts).size();
  screens.PressCode(kCloseDay);
  const std::string shut_off = "System is shut off. Press OK when all printing tasks are done.";
  bool chose_employee = false;
  for (int pass = 0; pass < 40 && !screens.Shows(shut_off); ++pass) {
    const std::string title = screens.Title();
    if (title == "Clock-Out" && !chose_employee) {
      // The employee is tapped in the list that drops down, though a table stored meanwhile
      // redraws the screen.
      chose_employee = true;
      const std::vector<std::string> employees = screens.Rows("Employee");
      ASSERT_FALSE(employees.empty()) << screens.Sees();
      screens.Press("Employee").Refresh().Choose(employees.back());
      ASSERT_EQ(screens.Title(), "Clock-Out") << screens.Sees();
      EXPECT_THAT(screens.Find("Employee")->ShownText(), testing::EndsWith(employees.back()));
      screens.Press("OK");
    } else if (title == "Cashier Date Update") {
      screens.Press(next_day_);
    } else {
      ASSERT_THAT(title,
                  testing::AnyOf("Confirmation", "Clock-Out", "Warning", "Closing of Cashier"))
          << screens.Sees();
      screens.Press("OK");
    }
    screens.LetTimePass(clock_, 20);
  }
  ASSERT_TRUE(screens.Shows(shut_off)) << screens.Sees();
  // The reports print while the notice waits for OK; the day's report is the last.
  const auto printed_since_close = [&] {
    const Printed papers = DocumentsOf(kReceipts);
    return Printed(papers.begin() + static_cast<std::ptrdiff_t>(before_close), papers.end());
  };
  for (int pass = 0; pass < 1000 && DocumentWith(printed_since_close(), "RELATORIO").empty();
       ++pass) {
    screens.LetTimePass(clock_, 20);
  }
  ASSERT_TRUE(screens.Shows(shut_off)) << screens.Sees();
  const Printed closed = printed_since_close();

  const std::vector<std::string> till = DocumentWith(closed, "FECHO DE CAIXA");
  ASSERT_FALSE(till.empty()) << testing::PrintToString(closed);
  const std::size_t till_receipts = LineOf(till, "ENTRADAS");
  const std::size_t till_outgoings = LineOf(till, "SAIDAS");
  ASSERT_LT(till_receipts, till_outgoings) << testing::PrintToString(till);
  EXPECT_THAT(LineAfter(till, "VENDAS", till_receipts),
              testing::EndsWith(FormatReportAmount(sales + credited)));
  // What is left in the till goes out with its close, method by method.
  EXPECT_THAT(LineAfter(till, "Closing: Cash", till_outgoings),
              testing::EndsWith(FormatReportAmount(paid[kCash] + 20.00 - 5.00)));
  EXPECT_THAT(LineAfter(till, "Closing: Card", till_outgoings),
              testing::EndsWith(FormatReportAmount(paid[kCard])));

  const std::vector<std::string> closed_day = DocumentWith(closed, "DO DIA");
  ASSERT_FALSE(closed_day.empty()) << testing::PrintToString(closed);
  EXPECT_THAT(closed_day,
              Contains(Format("dia %02d/%02d/%04d", today_.day, today_.month, today_.year)));
  EXPECT_THAT(LineAfter(closed_day, "TOTAL TOTAIS LIQUIDOS"),
              testing::EndsWith(FormatReportAmount(sales + credited)));
  EXPECT_THAT(LineAfter(closed_day, "Total Geral"),
              testing::EndsWith(FormatReportAmount(sales + credited)));

  // The site's own reports of the day close: its sales by family and by payment method, and
  // what each till received, each adding up to the day's documents.
  const std::vector<std::string> day_sales = DocumentWith(closed, "VENDAS POR FAMILIA");
  ASSERT_FALSE(day_sales.empty()) << testing::PrintToString(closed);
  const std::string net = Format("%.2f", sales + credited);
  const std::size_t payments = LineOf(day_sales, "PAGAMENTOS");
  ASSERT_LT(payments, day_sales.size()) << testing::PrintToString(day_sales);
  EXPECT_THAT(LineAfter(day_sales, "Total"), testing::EndsWith(net))
      << testing::PrintToString(day_sales);
  EXPECT_THAT(LineAfter(day_sales, "Soups"), testing::EndsWith("12.50"));
  EXPECT_THAT(LineAfter(day_sales, "Cash", payments),
              testing::EndsWith(Format("%.2f", paid[kCash])));
  EXPECT_THAT(LineAfter(day_sales, "Card", payments),
              testing::EndsWith(Format("%.2f", paid[kCard])));
  EXPECT_THAT(LineAfter(day_sales, "Total", payments), testing::EndsWith(net));
  const std::vector<std::string> tills = DocumentWith(closed, "RECEBIDO POR CAIXA");
  ASSERT_FALSE(tills.empty()) << testing::PrintToString(closed);

  // Every paper of the lunch reads in the site's language: the documents, the tickets, the slips
  // and the reports of the till and of the day.
  EXPECT_THAT(EnglishLinesIn(DocumentsOf(kReceipts)), testing::IsEmpty());
  EXPECT_THAT(EnglishLinesIn(TicketsIn(folder_.Read(std::string(kKitchen)))), testing::IsEmpty());
  EXPECT_THAT(EnglishLinesIn(TicketsIn(folder_.Read(std::string(kBar)))), testing::IsEmpty());

  screens.Press("OK");
  EXPECT_TRUE(screens.Finished());
}

// A named client's discounted bill, paid by card with its document printed, among a bill in cash
// and one by card: the client's papers each say what they are, and the cashier report counts all
// three bills as the till's sales, each under its method.
TEST_F(Lunch, ANamedClientsCardBillPrintsWholePapersAndIsASaleOfTheTill) {
  Operator screens([] {
    static_cast<void>(ExitCodeOf([] {
      StartTerminal({.terminal = 1, .network = FreeNetNumber()});
      MainModeLoop();
    }));
  });
  // The client has 10 % off everything.
  screens.Do([] {
    EXPECT_TRUE(gtrlmcli.Insert(
        {.code = 40, .name = "Rita Lima", .tax_number = "501234560", .discount_group = 4}));
    for (int group = 0; group < 100; ++group) {
      EXPECT_TRUE(gtrltprm.Insert(
          {.param_type = "GDSM", .code = FormatMatrixCellCode(4, group), .param_value = 10}));
    }
  });
  screens.Press("Requests").Press("1").PressKey(key::kEnter);
  ASSERT_EQ(screens.Title(), "Table selection");

  Order(screens, 5, {kBroth, kCola});
  screens.Press("Close").Press("Paid").Type("20").PressKey(key::kEnter);
  PrintReceipt(screens);
  screens.PressKey(key::kEscape);

  Order(screens, 6, {kBroth, {"Green broth"}, kCola});
  screens.Press("Close").Press("Card");
  PrintReceipt(screens);
  screens.PressKey(key::kEscape);

  Order(screens, 7, {kBroth, {"Green broth"}, kCola, {"Cola"}});
  screens.Press("Close").Press("Regular Client");
  ASSERT_EQ(screens.Title(), "Clients") << screens.Sees();
  screens.Choose("Rita Lima").Press("OK");
  ASSERT_EQ(screens.Title(), "Payment") << screens.Sees();
  screens.Press("Card");
  const std::size_t before_client = DocumentsOf(kReceipts).size();
  PrintReceipt(screens);
  screens.PressKey(key::kEscape);
  // The client's papers: the verification that the client signs, then the document, each under
  // the site's header.
  const Printed all_papers = DocumentsOf(kReceipts);
  const Printed client_papers(all_papers.begin() + static_cast<std::ptrdiff_t>(before_client),
                              all_papers.end());
  ASSERT_EQ(client_papers.size(), 2u) << testing::PrintToString(client_papers);
  for (const std::vector<std::string>& paper : client_papers) {
    ASSERT_FALSE(paper.empty());
    EXPECT_EQ(paper.front(), "Tasca Exemplo") << testing::PrintToString(paper);
  }
  EXPECT_THAT(client_papers[0], Contains("Cliente n. 40"));
  EXPECT_THAT(client_papers[0], Contains(HasSubstr("Desconto")));
  // The client's papers read in one language: the site's.
  for (const std::vector<std::string>& paper : client_papers) {
    for (const char* english : {"Discount", "Invoice", "Receipt", "Qty", "Product", "Tax "}) {
      EXPECT_THAT(paper, testing::Not(Contains(HasSubstr(english)))) << english;
    }
  }
  EXPECT_THAT(client_papers[1], Contains("NIF: 501234560"));

  screens.Press("Cashier").Press("1").PressKey(key::kEnter);
  ASSERT_EQ(screens.Title(), "Cashier operations");
  screens.PressCode(kCashierReport).PressKey(key::kF2);
  Settle(screens);
  screens.PressKey(key::kEscape);

  double sales = 0;
  std::map<int, double> paid;
  for (const DocumentHeaderRow& header : fdocheader) {
    if (header.doc_type == 0 || header.canceled) continue;
    sales += header.total;
    for (const FooterRow& footer : fdocfooter.RowsWithKey(header.process)) {
      paid[footer.pay_method] += footer.pay_value;
    }
  }
  EXPECT_NEAR(sales, 4.70 + 7.20 + 8.46, 0.001);
  EXPECT_NEAR(paid[kCash] + paid[kCard], sales, 0.001);

  const Printed papers = DocumentsOf(kReceipts);
  const std::vector<std::string> report = DocumentWith(papers, "RELATORIO DE CAIXA");
  ASSERT_FALSE(report.empty()) << testing::PrintToString(papers);
  const std::size_t receipts = LineOf(report, "ENTRADAS");
  EXPECT_THAT(LineAfter(report, "VENDAS", receipts), testing::EndsWith(FormatReportAmount(sales)));
  EXPECT_THAT(LineAfter(report, "CLIENTES", receipts), testing::IsEmpty());
  EXPECT_THAT(EnglishLinesIn(papers), testing::IsEmpty());
  const std::size_t documents_block = LineOf(report, "DOCUMENTOS");
  EXPECT_THAT(LineAfter(report, "Cash", documents_block),
              testing::EndsWith(FormatReportAmount(paid[kCash])));
  EXPECT_THAT(LineAfter(report, "Card", documents_block),
              testing::EndsWith(FormatReportAmount(paid[kCard])));
  const std::size_t on_till = LineOf(report, "EM CAIXA");
  EXPECT_THAT(LineAfter(report, "Cash", on_till),
              testing::EndsWith(FormatReportAmount(paid[kCash])));
  EXPECT_THAT(LineAfter(report, "Card", on_till),
              testing::EndsWith(FormatReportAmount(paid[kCard])));

  screens.Do([] { PressToolbarButton(ToolbarChoice::kEndProgram); });
  EXPECT_TRUE(screens.Finished());
}

// The day menu of 12.50 for a soup, a cod, a water and an espresso worth 18.40: its reduction
// is shared by the four, so that the receipt and the day's report tax each at its own rate and
// no family sells below nothing.
TEST_F(Lunch, TheDayMenuIsTaxedAndCountedByItsDishes) {
  Operator screens([] {
    static_cast<void>(ExitCodeOf([] {
      StartTerminal({.terminal = 1, .network = FreeNetNumber()});
      MainModeLoop();
    }));
  });
  screens.Press("Requests").Press("1").PressKey(key::kEnter);
  ASSERT_EQ(screens.Title(), "Table selection");
  Order(screens, 5,
        {{"Menus", "Day menu", "Green broth", "Cod w/ cream", "Water 0.5", "Espresso"}});
  screens.Press("Close").Press("Paid").Type("20").PressKey(key::kEnter);
  PrintReceipt(screens);
  screens.PressKey(key::kEscape);
  screens.Press("Cashier").Press("1").PressKey(key::kEnter);
  ASSERT_EQ(screens.Title(), "Cashier operations");
  screens.PressCode(kDailyReport).PressKey(key::kF2);
  Settle(screens);
  screens.PressKey(key::kEscape);

  const Printed papers = DocumentsOf(kReceipts);
  const std::vector<std::string> receipt = DocumentWith(papers, "Fatura Simplificada FS 002/1");
  ASSERT_FALSE(receipt.empty()) << testing::PrintToString(papers);
  // The soup 1.70, the cod 9.17 and the espresso 0.61 at 13 %; the water 1.02 at 23 %.
  EXPECT_THAT(LineAfter(receipt, "13.0"), testing::EndsWith(FormatMoney(11.48)))
      << testing::PrintToString(receipt);
  EXPECT_THAT(LineAfter(receipt, "23.0"), testing::EndsWith(FormatMoney(1.02)))
      << testing::PrintToString(receipt);

  const std::vector<std::string> day = DocumentWith(papers, "PRE-RELATORIO");
  ASSERT_FALSE(day.empty()) << testing::PrintToString(papers);
  EXPECT_THAT(LineAfter(day, "TOTAL TOTAIS LIQUIDOS"),
              testing::EndsWith(FormatReportAmount(12.50)));
  const std::size_t taxes = LineOf(day, "QUADRO DE IVA");
  EXPECT_THAT(LineAfter(day, "13.0", taxes), testing::EndsWith(FormatReportAmount(11.48)))
      << testing::PrintToString(day);
  EXPECT_THAT(LineAfter(day, "23.0", taxes), testing::EndsWith(FormatReportAmount(1.02)))
      << testing::PrintToString(day);
  for (const std::string& line : day) {
    EXPECT_THAT(line, testing::Not(testing::ContainsRegex("-[0-9]")))
        << testing::PrintToString(day);
  }

  screens.Do([] { PressToolbarButton(ToolbarChoice::kEndProgram); });
  EXPECT_TRUE(screens.Finished());
}

}  // namespace
