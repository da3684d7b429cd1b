// A whole day of a new site on three real terminals, each in a window of its own, worked with the
// mouse and the keys as the waiters and the manager work it: orders, a transfer, a split bill, a
// credit note on the consult screen, the till's close with its counted values and the day close,
// which ends every terminal; then each starts again on the new day, and the accountant downloads
// the day's audit file from the server's HTTP server.
//
// Two things are done another way than at a screen: the printers and the few settings of the site
// (counted values at the till's close, the daily report printed by the day close) are written into
// its files before it starts, as the device and configuration windows would store them, since the
// windows would take many more steps than the day itself; and the program's state is read from its
// log and its stored files rather than from the pixels of the display.

#include <gmock/gmock.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>

#include "core/clock.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/text.h"
#include "screen/geometry.h"
#include "station.h"
#include "support/free_net.h"
#include "support/paths.h"
#include "support/temporary_site.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/journal.h"

namespace {

using testing::HasSubstr;

constexpr int kManager = 1;
constexpr int kRui = 2;
constexpr int kInes = 3;

// Points of the 960 x 720 frame of a 1024 x 768 display, in pixels of the window.
using Point = PixelPoint;
constexpr Point kCloseButton = {738, 539};
constexpr Point kTransferButton = {828, 503};
constexpr Point kBackButton = {918, 684};
constexpr Point kCashierToolbar = {918, 372};
constexpr Point kPaymentOk = {648, 510};
constexpr Point kPaymentAdvanced = {498, 510};
constexpr Point kMultipleDivision = {323, 594};
constexpr Point kDivisionCountOk = {504, 420};
constexpr Point kAutomaticDivision = {288, 588};
constexpr Point kDivisionOk = {732, 588};
constexpr Point kTransferAll = {432, 144};
constexpr Point kTransferOk = {744, 600};
constexpr Point kCloseSession = {384, 180};
constexpr Point kCloseCashier = {492, 180};
constexpr Point kCloseDay = {600, 180};
constexpr Point kCountedCash = {616, 272};
constexpr Point kCountedOk = {624, 564};
constexpr Point kNextDay = {204, 342};
constexpr Point kViewRegisters = {252, 576};
constexpr Point kCreditNoteButton = {378, 660};
constexpr Point kCreditOne = {432, 240};
constexpr Point kCreditOk = {684, 588};

std::string Shown(const std::string& title) { return "window shown: " + title; }

// Three receipt printers of terminal 1, each writing to a file of the site.
constexpr std::string_view kPrinters =
    "[CONNECTIONS]\n"
    "0106030001=0101010001\n0106030002=0101010002\n0106030003=0101010003\n\n"
    "[06030001]\nDEV_ID=0x06030001\nNAME=Receipt file\nPOSTO=1\nOUTPUTFILE=receipt.prn\n\n"
    "[06030002]\nDEV_ID=0x06030001\nNAME=Kitchen file\nPOSTO=1\nOUTPUTFILE=kitchen.prn\n\n"
    "[06030003]\nDEV_ID=0x06030001\nNAME=Bar file\nPOSTO=1\nOUTPUTFILE=bar.prn\n\n"
    "[01010001]\nDEV_ID=0x01010001\nNAME=Receipt\nPOSTO=1\nSPEC8=0A\n\n"
    "[01010002]\nDEV_ID=0x01010001\nNAME=Kitchen\nPOSTO=1\nSPEC8=0A\n\n"
    "[01010003]\nDEV_ID=0x01010001\nNAME=Bar\nPOSTO=1\nSPEC8=0A\n";

int Shell(const std::string& command) { return std::system(command.c_str()); }

class RestaurantDay : public testing::Test {
 protected:
  void SetUp() override {
    if (!Station::Possible()) GTEST_SKIP() << "Xvfb or xdotool is not installed: no display";
    ASSERT_EQ(Shell(SourceFolder() + "/scripts/new-site " + site() + " >/dev/null"), 0);
    folder_.Write("site/files/data/gtrldrvs.win", std::string(kPrinters));
    // The tables that other terminals store, and the windows as they open, on the console.
    std::string log = folder_.Read("site/log.ini");
    log.insert(log.find("[console]") + 10, "NET=1\nGUI=2\n");
    folder_.Write("site/log.ini", log);
    InFolder(site(), [] {
      ASSERT_TRUE(RegisterTableDictionary());
      // The till's close asks what was counted. (A new site's day close prints the daily report.)
      ASSERT_TRUE(SetConfigInt("CXCONT", 1));
      ASSERT_TRUE(CheckpointJournal());
    });
    http_password_ = SettingOf(folder_.Read("site/gastrel.ini"), "HTTP_password");
    for (const std::string& line : SplitLines(folder_.Read("site/config/gtrlsc01.000"))) {
      if (line.size() > 32 && line.substr(6, 6) == "ZIPPWD") {
        zip_password_ = StrTrim(line.substr(12, 20));
      }
    }
  }

