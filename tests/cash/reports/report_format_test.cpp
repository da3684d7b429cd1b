/*
 * Prints small in-memory tables through hand-written format texts and compares the resulting lines
 * character by character. The free helpers form a chain: a query builds the table, a parsed text
 * gives the sub-report, and both go to the format printer, whose lines are the result. The fixture
 * further down covers the next stage, where finished line lists are put together into a document
 * with a template, day ranges and a number. Expected lines are written as text plus a count of
 * blanks, so a value that moves by one column fails the test.
 */
#include "cash/reports/report_format.h"

#include <gmock/gmock.h>

#include "cash/day_serials.h"
#include "cash/reports/report_definition.h"
#include "cash/reports/report_document.h"
#include "core/country.h"
#include "core/error_queue.h"
#include "core/format.h"
#include "core/settings.h"
#include "printing/print_job.h"
#include "report_site.h"
#include "shop/business_day.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/query/run_query.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Rows of a name (10 characters) and a value with two decimals.
tabela NamesAndValues(std::string_view rows) {
  // The rows are pasted in as further arguments of AddRecord, two for each record: "A, 1.00, A,
  // 2.00" makes two records. A name with special characters must bring its own quotes.
  const QueryResult result = RunQuery(
      Format("AddRecord(Unite(Field(name, C, 0, 10, 0), Field(value, N, 0, 10, 2)), %s)", rows));
  // A fatal assertion can't be used in a function that returns a value, so a failed query is
  // reported here and the test goes on.
  EXPECT_TRUE(result.ok()) << result.error();
  return result.table();
}

// The wrapping element gives the text a single root, so a format may consist of several siblings,
// such as format_levels beside format. An empty text gives a sub-report without children.
SMLnode SubReport(std::string_view format) {
  SMLnode sub_report;
  EXPECT_TRUE(sub_report.ParseString(Format("<sub>%s</sub>", format)));
  return sub_report;
}

// Expects printing to succeed, even where no line comes out; cases that must fail call
// PrintReportFormat themselves.
std::vector<std::string> Printed(const SMLnode& sub_report, const tabela& result,
                                 const Ini& parameters = {}, int width = 40) {
  std::vector<std::string> lines;
  EXPECT_TRUE(PrintReportFormat(sub_report, parameters, result, lines, width));
  return lines;
}

// The number counts the blanks put before the text, not a position on the line: "A" + At(25,
// "3.00") fills column 0, leaves 1 to 25 blank and puts the value in 26 to 29. It must not be
// negative, since the cast would turn it into a huge length.
std::string At(int column, std::string_view text) {
  return std::string(static_cast<std::size_t>(column), ' ') + std::string(text);
}

// The name at column 0, and the value right-aligned in 10 columns from column 20: its last digit
// in column 29.
constexpr std::string_view kNameAndValue =
    "<layout><width>40</width><header><a>Name</a></header><footer><a>Total</a></footer>"
    "<fields><name><left>0</left><width>10</width></name>"
    "<value><left>20</left><width>10</width></value></fields></layout>";

TEST(ReportFormat, ABreakFieldMakesOneRecordAGroupWithItsSummaries) {
  // The break on name closes a group when the name changes. The summary adds up within a group and
  // the total over the whole level, and the function's name is accepted in either case.
  const SMLnode sub_report = SubReport(Format(
      "<format><level><fields><name><field>name</field><break>1</break></name>"
      "<value><field>value</field><summary>SUM</summary><total>sum</total></value></fields>%s"
      "</level></format>",
      kNameAndValue));
  // The two A rows become one record with 1.00 + 2.00 = 3.00, B keeps 4.00, and the footer line
  // carries 7.00 in the value's own columns.
  EXPECT_THAT(
      Printed(sub_report, NamesAndValues("A, 1.00, A, 2.00, B, 4.00")),
      ElementsAre("Name", "A" + At(25, "3.00"), "B" + At(25, "4.00"), "Total" + At(21, "7.00")));
  // Without a break field the level prints the last row alone, whatever the rows are.
  const SMLnode unbroken = SubReport(Format(
      "<format><level><fields><name><field>name</field></name>"
      "<value><field>value</field><summary>COUNT</summary><format>I</format></value></fields>%s"
      "</level></format>",
      kNameAndValue));
  EXPECT_THAT(Printed(unbroken, NamesAndValues("A, 1.00, A, 2.00, B, 4.00")),
              ElementsAre("Name", "B" + At(28, "3"), "Total"));
}

