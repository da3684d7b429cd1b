/*
 * Checks how report definitions are found, read and interpreted before anything is printed: the
 * list of reports, translated texts, parameter types, summaries, layout leaves, column formats and
 * file names. Tests that need files install or write definitions in a temporary site and load them
 * as SML nodes; the rest call the functions on values built in place. Texts are looked up first in
 * the dictionary of the current report, which holds for the life of a ReportDictionaryScope, and
 * then in the program's. Faults in a definition do not stop the caller but go to the message
 * queue, so tests empty it before the step they watch.
 */
#include "cash/reports/report_definition.h"

#include <gmock/gmock.h>

#include "cash/reports/report_files.h"
#include "core/error_queue.h"
#include "core/translation.h"
#include "report_definitions.h"
#include "support/temporary_site.h"
#include "tabledb/config_keys.h"

namespace {

using testing::ElementsAre;
using testing::Field;
using testing::Optional;

// Gives each test a fresh site, so a report installed by one test is not listed in another.
class ReportDefinitions : public testing::Test {
 protected:
  TemporarySite site;
};

TEST_F(ReportDefinitions, TheListShowsEachTitleInTheReportsOwnLanguage) {
  // Installed with capitals in its name, yet listed below as sales.rtm and loaded by that path.
  InstallReportDefinition(site, "sales.rtm", "files/reports/Sales.RTM");
  InstallReportDefinition(site, "products.rtm", "files/reports/products.rtm");
  // Without properties a report is in no list.
  InstallReportDefinition(site, "unlisted.rtm", "files/reports/unlisted.rtm");
  ASSERT_TRUE(SetConfigText("MAINLG", "pt-PT"));

  const std::vector<ReportListEntry> reports = ListReportFiles();

  // By application, and the names as the folder lists them, which open in any case.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].title, "Product List");
  EXPECT_EQ(reports[0].application, "Catalogue");
  EXPECT_EQ(reports[1].title, "Vendas");
  EXPECT_EQ(reports[1].path, "files\\reports\\sales.rtm");
  EXPECT_EQ(ReportTitle(LoadReportFile(reports[1].path)), "Sales");  // No report is current.
  EXPECT_EQ(CurrentReportDictionary(), nullptr);

  ASSERT_TRUE(SetConfigText("MAINLG", "en-GB"));
  // The language is read on each listing, so the change shows without any reload; under pt-PT the
  // same entry was "Vendas".
  EXPECT_EQ(ListReportFiles()[1].title, "Sales");
}

TEST_F(ReportDefinitions, WithoutTheFolderThereAreNoReports) {
  EXPECT_TRUE(ListReportFiles().empty());
}

TEST_F(ReportDefinitions, AFileThatDoesNotParseIsAnEmptyReportAndItsFaultIsQueued) {
  // The text breaks off before its closing tags. It does have a name in its properties, so it is
  // the failed parse that keeps it out of the list.
  site.Write("files/reports/torn.rtm", "<report><properties><name>Torn</name>");
  // Emptied first, so that the message taken below can come from this load alone.
  DiscardQueuedMessages();
  const SMLnode report = LoadReportFile("files\\reports\\torn.rtm");
  EXPECT_EQ(report.ChildCount(), 0);
  EXPECT_THAT(TakeQueuedMessage(),
              Optional(Field(&QueuedMessage::error, Optional(ErrorType::kFormat))));
  EXPECT_TRUE(ListReportFiles().empty());
}

TEST_F(ReportDefinitions, AReportTextFallsBackOnTheProgramsTranslation) {
  RS_dictionary program;
  program.Add("pt-PT", "Detailed", "Detalhado");
  // "Sales" is in both dictionaries with different texts, so the result tells which one answered.
  program.Add("pt-PT", "Sales", "Vendas do programa");
  SetProgramDictionary(program);
  ASSERT_TRUE(SetCurrentLanguage("pt-PT"));
  ASSERT_TRUE(SetConfigText("MAINLG", "pt-PT"));
  InstallReportDefinition(site, "sales.rtm", "files/reports/sales.rtm");
  const SMLnode report = LoadReportFile("files/reports/sales.rtm");
  {
    // The report's dictionary is current until this block ends; after it the same word gets the
    // program's text.
    ReportDictionaryScope current(report);
    EXPECT_EQ(TranslateReportText("Sales"), "Vendas");  // The report's own comes first.
    EXPECT_EQ(TranslateReportText("Detailed"), "Detalhado");
    EXPECT_EQ(TranslateReportText("Unknown"), "Unknown");
    EXPECT_EQ(ReportNodeText(report.Find("parameters.methods.name")), "Formas de pagamento");
    EXPECT_EQ(ReportNodeText(nullptr), "");
  }
  EXPECT_EQ(CurrentReportDictionary(), nullptr);
  EXPECT_EQ(TranslateReportText("Sales"), "Vendas do programa");
}

TEST_F(ReportDefinitions, ParameterTypesAreExactAndAnyOtherIsQueued) {
  InstallReportDefinition(site, "unlisted.rtm", "files/reports/unlisted.rtm");
  const SMLnode report = LoadReportFile("files/reports/unlisted.rtm");
  // Refers into `report`, which must therefore outlive it.
  const SMLnode& parameters = *report.FindChild("parameters");
  DiscardQueuedMessages();
  EXPECT_EQ(GetParameterType(*parameters.Child(0)), ReportParameterType::kList);
  EXPECT_EQ(GetParameterType(*parameters.Child(2)), ReportParameterType::kCheckbox);
  // Asked last, after the two valid types, and its type "choice" gives both an empty result and
  // the message checked next.
  EXPECT_EQ(GetParameterType(*parameters.Child(1)), std::nullopt);
  EXPECT_EQ(TakeQueuedMessage(),
            (QueuedMessage{ErrorType::kDatabase, "Invalid parameter type 'choice'"}));
  // Types must match in case, unlike the names of summaries, where "COUNT" and "Max" are accepted.
  SMLnode capitalised;
  capitalised.AddText("type", "List");
  EXPECT_EQ(GetParameterType(capitalised), std::nullopt);
}

TEST_F(ReportDefinitions, ASubReportWithoutListingLeafIsAListing) {
  InstallReportDefinition(site, "products.rtm", "files/reports/products.rtm");
  InstallReportDefinition(site, "sales.rtm", "files/reports/sales.rtm");
  EXPECT_TRUE(IsListingReport(LoadReportFile("files/reports/products.rtm")));
  EXPECT_FALSE(IsListingReport(LoadReportFile("files/reports/sales.rtm")));
  // A report with no sub-reports at all counts as a listing too.
  EXPECT_TRUE(IsListingReport(SMLnode("report")));
  SMLnode empty_leaf;
  empty_leaf.AddElement("sub-reports").AddElement("one").AddText("listing", "");
  EXPECT_FALSE(IsListingReport(empty_leaf));  // A leaf that is there but empty reads as 0.
}

TEST(ReportSummaries, EachKindOverItsValuesAndNothingWithoutRows) {
  struct Case {
    std::string_view text;
    SummaryKind kind;
    double value;
  };
  for (const Case& c :
       {Case{"sum", SummaryKind::kSum, 6}, Case{"COUNT", SummaryKind::kCount, 3},
        Case{"Max", SummaryKind::kMax, 4}, Case{"min", SummaryKind::kMin, -1},
        Case{"average", SummaryKind::kAverage, 2}, Case{"total", SummaryKind::kNone, 0}}) {
    EXPECT_EQ(FindSummaryKind(c.text), c.kind) << c.text;
    // The arguments are count, sum, maximum and minimum, as for the values -1, 3 and 4: their sum
    // is 6 and their average 6 / 3 = 2.
    EXPECT_EQ(ComputeSummary(c.kind, 3, 6, 4, -1), c.value) << c.text;
    // With no rows, the maximum and minimum still hold extreme starting values. The result must be
    // 0 and not one of these, and the average must not divide by the count of 0.
    EXPECT_EQ(ComputeSummary(c.kind, 0, 0, -1e200, 1e200), 0) << c.text;
  }
}

// A leaf's text is first looked up among the parameters and stands for itself when none has that
// name: "column" becomes 8.5, while "12" stays 12.
TEST(ReportLeaves, ALeafThatNamesAParameterTakesItsValue) {
  SMLnode field;
  field.AddText("format", "money_format");
  field.AddText("left", "12");
  field.AddText("width", "column");
  field.AddText("line", "");
  Ini parameters;
  parameters.SetString("money_format", "M:R");
  parameters.SetString("column", "8.5");

  EXPECT_EQ(GetReportLeafText(field, "format", "@", parameters), "M:R");
  EXPECT_EQ(GetReportLeafText(field, "summary", "none", parameters), "none");
  EXPECT_EQ(GetReportLeafInt(field, "left", -1, parameters), 12);
  // The parameter's 8.5 is cut to the whole number 8.
  EXPECT_EQ(GetReportLeafInt(field, "width", -1, parameters), 8);
  // A leaf that is present but empty reads as 0; the default, here 3, is for a leaf that is
  // absent, like "total" below.
  EXPECT_EQ(GetReportLeafInt(field, "line", 3, parameters), 0);
  EXPECT_EQ(GetReportLeafInt(field, "total", -1, parameters), -1);
}

TEST(ReportFormats, TheAtSignTakesTheLetterOfTheColumnsType) {
  // A spec is type, width and decimals. For numbers the decimals decide: none gives I, three give
  // F.
  const auto format = [](FieldSpec spec) { return FormatForField({"x", spec}); };
  EXPECT_EQ(format({FieldType::kMoney, 12, 2}), "M");
  EXPECT_EQ(format({FieldType::kNumber, 6, 0}), "I");
  EXPECT_EQ(format({FieldType::kNumber, 8, 3}), "F");
  EXPECT_EQ(format({FieldType::kText, 20, 0}), "C");
  EXPECT_EQ(format({FieldType::kDate, 10, 0}), "D");
  EXPECT_EQ(format({FieldType::kLogical, 1, 0}), "I");
}

TEST(ReportNames, AnOutsideNameIsAPlainFileNameEndingInRtm) {
  EXPECT_THAT(ReportPathFromName("Sales.RTM"), Optional(std::string("files\\reports\\sales.rtm")));
  // Each entry breaks the rule in its own way: no base name, a missing or different ending, a
  // folder or drive, a leading dot, a control character or two dots in a row. The accepted name is
  // put in small letters and under the reports' folder.
  for (std::string_view refused :
       {"", ".rtm", "sales", "sales.rtc", "sales.rtm.bak", "../sales.rtm", "data/sales.rtm",
        "..\\..\\config\\a.rtm", "c:sales.rtm", ".hidden.rtm", "sa\nles.rtm", "sales..rtm"}) {
    EXPECT_EQ(ReportPathFromName(refused), std::nullopt) << refused;
  }
  EXPECT_EQ(ReportConfigurationPath("files\\reports\\sales.rtm"), "files\\reports\\sales.rtc");
}

}  // namespace
