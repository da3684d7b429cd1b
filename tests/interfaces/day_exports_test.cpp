/*
 * Checks the files a day's documents are turned into: the kitchen system's half-hour sales and raw
 * usage, and the ERP's daily accounts. Document puts sales into the live tables, and CloseTheDay
 * archives them for tests that need a closed day. Some tests compare the lines or amounts computed
 * from an opened DailyRecords; others read the written files back, partly through a Python script
 * so that the format is judged by a separate parser. Operator stands in for the person at the
 * screen where an export asks or tells something.
 */
#include <gmock/gmock.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cash/daily_records.h"
#include "core/company.h"
#include "core/error_queue.h"
#include "core/format.h"
#include "core/settings.h"
#include "core/sml.h"
#include "interfaces/day_close_export.h"
#include "interfaces/erp_daily_accounts.h"
#include "interfaces/internal_plugins.h"
#include "interfaces/kitchen_system_files.h"
#include "shop/business_day.h"
#include "support/operator.h"
#include "support/paths.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/planning.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

const DayNumber kDay = DateToDayNumber({2024, 3, 15});

// What a parser that we did not write reads in a file.
std::string PythonTotals(std::string_view kind, const std::filesystem::path& file) {
  // The kind is "sales" or "erp" and selects what the script reads. Its printed totals are
  // compared as text, line end included.
  const std::string command = Format("python3 %s/tests/interfaces/exports/export_totals.py %s %s",
                                     SourceFolder(), kind, file.string());
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  // An empty result matches none of the expected totals, so a script that could not be started
  // fails the test.
  if (pipe == nullptr) return output;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  // A script that ends with an error spoils the text, even if it printed the right totals first.
  if (pclose(pipe) != 0) output += "failed";
  return output;
}

// Splits at CR LF and drops whatever follows the last one: "a\r\nb" gives just "a". A file whose
// last line is not ended therefore comes out one line short.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// Sets up an open day at kDay with the kitchen export switched on. The site is a member, so it
// exists before the constructor body registers the tables and until after the destructor body has
// run.
class DayExportsTest : public testing::Test {
 protected:
  DayExportsTest() {
    EXPECT_TRUE(RegisterTableDictionary());
    EXPECT_EQ(SetLogicDate(kDay), SetLogicDateResult::kSet);
    ProgramSettings.SetInt("KitchenMinder", 1);
    // The store code becomes part of the ERP file name, as in prim_S1_, and the name is written to
    // its account information.
    Company.store_code = "S1";
    Company.name = "Test Shop";
    Company.taxpayer_number = "500000000";
  }
  ~DayExportsTest() override {
    // The settings and the message queue outlive the fixture, so both are put back for the next
    // test.
    ProgramSettings.SetInt("KitchenMinder", 0);
    DiscardQueuedMessages();
  }

  // A document of the day with its lines: {product, quantity, unit price, rate}.
  struct Line {
    int product;
    double qnt;
    double price;
    double tax;
  };
  // Adds the lines first, numbered from 1, and then a header whose total is the sum of quantity
  // times price: lines of 1 x 12.30 and 2 x 1.85 give 16.00. The rate does not add to the total,
  // so prices include tax. Documents are dated kDay, so call this before CloseTheDay.
  void Document(int process, int doc_type, std::string_view closed, const std::vector<Line>& lines,
                bool canceled = false) {
    double total = 0;
    int seq = 0;
    for (const Line& line : lines) {
      ASSERT_TRUE(fdocdetail.Insert({.process = process,
                                     .seq_number = ++seq,
                                     .operation_type = 1,
                                     .product_code = line.product,
                                     .qnt = line.qnt,
                                     .base_price = line.price,
                                     .tax = line.tax}));
      total += line.qnt * line.price;
    }
    ASSERT_TRUE(fdocheader.Insert({.process = process,
                                   .doc_date = kDay,
                                   .closing_hour = std::string(closed),
                                   .doc_type = doc_type,
                                   .total = total,
                                   .canceled = canceled}));
  }
  // The day closed, so that its documents are read from its archive.
  void CloseTheDay() {
    // Answers false to any question about a retry, so a failed write fails the test at once.
    ASSERT_TRUE(ExportDayArchives([](std::string_view) { return false; }));
    ASSERT_EQ(SetLogicDate(kDay + 1), SetLogicDateResult::kSet);
  }

  TemporarySite site;
};

