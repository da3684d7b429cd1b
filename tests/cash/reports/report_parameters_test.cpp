/*
 * Drives the parameter window and the loading of parameters with real definition files, and checks
 * that the two agree on how a choice is stored. The window writes its answers into a data element
 * of the configurations tree, and LoadReportParameters turns that element into text values and
 * input tables for the queries. Checklists are stored as codes with their rows, lists of fixed
 * values as an index, and lists of options as a code. An Operator plays the user: it runs the
 * window in a callback, so results captured by reference count only once the window has finished.
 */
#include "cash/reports/report_parameters.h"

#include <gmock/gmock.h>

#include "cash/reports/report_files.h"
#include "cash/reports/report_parameters_dialog.h"
#include "core/error_queue.h"
#include "printing/system_printer.h"
#include "report_definitions.h"
#include "screen/keys.h"
#include "screen/widgets/check_box.h"
#include "screen/widgets/lista.h"
#include "shop/business_day.h"
#include "support/cash_site.h"
#include "support/operator.h"
#include "support/temporary_site.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The codes of the window's parts for the first parameter, a checklist.
constexpr CommandCode kMarkSelected = 12;
constexpr CommandCode kMarkAll = 11;

// Gives each child as "name=text". A missing element and one without children both give an empty
// list, so a test that must tell them apart has to check the pointer itself.
std::vector<std::string> LeafNames(const SMLnode* element) {
  std::vector<std::string> names;
  if (element == nullptr) return names;
  for (const SMLnode& leaf : *element) names.push_back(leaf.name() + "=" + leaf.Text());
  return names;
}

// Reads the first field of each row, which is the code in the tables used here.
std::vector<std::int64_t> Codes(const tabela& table) {
  std::vector<std::int64_t> codes;
  for (int row = 0; row < table.size(); ++row) codes.push_back(table.GetRowAt(row).Int(0));
  return codes;
}

class ReportParameters : public testing::Test {
 protected:
  ReportParameters() {
    // The definition has to be in the site before the next statement loads it.
    InstallReportDefinition(site, "sales.rtm", "files/reports/sales.rtm");
    report = LoadReportFile("files/reports/sales.rtm");
  }

  // A configuration as the configurations' file keeps it.
  SMLnode& NewConfiguration(std::string_view name) {
    // The reference returned points into the configurations tree, so what the window writes
    // through it is part of what SaveFile stores later.
    SMLnode& configuration = configurations.AddElement("cfg");
    configuration.AddText("name", name);
    return configuration.AddElement("data");
  }

  TemporarySite site;
  SMLnode report;
  SMLnode configurations{"config"};
};

TEST_F(ReportParameters, MarkedOptionsAndAnEventAreStoredInTheConfigurationsFile) {
  SMLnode& data = NewConfiguration("Monthly");
  ReportDataAnswer answer = ReportDataAnswer::kCancel;
  Operator manager([&] { answer = ReportParametersDialog(report, data); });
  ASSERT_EQ(manager.Title(), "Report data");
  EXPECT_THAT(manager.Rows("Payment methods"), ElementsAre("Cash", "Card", "Account"));
  EXPECT_EQ(manager.Find("Initial Date"), nullptr);  // A configuration has no days.
  // Choosing a row does not mark it; the button's code has to follow for each row.
  manager.Choose("Cash").PressCode(kMarkSelected).Choose("Account").PressCode(kMarkSelected);
  manager.Press("Print at the end of the day").Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(answer, ReportDataAnswer::kOk);

  const std::string path = ReportConfigurationPath("files\\reports\\sales.rtm");
  ASSERT_TRUE(configurations.SaveFile(path));
  SMLnode stored;
  ASSERT_TRUE(stored.LoadFile(path));
  const SMLnode* saved = stored.Find("cfg.data");
  ASSERT_NE(saved, nullptr);
  // The name holds the option's code and the value its row at the time of storing: Cash has code 3
  // in row 0, Account code 7 in row 2. The unmarked Card leaves no entry.
  EXPECT_THAT(LeafNames(saved->FindChild("methods")), ElementsAre("i3=0", "i7=2"));
  EXPECT_EQ(saved->GetText("detail"), "0");
  EXPECT_EQ(saved->GetText("order"), "0");
  // The boxes for the close of the day, shift, cashier and session are written even when off, as
  // 0.
  EXPECT_THAT(LeafNames(saved), testing::IsSupersetOf({"close_auto_day=1", "close_auto_shift=0",
                                                       "close_auto_cashier=0",
                                                       "close_auto_session=0", "direct_button=0"}));

  // Opened again, the window shows what was stored.
  Operator again([&] { answer = ReportParametersDialog(report, data); });
  const auto* methods = dynamic_cast<const Lista*>(again.Find("Payment methods"));
  ASSERT_NE(methods, nullptr);
  // These pointers look into the open window, so the same object shows the new marks after each
  // key press below.
  EXPECT_TRUE(methods->IsMarked(0));
  EXPECT_FALSE(methods->IsMarked(1));
  EXPECT_TRUE(methods->IsMarked(2));
  const auto* day = dynamic_cast<const CheckBox*>(again.Find("Print at the end of the day"));
  ASSERT_NE(day, nullptr);
  EXPECT_TRUE(day->checked());
  // The second button marks all, and with all marked unmarks all. Cancel keeps what was stored.
  again.PressCode(kMarkAll);
  EXPECT_EQ(methods->CountMarked(), 3);
  again.PressCode(kMarkAll);
  EXPECT_EQ(methods->CountMarked(), 0);
  again.Press("Cancel");
  EXPECT_EQ(answer, ReportDataAnswer::kCancel);
  EXPECT_THAT(LeafNames(data.FindChild("methods")), ElementsAre("i3=0", "i7=2"));
}