TEST(ReportFormat, AnInnerLevelIsFramedWithinEachOuterGroup) {
  const tabela result = *RunQuery(
      "AddRecord(Unite(Unite(Field(area, C, 0, 8, 0), Field(item, C, 0, 8, 0)), "
      "Field(value, N, 0, 8, 2)), In, Soup, 1, In, Tea, 2, Out, Wine, 4)");
  // The order of the elements in the format sets the nesting: area is the outer level and item the
  // inner one. The inner total gives its own left but no width, and still ends in column 39 like a
  // field 10 wide.
  const SMLnode sub_report = SubReport(
      "<format>"
      "<area><fields><area><field>area</field><break>1</break></area>"
      "<value><field>value</field><summary>SUM</summary><total>SUM</total></value></fields>"
      "<layout><header><a>Sales</a></header><footer><a>All</a></footer>"
      "<fields><area><left>0</left><width>8</width></area>"
      "<value><left>30</left><width>10</width></value></fields></layout></area>"
      "<item><fields><item><field>item</field><break>1</break></item>"
      "<value><field>value</field><total>SUM</total></value></fields>"
      "<layout><header><a>  items</a></header><footer><a>  sub</a></footer>"
      "<fields><item><left>2</left></item><value><left>20</left><width>10</width>"
      "<total><left>30</left></total></value></fields></layout></item>"
      "</format>");
  // The record of an area stands above its items although its sum needs them: "In" already shows
  // 1.00 + 2.00 = 3.00. The inner header, footer and total start afresh for each area, giving 3.00
  // and then 4.00, while the outer header and footer appear once, with 7.00.
  EXPECT_THAT(Printed(sub_report, result),
              ElementsAre("Sales", "In" + At(34, "3.00"), "  items", "  Soup" + At(20, "1.00"),
                          "  Tea" + At(21, "2.00"), "  sub" + At(31, "3.00"),
                          "Out" + At(33, "4.00"), "  items", "  Wine" + At(20, "4.00"),
                          "  sub" + At(31, "4.00"), "All" + At(33, "7.00")));
}

TEST(ReportFormat, RecordsLieOnTheirBackgroundAndKeepNoBackslash) {
  // Both values in this test are negative so that a maximum that started from zero would show up
  // as 0.00 instead of -3.00.
  const SMLnode sub_report = SubReport(
      "<format><level><fields><name><field>name</field><break>1</break></name>"
      "<value><field>value</field><total>MAX</total></value></fields>"
      "<layout><background><a>::::::::::::::::::::</a><b>....................</b></background>"
      "<footer><a>Max</a></footer>"
      "<fields><name><left>0</left><width>5</width></name><value><left>10</left><width>8</width></"
      "value>"
      "</fields></layout></level></format>");
  // The background lines alternate, and the first record takes the second of them, the dots. A
  // field covers just the columns its text fills: the name is 5 wide, yet the dots resume right
  // after the 3 characters of "a|b". The value ends in column 17, which leaves two background
  // characters of the 20. The footer gets no background.
  EXPECT_THAT(Printed(sub_report, NamesAndValues("\"a\\b\", -3, c, -5")),
              ElementsAre("a|b" + std::string(10, '.') + "-3.00..",
                          "c" + std::string(12, ':') + "-5.00::", "Max" + At(10, "-3.00")));
}

TEST(ReportFormat, TheWidestLayoutThatFitsAndParametersChooseTheColumns) {
  // Two texts here are parameter names and not literal values: "column" supplies the field to
  // print and "levels" how many levels to print. The two layouts of width 30 differ in their left
  // place, so the output tells which one was taken.
  const SMLnode sub_report = SubReport(
      "<format_levels>levels</format_levels>"
      "<format><level><fields><name><field>column</field></name></fields>"
      "<layout><width>80</width><fields><name><left>40</left></name></fields></layout>"
      "<layout><width>30</width><fields><name><left>5</left></name></fields></layout>"
      "<layout><width>30</width><fields><name><left>9</left></name></fields></layout>"
      "</level></format>");
  Ini parameters;
  parameters.SetString("column", "name");
  parameters.SetInt("levels", 1);
  const tabela result = NamesAndValues("Soup, 1");
  // At 40 the layout of 80 is too wide, and the first of the two equal ones wins, hence column 5
  // and not 9. At 80 the wide one fits. At 20 none fits, and printing falls back to a layout of 30
  // instead of failing.
  EXPECT_THAT(Printed(sub_report, result, parameters, 40), ElementsAre(At(5, "Soup")));
  EXPECT_THAT(Printed(sub_report, result, parameters, 80), ElementsAre(At(40, "Soup")));
  EXPECT_THAT(Printed(sub_report, result, parameters, 20), ElementsAre(At(5, "Soup")));
  // With zero levels nothing is printed, but the call still succeeds.
  parameters.SetInt("levels", 0);
  EXPECT_THAT(Printed(sub_report, result, parameters), IsEmpty());
}