TEST_F(DayExportsTest, TheKitchenSystemGetsTheDaysSalesByHalfHour) {
  // 13:10 falls in the half hour that starts at 13:00, and the day is still open when it is
  // exported.
  Document(1, 1, "13:10", {{10, 1, 12.30, 23}});
  ExportKitchenSystemFiles(kDay);

  const std::string path = "files/export/PeriodSales_2_2024.03.15.csv";
  EXPECT_THAT(Lines(site.Read(path)),
              ElementsAre("v5.4", "2", "2024/03/15,2024/03/15 13:00,12.30,1,0.00,0,0.00,0"));
  EXPECT_EQ(PythonTotals("sales", site.path() / path), "12.30 1\n");
}

// The slots count half hours from 06:00, so 23:30 is slot 35 and 05:30 is slot 47, the last. The
// cancelled document and the one of type 4 would fall in slots 33 and 32; if either counted, the
// list would start earlier.
TEST_F(DayExportsTest, SlotsRunFromTheFirstToTheLastSaleOfTheDay) {
  Document(1, 1, "05:45", {{10, 1, 2.00, 23}});        // the day's last slot
  Document(2, 1, "23:59", {{10, 1, 3.00, 23}});        // slot 35
  Document(3, 1, "22:40", {{10, 1, 4.00, 23}}, true);  // cancelled
  Document(4, 4, "22:10", {{10, 1, 5.00, 23}});        // no sale
  DailyRecords day;
  day.Open(kDay);
  const std::vector<std::string> lines = KitchenPeriodSalesLines(day);
  // Two heading lines, then slots 35 to 47, which are 13.
  ASSERT_EQ(lines.size(), 2u + 13u);
  EXPECT_EQ(lines[2], "2024/03/15,2024/03/15 23:30,3.00,1,0.00,0,0.00,0");
  // A slot without sales between the first and the last is written with zeros, and after midnight
  // the date is still that of the business day.
  EXPECT_EQ(lines[3], "2024/03/15,2024/03/15 00:00,0.00,0,0.00,0,0.00,0");
  EXPECT_EQ(lines.back(), "2024/03/15,2024/03/15 05:30,2.00,1,0.00,0,0.00,0");
}

TEST_F(DayExportsTest, RawUsageFollowsOneLevelOfTheChainAndQuotesNamesWhole) {
  for (const int product : {10, 11}) {
    ASSERT_TRUE(prodproduct.Insert({.code = product, .waste_cost = 0.5}));
  }
  // Each unit of product 10 uses 2 of product 20. The sales of 1, 2 and 3 make 6 units, hence
  // 12.00 of product 20. Product 11 has no parts and is listed itself with its 4.00.
  ASSERT_TRUE(prodchain.Insert({.product = 10, .require = 20, .quantity = 2}));
  ASSERT_TRUE(gtrlmart.Insert({.code = 20, .name = "Tomato \"Roma\"", .unit = "KG"}));
  ASSERT_TRUE(gtrlmart.Insert({.code = 11, .name = "Water"}));
  ASSERT_TRUE(gtrltprm.Insert({.param_type = "UNID", .code = "KG", .description = "Kilo"}));
  Document(1, 1, "12:00", {{10, 1, 1, 23}, {10, 2, 1, 23}, {11, 4, 1, 23}});
  Document(2, 1, "12:30", {{10, 3, 1, 23}});
  // Counting these 9 units would add 18 and make the usage of product 20 come to 30.00.
  Document(3, 8, "12:40", {{10, 9, 1, 23}});  // not counted for the parts

  DailyRecords day;
  day.Open(kDay);
  // The cost of 0.5 belongs to products 10 and 11; product 20 has no such row and shows 0.0000.
  // Its unit KG is written by its description, product 11 without a unit gets an empty text, and a
  // quote inside a name is doubled.
  EXPECT_THAT(KitchenRawUsageLines(day),
              ElementsAre("v5.4", "2", "2024/03/15,11,4.00,0.5000,\"\",\"Water\",2",
                          "2024/03/15,20,12.00,0.0000,\"Kilo\",\"Tomato \"\"Roma\"\"\",2"));
}

TEST_F(DayExportsTest, AKitchenFileThatCannotBeWrittenIsToldAndTheOtherWritten) {
  Document(1, 1, "13:10", {{10, 1, 12.30, 23}});
  // A folder in the way of the sales file.
  site.Write("files/export/PeriodSales_2_2024.03.15.csv/x", "");
  ExportKitchenSystemFiles(kDay);
  EXPECT_TRUE(site.Has("files/export/RawUsage_2_2024.03.15.csv"));
  // The failure is reported through the message queue, and the text must name the file concerned.
  const std::optional<QueuedMessage> told = TakeQueuedMessage();
  ASSERT_TRUE(told.has_value());
  EXPECT_THAT(told->text, HasSubstr("PeriodSales_2_2024.03.15.csv"));
}