TEST_F(ReportParameters, AStoredChecklistKeepsItsChoicesWhenTheOptionsGainARow) {
  SMLnode& data = NewConfiguration("Monthly");
  SMLnode& methods = data.AddElement("methods");
  // Codes 3 and 7 are stored with the rows they had before the table changes.
  methods.AddInt("i3", 0);
  methods.AddInt("i7", 2);
  // A new method now comes first, so the stored rows 0 and 2 are Cheque and Card.
  report.Find("parameters.methods.options")
      ->SetText(
          "AddRecord(Unite(Field(code, N, 0, 4, 0), Field(text, C, 0, 20, 0)), 1, \"Cheque\", "
          "3, \"Cash\", 5, \"Card\", 7, \"Account\")");

  Ini parameters;
  ReportInputs inputs;
  ASSERT_TRUE(LoadReportParameters(report, data, parameters, inputs));
  EXPECT_EQ(parameters.GetString("methods"), "Query(0)");
  ASSERT_EQ(inputs.list().size(), 1u);
  // The codes decide, not the rows: going by rows 0 and 2 would have given 1 and 5, Cheque and
  // Card.
  EXPECT_THAT(Codes(*inputs.list()[0]), ElementsAre(3, 7));

  Operator manager([&] { ReportParametersDialog(report, data); });
  const auto* shown = dynamic_cast<const Lista*>(manager.Find("Payment methods"));
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(shown->IsMarked(0));
  EXPECT_TRUE(shown->IsMarked(1));
  EXPECT_FALSE(shown->IsMarked(2));
  EXPECT_TRUE(shown->IsMarked(3));
  manager.Press("OK");
  // Confirming without a change renews the rows, 0 to 1 and 2 to 3, while the codes stay.
  EXPECT_THAT(LeafNames(data.FindChild("methods")), ElementsAre("i3=1", "i7=3"));
}

TEST_F(ReportParameters, TheParametersGiveTheQueriesTheirValues) {
  SMLnode& data = NewConfiguration("Detailed");
  // Both numbers are indexes into the parameter's values, counted from zero; the queries receive
  // the text found there and not the number.
  data.AddInt("detail", 1);
  data.AddInt("order", 2);
  Ini parameters;
  ReportInputs inputs;
  ASSERT_TRUE(LoadReportParameters(report, data, parameters, inputs));
  EXPECT_EQ(parameters.GetString("detail"), "price");  // The second value is the box's on.
  EXPECT_EQ(parameters.GetString("order"), "count");   // The third `values` child.
  // A checklist that was never stored gives a table without fields, in which no query finds a row.
  EXPECT_EQ(parameters.GetString("methods"), "Query(0)");
  // The text "Query(0)" stands for the first table of this list, so the checklist adds its table
  // even when nothing is marked and the reference still has something to point to.
  ASSERT_EQ(inputs.list().size(), 1u);
  EXPECT_EQ(inputs.list()[0]->field_count(), 0);
  EXPECT_TRUE(inputs.list()[0]->empty());

  // A list of options stores its code.
  InstallReportDefinition(site, "products.rtm", "files/reports/products.rtm");
  const SMLnode products = LoadReportFile("files/reports/products.rtm");
  SMLnode family("data");
  Operator manager([&] { ReportParametersDialog(products, family); });
  manager.Choose("Food").Press("OK");
  // What is stored is the code of Food, 20, and not its row; the loaded parameter below is that
  // same code.
  EXPECT_EQ(family.GetText("family"), "20");
  Ini chosen;
  ReportInputs none;
  ASSERT_TRUE(LoadReportParameters(products, family, chosen, none));
  EXPECT_EQ(chosen.GetString("family"), "20");
}