TEST(ReportFormat, APlaceOrWidthFromAParameterStaysWithinTheLine) {
  // The name, the value's width and the total's place all come from parameters, so a stored number
  // of any size can reach the line. The value is drawn after the name and may overwrite it.
  const SMLnode sub_report = SubReport(
      "<format><level><fields><name><field>name</field></name>"
      "<value><field>value</field><total>SUM</total></value></fields>"
      "<layout><footer><a>Total</a></footer><fields><name><left>at</left></name>"
      "<value><left>0</left><width>wide</width><total><left>at</left></total></value>"
      "</fields></layout></level></format>");
  const tabela result = NamesAndValues("Soup, 1");
  struct Case {
    int at;
    int wide;
    std::string_view record_ends;
  };
  // Lines end at 255 characters, so the last usable column is 254. With at = 250 and a huge width,
  // "Soup" starts in 250 and the value is right-aligned to 251 to 254, leaving "S1.00". At 255 and
  // at 5'000'000 the name falls off the line and the value ends it; at 240 the name fits and
  // stands last.
  for (const Case c : {Case{5'000'000, 10, "1.00"}, Case{250, 5'000'000, "S1.00"},
                       Case{255, 10, "1.00"}, Case{240, 10, "Soup"}}) {
    Ini parameters;
    parameters.SetInt("at", c.at);
    parameters.SetInt("wide", c.wide);
    const std::vector<std::string> lines = Printed(sub_report, result, parameters);
    // The two lines are the record and the footer, and the length limit is checked on both because
    // the total's place uses the same parameter.
    ASSERT_EQ(lines.size(), 2U) << c.at;
    for (const std::string& line : lines) EXPECT_LE(line.size(), 255U) << c.at << " " << c.wide;
    EXPECT_THAT(lines[0], testing::EndsWith(c.record_ends)) << c.at;
  }
}

TEST(ReportFormat, AFaultyFormatPrintsNothing) {
  const tabela result = NamesAndValues("A, 1");
  struct Case {
    std::string_view format;
    // Without a message the case must still fail, but leave the queue empty.
    std::optional<QueuedMessage> message;
  };
  // In order: no format at all, a field the result lacks, a field that has no place in the layout,
  // fields without a layout, and a layout without fields. The last two fail silently.
  const Case cases[] = {
      {"", QueuedMessage{ErrorType::kFormat, "The report section doesn't have a format section"}},
      {"<format><l><fields><x><field>price</field></x></fields><layout><fields><x/></fields>"
       "</layout></l></format>",
       QueuedMessage{ErrorType::kDatabase, "price is not a valid field name."}},
      {"<format><l><fields><x><field>name</field></x><y><field>value</field></y></fields>"
       "<layout><fields><x/></fields></layout></l></format>",
       QueuedMessage{ErrorType::kGeneral, "Invalid report"}},
      {"<format><l><fields><x><field>name</field></x></fields></l></format>", std::nullopt},
      {"<format><l><layout><fields><x/></fields></layout></l></format>", std::nullopt},
  };
  for (const Case& c : cases) {
    // Emptying the queue first keeps a message left by an earlier case from being taken for this
    // one's.
    DiscardQueuedMessages();
    std::vector<std::string> lines;
    EXPECT_FALSE(PrintReportFormat(SubReport(c.format), {}, result, lines, 40)) << c.format;
    EXPECT_THAT(lines, IsEmpty());
    EXPECT_EQ(TakeQueuedMessage(), c.message) << c.format;
  }
  // A result without rows prints nothing, and needs no format.
  std::vector<std::string> lines;
  EXPECT_TRUE(PrintReportFormat(SubReport(""), {}, tabela(result.schema()), lines, 40));
  EXPECT_THAT(lines, IsEmpty());
}

// Each test prints through Body, which also leaves the print record behind for the checks on the
// number.
class ReportDocument : public testing::Test {
 protected:
  // The report's lines as the printer shows them, from the rule under the print time to the end.
  std::vector<std::string> Body(const std::vector<std::vector<std::string>>& sub_reports,
                                const ReportDayList& days = {}) {
    PrintJob job;
    // Each call replaces the record, so a test must read it before it calls Body again.
    record = PrintReportDocument(sub_reports, days, job, 40);
    const std::vector<std::string> printed = Lines(job);
    const int time = FindLine(printed, "Printed ");
    EXPECT_GE(time, 0);
    // Skips the line with the print time, which changes from run to run, and the rule below it.
    return {printed.begin() + time + 2, printed.end()};
  }