TEST_F(DayExportsTest, ARefusedRangeExportsNothing) {
  Document(1, 1, "13:10", {{10, 1, 12.30, 23}});
  int shown = 0;
  // The callback counts the days handled. It must stay at 0, which shows the range was refused
  // before any day was begun. The second call uses the same document, so the length of the range
  // is what made the difference.
  ExportKitchenSystemDays(kDay, kDay + 4000, [&shown](int) { ++shown; });
  EXPECT_EQ(shown, 0);
  EXPECT_FALSE(site.Has("files/export/PeriodSales_2_2024.03.15.csv"));
  // A range that is taken exports its days with records.
  ExportKitchenSystemDays(kDay, kDay, [&shown](int) { ++shown; });
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(site.Has("files/export/PeriodSales_2_2024.03.15.csv"));
}

TEST_F(DayExportsTest, ALongRangeThatTheOperatorDeclinesExportsNothing) {
  Document(1, 1, "13:10", {{10, 1, 12.30, 23}});
  // Enough archived days before today for the question to be asked.
  const DayNumber first = kDay - 733;
  for (DayNumber day = first; day < kDay; ++day) {
    // Empty files are enough here, as the day is given by the name: 13 March 2022, the first one,
    // becomes x2203130.002.
    site.Write(Format("files/export/x%6.6s0.002", DateToYymmdd(day)), "");
  }
  int shown = 0;
  // The export waits for an answer, so it runs through Operator while the test reads the screen
  // and presses the key. The count is looked at after Finished, when the export has returned.
  Operator manager([&] { ExportKitchenSystemDays(first, kDay, [&shown](int) { ++shown; }); });
  EXPECT_TRUE(
      manager.Shows("This report may take a long time to process. Do you want to continue?"));
  manager.Press("Cancel");
  EXPECT_TRUE(manager.Finished());
  EXPECT_EQ(shown, 0);
  EXPECT_FALSE(site.Has("files/export/PeriodSales_2_2024.03.15.csv"));
  EXPECT_FALSE(site.Has("files/export/RawUsage_2_2024.03.15.csv"));
}

TEST_F(DayExportsTest, WithoutTheSettingNothingIsWritten) {
  // The fixture switched the setting on, so it has to be switched off again before the export.
  ProgramSettings.SetInt("KitchenMinder", 0);
  Document(1, 1, "13:10", {{10, 1, 12.30, 23}});
  ExportKitchenSystemFiles(kDay);
  EXPECT_FALSE(site.Has("files/export/PeriodSales_2_2024.03.15.csv"));
}

TEST_F(DayExportsTest, TheErpGetsTheArchivedDaysAccountsByTypeAndRate) {
  Document(1, 1, "13:10", {{10, 1, 12.30, 23}});
  CloseTheDay();
  // Starts at -1 so that the 0 expected below proves the callback ran; a single day reports 0
  // percent.
  int shown = -1;
  ASSERT_TRUE(WriteErpDailyAccounts(kDay, kDay, [&shown](int percent) { shown = percent; }));
  EXPECT_EQ(shown, 0);

  // The name carries the store code and then the first and last day as day numbers, here the same
  // one twice.
  const std::string path = Format("files/export/prim_S1_%d_%d.xml", kDay, kDay);
  SMLnode packet;
  ASSERT_TRUE(packet.LoadFile(path));
  EXPECT_EQ(packet.GetText("ACCOUNT_INFO.ROWSET.ROW.NAME"), "Test Shop");
  const SMLnode* rows = packet.Find("ACCOUNT_DAILY.ROWSET");
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->ChildCount(), 1);
  const SMLnode& row = *rows->Child(0);
  EXPECT_EQ(row.GetText("DOCDATE"), "2024-03-15");
  EXPECT_EQ(row.GetText("TYPE"), "VD");
  EXPECT_EQ(row.GetDouble("TAX"), 23);
  // 12.30 includes tax at 23 percent: 12.30 / 1.23 is 10, which leaves 2.30 of tax.
  EXPECT_NEAR(row.GetDouble("BASE"), 10, 1e-9);
  EXPECT_NEAR(row.GetDouble("TAX_VALUE"), 2.3, 1e-9);
  EXPECT_EQ(PythonTotals("erp", site.path() / path), "VD 12.30\n");
}

