// The report windows print the day chosen in them: the open day from the live tables, a closed
// day from its archives.

#include <gmock/gmock.h>

#include "cash/cash_reports.h"
#include "cash/daily_records.h"
#include "cash/record_days_dialog.h"
#include "interfaces/day_close_export.h"
#include "report_site.h"
#include "screen/toolbar_result.h"
#include "screen/widgets/check_box.h"
#include "service/tables/mesa.h"
#include "shop/business_day.h"
#include "shop/employee_identification.h"
#include "support/operator.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/shared_values.h"

namespace {

using testing::ElementsAre;

const DayNumber kDecember18 = DateToDayNumber({2013, 12, 18});

class ReportDialogsOfADay : public ReportSite {
 protected:
  ReportDialogsOfADay() {
    gtrldata.Clear();
    EXPECT_TRUE(gtrldata.Insert({.data = kDecember18}));
    SetSessionEmployee(kAna, false);
  }
  ~ReportDialogsOfADay() override { ClearExitRequest(); }

  void CloseTheDayFiles() {
    ASSERT_TRUE(ExportDayArchives([](std::string_view) { return false; }));
    ASSERT_EQ(SetLogicDate(kDecember18 + 1), SetLogicDateResult::kSet);
  }
  // The totals of a daily report, below its titles.
  static PrintedJob Totals(const PrintedJob& report) {
    const int first = FindLine(report, "day 18/12/2013");
    return first < 0 ? PrintedJob{} : PrintedJob(report.begin() + first, report.end());
  }
};

TEST_F(ReportDialogsOfADay, TheDailyReportOfTheOpenDayIsAPreReportAndAfterTheCloseAReport) {
  Document(kRoom, kAna, {{.product = kCoffee, .qnt = 2, .price = 1.00}}, {{1, 2.00}});
  Document(kTerrace, kRui, {{.product = kTea, .qnt = 1, .price = 1.50}}, {{1, 1.50}});
  Operator ana([] { DailyReportDialog(); });
  ASSERT_EQ(ana.Title(), "Daily Report");
  // Without named origins there is no origin to choose.
  EXPECT_EQ(ana.Find("Origin"), nullptr);
  ana.Choose("2013/12/18  WED").PressKey(key::kF2).PressKey(key::kEscape);
  ASSERT_TRUE(ana.Finished());
  const PrintedJob open = LastPrinted(kOfficePrinter);
  ASSERT_GE(open.size(), 5u);
  EXPECT_THAT(std::vector(open.begin(), open.begin() + 4),
              ElementsAre(DoubleSize("PRE-REPORT"), DoubleSize("OF DAY"), std::string(40, '-'),
                          "day 18/12/2013"));
  EXPECT_EQ(AmountAfter(open, "TOTAL NET TOTALS"), "3.50");
  // Until a choice is kept, the pre-report lists every product under its family.
  EXPECT_EQ(AmountAfter(open, "2 Coffee"), "2.00");
  EXPECT_EQ(AmountAfter(open, "1 Tea"), "1.50");

  CloseTheDayFiles();
  Operator again([] { DailyReportDialog(); });
  again.Choose("2013/12/18  WED").PressKey(key::kF2).PressKey(key::kEscape);
  ASSERT_TRUE(again.Finished());
  const PrintedJob closed = LastPrinted(kOfficePrinter);
  ASSERT_FALSE(closed.empty());
  EXPECT_EQ(closed.at(0), DoubleSize("REPORT"));
  EXPECT_EQ(Totals(closed), Totals(open));
  EXPECT_FALSE(Totals(open).empty());
}

TEST_F(ReportDialogsOfADay, TheDailyReportKeepsItsChoicesAndOffersTheNamedOrigins) {
  ASSERT_TRUE(gtrlsc01.Insert({.codigo = 3, .tipo = "ORIGNM", .dscr = "Terrace bar"}));
  Document(kRoom, kAna, {{.product = kCoffee, .qnt = 2, .price = 1.00}}, {{1, 2.00}});
  Operator ana([] { DailyReportDialog(); });
  ASSERT_NE(ana.Find("All"), nullptr);
  ana.Press("Discounts Detailed").Press("Print sales per hour");
  ana.Choose("Families").Choose("Families");
  ana.PressKey(key::kF2).PressKey(key::kEscape);
  ASSERT_TRUE(ana.Finished());
  const PrintedJob report = LastPrinted(kOfficePrinter);
  EXPECT_TRUE(JobHas(report, "PER FAMILY"));
  const int options = GetSharedInt("ApuraDiaDef");
  EXPECT_EQ(options >> 8 & 0xff, 16);  // "Families" of "Differentiate".
  EXPECT_NE(options & 1 << 16, 0);
  EXPECT_NE(options >> 24, 0);
  // "Separate discounts from sales" is not kept.
  Operator again([] { DailyReportDialog(); });
  const auto* separate = dynamic_cast<const CheckBox*>(again.Find("Separate discounts from sales"));
  const auto* per_hour = dynamic_cast<const CheckBox*>(again.Find("Print sales per hour"));
  ASSERT_NE(separate, nullptr);
  ASSERT_NE(per_hour, nullptr);
  EXPECT_FALSE(separate->checked());
  EXPECT_TRUE(per_hour->checked());
  again.PressKey(key::kEscape);
}

TEST_F(ReportDialogsOfADay, TheSessionReportListsWhomTheAskerMayReportOn) {
  ClockIn(kRui, 1);
  Document(kRoom, kRui, {{.product = kCoffee, .qnt = 2, .price = 1.00}}, {{1, 2.00}});
  // Rui may report neither on anybody else nor on himself: he sees only his own name.
  ASSERT_TRUE(gtrlaccs.Insert({.group_code = 2, .access_id = 514, .allow = 0}));
  ASSERT_TRUE(gtrlaccs.Insert({.group_code = 2, .access_id = 521, .allow = 0}));
  Operator rui([] { SessionReportDialog(kRui); });
  ASSERT_EQ(rui.Title(), "Session Report");
  EXPECT_EQ(rui.Find("All"), nullptr);
  EXPECT_EQ(rui.Find("Ana"), nullptr);
  EXPECT_NE(rui.Find("Rui"), nullptr);
  rui.PressKey(key::kEscape);

  // Ana may report on all; the commissions are asked about first, and then everybody's
  // sessions print.
  Operator ana([] { SessionReportDialog(kAna); });
  ana.Choose("All").Press("Comissions").PressKey(key::kF2);
  EXPECT_TRUE(ana.Shows("Are you sure you want to descriminate comissions?"));
  ana.Press("Cancel");
  EXPECT_TRUE(LastPrinted(kOfficePrinter).empty());
  ana.PressKey(key::kF2).Press("OK");
  const PrintedJob all = LastPrinted(kOfficePrinter);
  EXPECT_TRUE(JobHas(all, DoubleSize("ALL SESSIONS")));
  // One employee prints his session report.
  // Rui's code is that of Print, and choosing him prints nothing.
  ana.Choose("Rui");
  EXPECT_TRUE(LastPrinted(kOfficePrinter).empty());
  ana.PressKey(key::kF2).Press("OK").PressKey(key::kEscape);
  ASSERT_TRUE(ana.Finished());
  EXPECT_TRUE(JobHas(LastPrinted(kOfficePrinter), DoubleSize("SESSION POST-REPORT")));
  EXPECT_EQ(GetSharedInt("ApuraSesDefLE"), kRui);
  EXPECT_EQ(GetSharedInt("ApuraSessaoDef"), 1 << 3);
}

TEST_F(ReportDialogsOfADay, APastDayIsOfferedToConsultAndItsDocumentsLoadFromTheArchives) {
  const int coffee = Document(kRoom, kAna, {{.product = kCoffee, .qnt = 2, .price = 1.00}},
                              {{1, 1.50}, {2, 0.50}});
  CloseTheDayFiles();
  for (const char* name : {"x1312180.002", "c1312180.002", "d1312180.002", "r1312180.002"}) {
    EXPECT_TRUE(site.Has(std::string("files/export/") + name)) << name;
  }
  // A sale today makes two days to choose from.
  Document(kRoom, kAna, {{.product = kTea, .qnt = 1, .price = 1.50}}, {{1, 1.50}});
  std::optional<DayNumber> chosen;
  Operator ana([&] { chosen = AskDayToConsult(); });
  ASSERT_EQ(ana.Title(), "Day to Consult");
  ana.Choose("2013/12/18  WED").Press("OK");
  ASSERT_TRUE(ana.Finished());
  ASSERT_EQ(chosen, kDecember18);

  DailyRecords records;
  records.Open(*chosen);
  Mesa document;
  std::vector<PaymentLine> payments;
  ASSERT_TRUE(records.LoadDocument(document, coffee, &payments));
  EXPECT_EQ(document.opening.process, coffee);
  EXPECT_EQ(document.area(), kRoom);
  ASSERT_EQ(document.lines.lines.size(), 1u);
  EXPECT_EQ(document.lines.lines[0].product_code, kCoffee);
  EXPECT_DOUBLE_EQ(document.lines.TotalValue(), 2.00);
  ASSERT_EQ(payments.size(), 2u);
  EXPECT_EQ(payments[1].method, 2);
  EXPECT_DOUBLE_EQ(payments[1].amount, 0.50);
  // Without the right to report previous days only today is offered, and nothing is asked.
  ASSERT_TRUE(gtrlaccs.Insert({.group_code = 3, .access_id = 528, .allow = 0}));
  gtrlmemp.Insert({.code = 9, .internal_name = "Lia", .category = 3});
  SetSessionEmployee(9, false);
  EXPECT_EQ(AskDayToConsult(), kDecember18 + 1);
}

}  // namespace