  TemporarySite site;
  DocumentPrintRecord record;
};

TEST_F(ReportDocument, TheTemplateOrdersTheSubReports) {
  const std::vector<std::vector<std::string>> sub_reports = {{"first"}, {"second"}};
  // No report is current: every sub-report, an empty line between two.
  EXPECT_THAT(Body(sub_reports), ElementsAre("first", "", "second"));

  SMLnode report;
  // The markers count from zero, so \r1 is "second" and \r0 is "first". There is no sub-report 7:
  // its marker prints nothing, and the text after it remains as "end".
  ASSERT_TRUE(report.ParseString(
      "<r><dictionary><e><native>[text 40]</native><trans><en-GB>\\r1\n\\r0\n\\r7 end</en-GB>"
      "</trans></e></dictionary></r>"));
  {
    // The inner block ends this scope before the next dictionary is made current.
    const ReportDictionaryScope current(report);
    // A line feed ends the template's own line, even an empty one.
    EXPECT_THAT(Body(sub_reports), ElementsAre("second", "", "first", "", "end"));
  }
  // A dictionary without a template prints them all as if there were none.
  SMLnode plain;
  ASSERT_TRUE(plain.ParseString(
      "<r><dictionary><e><native>Sales</native><trans><en-GB>Sold</en-GB></trans></e>"
      "</dictionary></r>"));
  const ReportDictionaryScope current(plain);
  // The fallback template has one marker for each sub-report, in order, so its text depends on the
  // count passed in.
  EXPECT_EQ(GetDocumentTemplateText(40, 1), "\\r0");
  EXPECT_EQ(GetDocumentTemplateText(40, 3), "\\r0\n\\r1\n\\r2");
  EXPECT_THAT(Body(sub_reports), ElementsAre("first", "", "second"));
}

TEST_F(ReportDocument, TheDaysWithRecordsArePrintedAsRanges) {
  const DayNumber d = DateToDayNumber({2026, 3, 10});
  PrintJob job;
  // A negative number stands for a day without records. The 10th and 11th join into a range, the
  // 12th breaks it, and the 13th is printed as a single date.
  PrintReportDayRanges({d, d + 1, -(d + 2), d + 3}, job);
  EXPECT_THAT(Lines(job), ElementsAre(std::string(40, '-'), "10/03/2026-11/03/2026 13/03/2026",
                                      std::string(40, '-')));
  PrintJob many;
  // Four separate days remain. Three dates with two blanks take 32 characters and a fourth would
  // need 43, more than the 40 of the line, so it moves to the next one.
  PrintReportDayRanges({d, -(d + 1), d + 2, -(d + 3), d + 4, -(d + 5), d + 6}, many);
  EXPECT_THAT(Lines(many), ElementsAre(std::string(40, '-'), "10/03/2026 12/03/2026 14/03/2026",
                                       "16/03/2026", std::string(40, '-')));
  PrintJob none;
  // With no day to show, one rule is printed instead of the usual pair.
  PrintReportDayRanges({-d, -(d + 1)}, none);
  EXPECT_THAT(Lines(none), ElementsAre(std::string(40, '-')));
}

TEST_F(ReportDocument, TheNumberGivesTheSerialsOfTheFirstAndLastDayWithRecords) {
  ProgramSettings.SetString("Country", "SE");
  ReadCountrySetting();
  const DayNumber today = DateToDayNumber({2026, 3, 14});
  ASSERT_TRUE(gtrldata.Insert({.data = today}));
  Body({}, {});
  EXPECT_EQ(record.number, "0");
  // The first day has no records and shows as 0, while today takes serial 1.
  Body({}, {-(today - 1), today});
  EXPECT_EQ(record.number, "0 - 1");
  EXPECT_EQ(gtrldlyc.size(), 1);  // The day without records took no serial.
  // Today keeps the serial it took as part of the range; printing it again gives no new one.
  Body({}, {today});
  EXPECT_EQ(record.number, "1");
  // A range without records runs over its first day, which has no serial and takes none.
  gtrldlyc.Clear();
  Body({}, {-(today - 2), -(today - 1), today - 2});
  EXPECT_EQ(record.number, "0 - 0");
  Body({}, {-(today - 1), today - 1});
  EXPECT_EQ(record.number, "0 - 0");
  EXPECT_EQ(gtrldlyc.size(), 0);
}

}  // namespace