// A day of several documents, at two rates and in several half hours, read by Python's parsers.
TEST_F(DayExportsTest, BothFilesOfADayAddUpToItsDocuments) {
  Document(1, 1, "12:05", {{10, 1, 12.30, 23}, {10, 2, 1.85, 13}});
  Document(2, 1, "13:40", {{10, 3, 2.10, 13}});
  Document(3, 2, "19:05", {{10, 1, 20.00, 23}});
  Document(4, 1, "21:55", {{10, 4, 0.95, 23}});
  // The four documents come to 16.00, 6.30, 20.00 and 3.80. Checking their sum first separates a
  // mistake in the test data from one in the exports.
  double total = 0;
  for (const DocumentHeaderRow& header : fdocheader) total += header.total;
  ASSERT_NEAR(total, 46.10, 1e-9);

  // The kitchen file is written from the open day and the ERP file from the closed one, so both
  // sources are covered. The invoice of 20.00 counts as a sale for the kitchen but has its own FA
  // total for the ERP.
  ExportKitchenSystemFiles(kDay);
  EXPECT_EQ(PythonTotals("sales", site.path() / "files/export/PeriodSales_2_2024.03.15.csv"),
            "46.10 4\n");
  CloseTheDay();
  ASSERT_TRUE(WriteErpDailyAccounts(kDay, kDay, [](int) {}));
  EXPECT_EQ(PythonTotals("erp", site.path() / Format("files/export/prim_S1_%d_%d.xml", kDay, kDay)),
            "FA 20.00\nVD 26.10\n");
}

TEST_F(DayExportsTest, ErpTypesFollowTheDocuments) {
  Document(1, 1, "10:00", {{10, 1, 10.00, 23}, {10, 1, 5.00, 13}});
  Document(2, 17, "10:10", {{10, 1, -10.00, 23}});      // a credit note
  Document(3, 2, "10:20", {{10, 1, 10.00, 23}}, true);  // a cancelled invoice
  Document(4, 2, "10:30", {{10, 2, 20.00, 23}});        // an invoice
  Document(5, 1, "10:40", {{11, 3, 0, 23}});
  // Line has no offer, so the row is inserted at price 0 and then replaced. An offer equal to the
  // price leaves nothing for sales and 3 x 2.50 for offers.
  ASSERT_TRUE(fdocdetail.Update({.process = 5,
                                 .seq_number = 1,
                                 .operation_type = 1,
                                 .product_code = 11,
                                 .qnt = 3,
                                 .base_price = 2.50,
                                 .offer = 2.50,
                                 .tax = 23}));
  ASSERT_TRUE(
      cashier.Insert({.doc_type = 119, .doc_number = 1, .pay_method = 1, .cashier_value = 50}));
  CloseTheDay();

  DailyRecords day;
  day.Open(kDay);
  const ErpDayAmounts amounts = DailyAccountAmounts(day);
  // A rate that is missing gives -999 rather than 0, because 0 is a result expected below for
  // sales at 23.
  const auto amount_of = [&amounts](ErpRowType type, double rate) {
    for (const ErpRateAmount& entry : amounts[static_cast<int>(type)]) {
      if (entry.rate == rate) return entry.amount;
    }
    return -999.0;
  };
  ASSERT_EQ(amounts[static_cast<int>(ErpRowType::kSales)].size(), 2u);
  EXPECT_EQ(amounts[static_cast<int>(ErpRowType::kSales)][0].rate, 23);  // first seen first
  EXPECT_NEAR(amount_of(ErpRowType::kSales, 23), 0, 1e-9);               // 10 less the credit of 10
  EXPECT_NEAR(amount_of(ErpRowType::kSales, 13), 5, 1e-9);
  EXPECT_NEAR(amount_of(ErpRowType::kCredits, 23), 20, 1e-9);  // the credit and the cancellation
  // Just the valid invoice, 2 x 20.00. The cancelled one adds its 10 to the credits and nothing
  // here.
  EXPECT_NEAR(amount_of(ErpRowType::kInvoices, 23), 40, 1e-9);
  EXPECT_NEAR(amount_of(ErpRowType::kOffers, 23), 7.5, 1e-9);  // 3 x 2.50
  EXPECT_NEAR(amount_of(ErpRowType::kReceipts, 0), 50, 1e-9);
}

TEST_F(DayExportsTest, AnErpFileThatCannotBeWrittenSaysSo) {
  // Writing a file below that name turns it into a folder, so the export cannot create its own
  // file there.
  site.Write(Format("files/export/prim_S1_%d_%d.xml/x", kDay, kDay), "");
  EXPECT_FALSE(WriteErpDailyAccounts(kDay, kDay, [](int) {}));
  // The operator who asked for it is told.
  Operator manager([] { ExportErpDailyAccounts(kDay, kDay); });
  // The same failure, started from the operator's side, must show the file name on the screen and
  // wait for a key before it ends.
  EXPECT_TRUE(manager.Shows(Format("prim_S1_%d_%d.xml", kDay, kDay)));
  manager.PressKey(key::kEnter);
  EXPECT_TRUE(manager.Finished());
}

}  // namespace