  std::string site() const { return folder_.path() / "site"; }
  std::string Read(const std::string& path) const { return folder_.Read("site/" + path); }

  // Terminal 1, the server, with the HTTP server on a free port; then 2 and 3.
  void StartAll(bool on_a_later_date = false) {
    setenv("HTTP_port", std::to_string(http_port_).c_str(), 1);
    setenv("DisableHTTP", "0", 1);
    RunningProgram& server = manager_.Start(site(), {"1", net_});
    unsetenv("HTTP_port");
    unsetenv("DisableHTTP");
    ASSERT_TRUE(server.WaitForLine("Loading files")) << server.output();
    if (on_a_later_date) {
      // The business day is tomorrow's while the clock still reads today: the server, started
      // as after an automatic close with nobody at it, logs it and goes on.
      ASSERT_TRUE(server.WaitForLine("Date Difference")) << server.output();
    }
    rui_.Start(site(), {"2", net_, "127.0.0.1"});
    ines_.Start(site(), {"3", net_, "127.0.0.1"});
    for (Station* station : {&manager_, &rui_, &ines_}) {
      ASSERT_TRUE(station->program().WaitForLine("Startup complete"))
          << station->program().output();
    }
  }

  // The bill of the table on the screen, paid in cash with the payment window's OK.
  static bool PayInCash(Station& waiter) {
    return waiter.ClickAndWait(kCloseButton.x, kCloseButton.y, Shown("Payment")) &&
           waiter.ClickPixel(kPaymentOk.x, kPaymentOk.y);
  }