TEST_F(ReportParameters, AnInvalidTypeStopsTheReport) {
  InstallReportDefinition(site, "unlisted.rtm", "files/reports/unlisted.rtm");
  const SMLnode invalid = LoadReportFile("files/reports/unlisted.rtm");
  SMLnode data("data");
  // A value is supplied for "after" so that its absence from the result shows that loading had
  // stopped, and not merely that nothing was stored.
  data.AddInt("after", 1);
  DiscardQueuedMessages();
  Ini parameters;
  ReportInputs inputs;
  EXPECT_FALSE(LoadReportParameters(invalid, data, parameters, inputs));
  EXPECT_EQ(TakeQueuedMessage(),
            (QueuedMessage{ErrorType::kDatabase, "Invalid parameter type 'choice'"}));
  // Loading isn't undone on failure: what was set before the invalid parameter stays, so a caller
  // must go by the return value.
  EXPECT_TRUE(parameters.Exists("_shift"));
  EXPECT_FALSE(parameters.Exists("after"));

  // Without parameters the report can be neither configured nor run.
  const SMLnode bare("report");
  EXPECT_FALSE(LoadReportParameters(bare, data, parameters, inputs));
  EXPECT_EQ(
      TakeQueuedMessage(),
      (QueuedMessage{ErrorType::kFormat, "The report file doesn't have a parameter section"}));
  // Starts as kOk so that kNoParameters can only have come from the window.
  ReportDataAnswer answer = ReportDataAnswer::kOk;
  Operator manager([&] { answer = ReportParametersDialog(bare, data); });
  EXPECT_TRUE(manager.Shows("The report file doesn't have a parameter section"));
  // The message has to be dismissed before the window returns its answer.
  manager.PressKey(key::kEnter);
  EXPECT_TRUE(manager.Finished());
  EXPECT_EQ(answer, ReportDataAnswer::kNoParameters);
}

TEST_F(ReportParameters, ARunAsksForTheDaysAndThePrinterAndKeepsOnlyTheParameters) {
  ConfigureTwoPrinters(site);
  SMLnode& data = NewConfiguration("Direct");
  // Stored as plain text "0" here; confirming the window replaces it with an element without
  // marks.
  data.AddInt("methods", 0);
  data.AddInt("detail", 1);
  data.AddInt("order", 1);
  data.AddInt("direct_button", 1);
  ReportRunRequest run;
  // The third argument turns the window from configuring into running: it asks for days and
  // printer, and the box for the direct button is gone.
  Operator cashier([&] { ReportParametersDialog(report, data, &run); });
  EXPECT_EQ(cashier.Find("Show direct button"), nullptr);
  ASSERT_NE(cashier.Find("Initial Date"), nullptr);
  const auto* detail = dynamic_cast<const CheckBox*>(cashier.Find("Detailed"));
  ASSERT_NE(detail, nullptr);
  EXPECT_TRUE(detail->checked());
  const auto* printers = dynamic_cast<const Lista*>(cashier.Find("Printer"));
  ASSERT_NE(printers, nullptr);
  EXPECT_EQ(printers->SelectedCode(), GetSystemPrinter());
  cashier.Choose("Office").Choose("Office").Press("OK");
  ASSERT_TRUE(cashier.Finished());
  // The days weren't touched, so both come from the window's default, the logical date.
  EXPECT_EQ(run.first_day, GetLogicDate());
  EXPECT_EQ(run.last_day, GetLogicDate());
  EXPECT_EQ(run.printer, 2);
  // The days and the printer go into the request alone, and direct_button, present before the run,
  // is dropped. The checklist with nothing marked remains as an empty element, hence "methods=".
  EXPECT_THAT(LeafNames(&data), ElementsAre("methods=", "detail=1", "order=1"));
}

TEST(ReportParameterPlaces, TheExtentIsTheFarthestEdges) {
  SMLnode parameters("parameters");
  // With no parameters the right edge is -1, which tells an empty set from one whose edge is at 0.
  EXPECT_EQ(GetParametersExtent(parameters).right, -1);
  SMLnode& wide = parameters.AddElement("a").AddElement("dimension");
  wide.AddInt("left", 2);
  wide.AddInt("width", 40);
  wide.AddInt("height", 5);
  SMLnode& low = parameters.AddElement("b").AddElement("dimension");
  low.AddInt("top", 20);
  low.AddInt("height", 6);
  const ParametersExtent extent = GetParametersExtent(parameters);
  // Each edge is place plus size, and the two may come from different parameters: 2 + 40 = 42 from
  // the first, 20 + 6 = 26 from the second. The first has no top and the second neither left nor
  // width, and neither gap disturbs the result.
  EXPECT_EQ(extent.right, 42);
  EXPECT_EQ(extent.bottom, 26);
}

}  // namespace