  TemporaryFolder folder_;
  std::string net_ = FreeNetText();
  int http_port_ = FreeTcpPort();
  std::string http_password_;
  std::string zip_password_;
  Station manager_, rui_, ines_;
};

TEST_F(RestaurantDay, ADayOfOrdersEndsInAClosedDayWhoseAuditFileHoldsItsDocuments) {
  StartAll();
  RunningProgram& server = manager_.program();
  RunningProgram& two = rui_.program();
  RunningProgram& three = ines_.program();
  ASSERT_TRUE(rui_.EnterRequests(kRui)) << two.output();
  ASSERT_TRUE(ines_.EnterRequests(kInes)) << three.output();

  // Rui: a steak and a cola on table 5. Ines: the sea bass with chips under it on table 6.
  ASSERT_TRUE(rui_.Order(5, {"212", "404"}) && rui_.Request(5)) << two.output();
  ASSERT_TRUE(ines_.Order(6, {"201", "503"}) && ines_.Request(6)) << three.output();
  ASSERT_TRUE(server.WaitForLine("table 5 as stored on the server: 2 lines, 18.70"))
      << server.output();
  ASSERT_TRUE(server.WaitForLine("table 6 as stored on the server: 1 lines, 18.00"))
      << server.output();
  EXPECT_THAT(Read("kitchen.prn"), HasSubstr("Mesa 5"));

  // The party of table 6 moves to table 8: the bill goes with them, whole and once.
  ASSERT_TRUE(ines_.ClickAndWait(kTransferButton.x, kTransferButton.y,
                                 Shown("Destination table selection")))
      << three.output();
  ASSERT_TRUE(ines_.ClickTable(8) && three.WaitForLine(Shown("Transfer"))) << three.output();
  ASSERT_TRUE(ines_.ClickPixel(kTransferAll.x, kTransferAll.y));
  ASSERT_TRUE(ines_.ClickPixel(kTransferOk.x, kTransferOk.y));
  ASSERT_TRUE(server.WaitForLine("table 8 as stored on the server: 1 lines, 18.00"))
      << server.output();
  // Left without lines, table 6 closes.
  ASSERT_TRUE(server.WaitForLine("close of table 6 from terminal 3 stored")) << server.output();

  // Table 5 splits its bill in two, one document each, paid in cash.
  ASSERT_TRUE(rui_.ClickAndWait(kCloseButton.x, kCloseButton.y, Shown("Payment"))) << two.output();
  ASSERT_TRUE(rui_.ClickAndWait(kPaymentAdvanced.x, kPaymentAdvanced.y, Shown("Payment")));
  ASSERT_TRUE(rui_.ClickAndWait(kMultipleDivision.x, kMultipleDivision.y, Shown("Table Division")));
  ASSERT_TRUE(rui_.ClickAndWait(kDivisionCountOk.x, kDivisionCountOk.y, Shown("Division")));
  ASSERT_TRUE(rui_.ClickPixel(kAutomaticDivision.x, kAutomaticDivision.y));
  ASSERT_TRUE(rui_.ClickPixel(kDivisionOk.x, kDivisionOk.y));
  ASSERT_TRUE(server.WaitForLine("close of table 5 from terminal 2 stored: 2 of 2 parts"))
      << server.output() << two.output();

  // Table 8 pays its bill whole.
  ASSERT_TRUE(ines_.ClickAndWait(kBackButton.x, kBackButton.y, Shown("Table selection")));
  ASSERT_TRUE(ines_.ClickTable(8) && three.WaitForLine(Shown("8 - Ines"))) << three.output();
  ASSERT_TRUE(PayInCash(ines_)) << three.output();
  ASSERT_TRUE(server.WaitForLine("close of table 8 from terminal 3 stored: 1 of 1 parts"))
      << server.output();

  // The manager credits the sea bass with its chips on the consult screen: its first row is the
  // bill of table 8, whose waiter's session sorts first, and its first line is selected.
  ASSERT_TRUE(manager_.ClickPixel(kCashierToolbar.x, kCashierToolbar.y));
  ASSERT_TRUE(manager_.Type(std::to_string(kManager)) &&
              manager_.KeyAndWait("Return", Shown("Cashier operations")))
      << server.output();
  ASSERT_TRUE(
      manager_.ClickAndWait(kViewRegisters.x, kViewRegisters.y, Shown("Consult Registers")));
  ASSERT_TRUE(
      manager_.ClickAndWait(kCreditNoteButton.x, kCreditNoteButton.y, Shown("Credit Note")));
  ASSERT_TRUE(manager_.ClickPixel(kCreditOne.x, kCreditOne.y));
  ASSERT_TRUE(manager_.ClickAndWait(kCreditOk.x, kCreditOk.y,
                                    "close of table 0 from terminal 1 stored: 1 of 1 parts"))
      << server.output();
  ASSERT_TRUE(manager_.Key("Escape"));

  // The manager clocks the three out, closes the till with the cash counted, and closes the day.
  for (const int employee : {kManager, kRui, kInes}) {
    ASSERT_TRUE(manager_.ClickAndWait(kCloseSession.x, kCloseSession.y, Shown("Clock-Out")));
    ASSERT_TRUE(manager_.KeyAndWait("Return", Shown("Confirmation")));
    ASSERT_TRUE(manager_.KeyAndWait("Return", Format("employee %d clocked out", employee)))
        << server.output();
    ASSERT_TRUE(manager_.Key("Return"));
  }
  const double sales = 18.70 + 18.00;
  const double credited = 18.00;
  ASSERT_TRUE(manager_.ClickAndWait(kCloseCashier.x, kCloseCashier.y, Shown("Closing of Cashier")));
  ASSERT_TRUE(manager_.KeyAndWait("Return", Shown("Confirmation")));
  ASSERT_TRUE(manager_.KeyAndWait("Return", Shown("Cashier 1"))) << server.output();
  ASSERT_TRUE(manager_.ClickPixel(kCountedCash.x, kCountedCash.y));
  ASSERT_TRUE(manager_.Type(Format("%.2f", sales - credited)) && manager_.Key("Return"));
  ASSERT_TRUE(manager_.ClickAndWait(kCountedOk.x, kCountedOk.y, Shown("Confirmation")));
  ASSERT_TRUE(manager_.KeyAndWait("Return", Format("cashier 1 closed with %.2f", sales - credited)))
      << server.output();
  ASSERT_TRUE(manager_.ClickAndWait(kCloseDay.x, kCloseDay.y, Shown("Confirmation")))
      << server.output();
  ASSERT_TRUE(manager_.KeyAndWait("Return", Shown("Cashier Date Actualization")));
  ASSERT_TRUE(manager_.ClickAndWait(kNextDay.x, kNextDay.y, Shown("Warning"))) << server.output();
  ASSERT_TRUE(manager_.Key("Return"));
  for (RunningProgram* terminal : {&server, &two, &three}) {
    EXPECT_EQ(terminal->WaitForExit(), 1) << terminal->output();
  }
  const DayNumber today = GetNowSplit().day;

  // The counted till and the daily report, printed on the receipt printer.
  const std::string receipt = Read("receipt.prn");
  EXPECT_THAT(receipt, HasSubstr("VALORES REAIS"));
  EXPECT_THAT(receipt, HasSubstr("QUADRO DE IVA"));
  // The credit note, signed, with the site's certificate number from its settings file.
  EXPECT_THAT(receipt, HasSubstr("certificado n." + SettingOf(folder_.Read("site/gastrel.ini"),
                                                              "SAFTCertificateNumber")));
  folder_.Write("daily-report.txt", receipt.substr(receipt.rfind("QUADRO DE IVA")));
  // The day's tables and documents, archived under its date.
  for (const char letter : {'x', 's', 'd', 'h'}) {
    const std::string archive = Format("files/export/%c%s0.002", letter, DateToYymmdd(today));
    EXPECT_TRUE(std::filesystem::exists(site() + "/" + archive)) << archive;
  }

  // Every terminal starts again, on the new day.
  StartAll(true);
  const PackedDate tomorrow = DayNumberToDate(today + 1);
  EXPECT_EQ(StrTrim(Read("files/data/gtrldata.000")),
            Format("%02d/%02d/%04d", tomorrow.day, tomorrow.month, tomorrow.year));

  // The accountant downloads the closed day's audit file from the server.
  const std::string downloads = folder_.path() / "downloads";
  std::filesystem::create_directories(downloads);
  const std::string url = Format("http://127.0.0.1:%d/saf-t/generate.zip?start_date=%s&end_date=%s",
                                 http_port_, DateToIsoText(today), DateToIsoText(today));
  ASSERT_EQ(
      Shell(Format("curl -sf -u gastrel:%s -o %s/saft.zip '%s'", http_password_, downloads, url)),
      0)
      << server.output();
  ASSERT_EQ(Shell(Format("7z x -y -p%s -o%s %s/saft.zip >/dev/null", zip_password_, downloads,
                         downloads)),
            0);
  std::string audit_file;
  for (const auto& entry : std::filesystem::directory_iterator(downloads)) {
    if (entry.path().extension() == ".xml") audit_file = entry.path();
  }
  ASSERT_FALSE(audit_file.empty());
  for (Station* station : {&ines_, &rui_, &manager_}) {
    station->program().Signal(SIGTERM);
    EXPECT_EQ(station->program().WaitForExit(), 1) << station->program().output();
  }

  // The documents of the day: the two halves of table 5 and the bill of table 8, numbered from 1
  // without a gap, and the credit note, the first of its series; they add up to what was sold
  // less what was credited, and to the daily report.
  const std::string text =
      folder_.Read("downloads/" + std::filesystem::path(audit_file).filename().string());
  std::map<std::string, std::vector<int>> numbers;
  std::map<std::string, std::vector<double>> gross;
  const std::regex invoice(
      "<InvoiceNo>(\\w+) [^<]*/(\\d+)</InvoiceNo>[\\s\\S]*?<GrossTotal>([0-9.]+)</GrossTotal>");
  for (auto match = std::sregex_iterator(text.begin(), text.end(), invoice);
       match != std::sregex_iterator(); ++match) {
    numbers[(*match)[1]].push_back(std::stoi((*match)[2]));
    gross[(*match)[1]].push_back(std::stod((*match)[3]));
  }
  for (auto& [type, list] : numbers) std::ranges::sort(list);
  EXPECT_THAT(numbers, testing::ElementsAre(testing::Pair("FS", std::vector{1, 2, 3}),
                                            testing::Pair("NC", std::vector{1})))
      << text;
  // The halves of table 5 are its cola and its steak.
  using testing::DoubleEq;
  EXPECT_THAT(gross["FS"],
              testing::UnorderedElementsAre(DoubleEq(2.20), DoubleEq(16.50), DoubleEq(18.00)));
  EXPECT_THAT(gross["NC"], testing::ElementsAre(DoubleEq(credited)));
  EXPECT_THAT(text, HasSubstr("<NumberOfEntries>4</NumberOfEntries>"));
  // The file's own totals are its documents', and the daily report's.
  EXPECT_EQ(
      Shell(Format("%s/scripts/check-audit-file %s %s/config/signing-public.pem %s", SourceFolder(),
                   audit_file, site(), (folder_.path() / "daily-report.txt").string())),
      0);

  const std::string schemas = AuditFileSchemaFolder();
  ASSERT_EQ(Shell("xmllint --version >/dev/null 2>&1"), 0) << "xmllint is not installed";
  EXPECT_EQ(Shell(Format("xmllint --noout --schema %s/SAFTPT1.03_01.xsd %s", schemas, audit_file)),
            0);
}

}  // namespace
