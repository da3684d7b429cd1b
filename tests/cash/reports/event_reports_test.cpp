// Saved report configurations: made in the "Select Config" window of the "Report List", printed
// by themselves when a day, a shift, a cashier or a session closes, and run from a direct button.

#include <gmock/gmock.h>

#include "cash/cash_reports.h"
#include "cash/day_close.h"
#include "cash/reports/report_configurations.h"
#include "cash/reports/report_definition.h"
#include "cash/reports/report_files.h"
#include "cash/reports/select_config_dialog.h"
#include "core/error_queue.h"
#include "core/format.h"
#include "report_definitions.h"
#include "report_site.h"
#include "screen/keys.h"
#include "screen/toolbar_result.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/text_box.h"
#include "shop/business_day.h"
#include "shop/employee_identification.h"
#include "support/operator.h"
#include "support/program_exit.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/shared_values.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// The fixture makes this the open day, so the dates expected on paper, such as 18/12/2013, follow
// from it.
const DayNumber kDecember18 = DateToDayNumber({2013, 12, 18});

// A listing that prints its `_shift` and `_cashier` parameters, when it declares them, after
// the word "values".
constexpr std::string_view kTill =
    "<report>%s<parameters>%s</parameters><sub-reports><values><listing>1</listing>"
    "<query>AddRecord(Unite(Field(shift, N, 0, 4, 0), Field(cashier, N, 0, 4, 0)), %s, %s)</query>"
    "<format><all><fields><a><field>shift</field></a><b><field>cashier</field></b></fields>"
    "<layout><width>40</width><fields><a><left>10</left><width>5</width></a>"
    "<b><left>20</left><width>5</width></b></fields></layout></all></format>"
    "</values></sub-reports></report>";
// The placeholders are the element's name, the title shown, the variable and the element's name
// again to close it. The list offers just the value 1, yet the cashier close below prints 3 and 7:
// an event's values need not be among the options.
constexpr std::string_view kValueParameter =
    "<%s><type>list</type><name>%s</name><var>%s</var>"
    "<options>AddRecord(Unite(Field(code, N, 0, 4, 0), Field(text, C, 0, 20, 0)), 1, \"One\")"
    "</options></%s>";

// Builds a till definition that may lack its properties, which keeps it out of the report list, or
// its `_cashier` parameter. In the second case the query holds the constant 99, so a 99 on paper
// shows that no cashier was passed.
std::string TillDefinition(bool with_properties, bool with_cashier) {
  std::string parameters = Format(kValueParameter, "shift", "Shift", "_shift", "shift");
  if (with_cashier)
    parameters += Format(kValueParameter, "cashier", "Cashier", "_cashier", "cashier");
  // The arguments follow the placeholders of kTill: properties, parameters, then the two values of
  // the query's record.
  return Format(kTill, with_properties ? "<properties><name>Till</name></properties>" : "",
                parameters, "_shift", with_cashier ? "_cashier" : "99");
}

// A configurations' file of configurations {name, data leaves}.
std::string Configurations(
    const std::vector<std::pair<std::string, std::vector<std::pair<std::string, int>>>>& list) {
  // Names and leaves go into the text as they are, with no escaping, so a test must pass names
  // that are valid XML text. An empty name or an empty list of leaves is allowed and gives an
  // empty element.
  std::string text = "<config>";
  for (const auto& [name, leaves] : list) {
    text += "<cfg><name>" + name + "</name><data>";
    for (const auto& [leaf, value] : leaves) text += Format("<%s>%d</%s>", leaf, value, leaf);
    text += "</data></cfg>";
  }
  return text + "</config>";
}

// Sets up one open day, Ana as the session's employee and the sales report installed. Tests write
// or read the configurations' file, which lies beside its definition with the ending .rtc, and
// drive the windows through an Operator.
class ReportConfigurations : public ReportSite {
 protected:
  ReportConfigurations() {
    // Cleared first, so that the row inserted next is the table's single one and decides the open
    // day.
    gtrldata.Clear();
    EXPECT_TRUE(gtrldata.Insert({.data = kDecember18}));
    SetSessionEmployee(kAna, false);
    InstallReportDefinition(site, "sales.rtm", "files/reports/sales.rtm");
  }
  // An exit request lives outside the fixture; left standing, it would still be seen by the next
  // test, and one test here expects none.
  ~ReportConfigurations() override { ClearExitRequest(); }

  // The names of the configurations in the report's file, in order.
  static std::vector<std::string> StoredNames(std::string_view report) {
    std::vector<std::string> names;
    // Takes the path of the definition, not of the .rtc file. The names include the server's,
    // which the window hides.
    for (const SMLnode& configuration : LoadReportConfigurations(report)) {
      names.push_back(ReportConfigurationName(configuration));
    }
    return names;
  }
  // Gives the jobs printed so far, not just the latest ones, so a test that needs those of one
  // step must skip the earlier ones.
  std::vector<PrintedJob> OfficeJobs() const { return Printed(kOfficePrinter); }
  // Selects the report's row of the "Report List", below its application's heading.
  static Operator& ChooseReport(Operator& manager, std::string_view title) {
    // An application's heading and a report can have the same text, as "Sales" does here. The
    // report's row starts with a tab, so matching on the tab picks the report where a search by
    // the visible text could stop at the heading.
    auto* list = dynamic_cast<Lista*>(manager.Find("Available Reports"));
    EXPECT_NE(list, nullptr);
    return manager.Do([=] {
      // The list is tested again because EXPECT_NE records a failure without leaving the function.
      for (int index = 0; list && index < list->size(); ++index) {
        if (list->ItemAt(index)->text == "\t" + std::string(title)) list->SelectIndex(index);
      }
    });
  }
};

TEST_F(ReportConfigurations,
       AConfigurationForTheEndOfTheDayPrintsOnceAtTheCloseHeadedWithTheDayClosed) {
  Operator manager([] { ReportListDialog(); });
  ASSERT_EQ(manager.Title(), "Report List");
  ChooseReport(manager, "Sales").Press("Print");
  ASSERT_EQ(manager.Title(), "Select Config");
  // Called from the list, the window prints over the list's days on its printer.
  EXPECT_EQ(manager.Find("Initial Date"), nullptr);
  // Enter confirms the typed name and leads straight to the "Report data" window, where the new
  // configuration gets its values.
  manager.Press("New").Type("Daily").PressKey(key::kEnter);
  ASSERT_EQ(manager.Title(), "Report data");
  manager.Press("Print at the end of the day").Press("OK");
  EXPECT_THAT(manager.Rows("Config"), ElementsAre("Daily"));
  // The first Escape closes "Select Config" and the second the "Report List", which ends the
  // dialog's function.
  manager.PressKey(key::kEscape).PressKey(key::kEscape);
  ASSERT_TRUE(manager.Finished());

  SMLnode stored;
  ASSERT_TRUE(stored.LoadFile("files/reports/sales.rtc"));
  EXPECT_EQ(stored.name(), "config");
  EXPECT_EQ(stored.GetText("cfg.name"), "Daily");
  EXPECT_EQ(stored.GetInt("cfg.data.close_auto_day"), 1);

  // The closing employee may not look at earlier days, and the date moves on before the reports.
  ASSERT_TRUE(gtrlaccs.Insert({.group_code = 1, .access_id = 528, .allow = 0}));
  Document(kRoom, kAna, {{.product = kCoffee, .qnt = 3, .price = 1.00}}, {{1, 3.00}});
  // Counted before the close, so that jobs already on the office printer are not taken for the
  // event's.
  const std::size_t before = OfficeJobs().size();
  // Closing the day ends in a request to leave the program. ExitCodeOf catches it and gives its
  // code, so the test can go on to look at what was printed.
  const std::optional<int> code = ExitCodeOf([] { CloseDay(kAna, CloseMode::kAutomatic); });
  ASSERT_EQ(code, 1) << testing::PrintToString(Queued());
  EXPECT_GT(GetLogicDate(), kDecember18);
  const std::vector<PrintedJob> all = OfficeJobs();
  const std::vector<PrintedJob> jobs(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
  ASSERT_THAT(jobs, SizeIs(1)) << testing::PrintToString(jobs);
  // The date has already moved past the 18th by now, so this line shows that the report was given
  // the closed day and did not read the current one.
  EXPECT_EQ(jobs[0].at(1), "18/12/2013") << testing::PrintToString(jobs[0]);
  EXPECT_TRUE(JobHas(jobs[0], "3.00")) << testing::PrintToString(jobs[0]);
}

TEST_F(ReportConfigurations, EachConfigurationOfTheEventPrintsWithTheValuesItsReportDeclares) {
  site.Write("files/reports/till.rtm", TillDefinition(true, true));
  // "First" and "Second" are marked for the cashier's close and must both print. "Shift only" is
  // marked for another event and must not. The saved values are all 1, so a 1 on paper would mean
  // that the event's values were not put in.
  const std::string till =
      Configurations({{"First", {{"_shift", 1}, {"_cashier", 1}, {"close_auto_cashier", 1}}},
                      {"Shift only", {{"_shift", 1}, {"close_auto_shift", 1}}},
                      {"Second", {{"_shift", 1}, {"_cashier", 1}, {"close_auto_cashier", 1}}}});
  site.Write("files/reports/till.rtc", till);
  // Without properties it is not listed, and without a `_cashier` parameter it gets no cashier.
  site.Write("files/reports/bare.rtm", TillDefinition(false, false));
  site.Write("files/reports/bare.rtc",
             Configurations({{"Bare", {{"_shift", 1}, {"close_auto_cashier", 1}}}}));
  // A definition that is gone stops none of the others.
  site.Write("files/reports/gone.rtc", Configurations({{"Gone", {{"close_auto_cashier", 1}}}}));
  DiscardQueuedMessages();

  // Shift 3 and cashier 7 differ from each other and from the saved 1, so swapped or stale values
  // would show.
  RunEventReports(ReportEvent::kCashierClose, 3, 7);
  const std::vector<PrintedJob> jobs = OfficeJobs();
  std::vector<std::string> values;
  for (const PrintedJob& job : jobs) {
    for (const std::string& line : job) {
      // Keeps the lines made of digits and blanks alone, which are the listing's values; titles
      // have letters and dates have slashes. The test for an empty line is needed because
      // find_first_not_of also gives npos on one.
      if (line.find_first_not_of("0123456789 ") == std::string::npos && !line.empty())
        values.push_back(line);
    }
  }
  // In the folder's order: bare.rtm, then till.rtm twice.
  EXPECT_THAT(values, ElementsAre("3        99", "3         7", "3         7"))
      << testing::PrintToString(jobs);
  EXPECT_THAT(ListReportFiles(), SizeIs(2));  // sales and till
  // The values are the event's; the file keeps what was saved.
  EXPECT_EQ(site.Read("files/reports/till.rtc"), till);
}

TEST_F(ReportConfigurations, TheServersConfigurationsAreHiddenAndDeletingTakesTheSelectedOne) {
  // The server's configuration stands first on purpose: each visible row is then one place off its
  // position in the file.
  site.Write("files/reports/sales.rtc",
             Configurations({{"_xmlrpc_ana", {}}, {"Monthly", {}}, {"Weekly", {}}}));
  Operator manager([] {
    SelectReportConfigDialog(LoadReportFile("files\\reports\\sales.rtm"),
                             "files\\reports\\sales.rtm", -1, 0, 0);
  });
  EXPECT_THAT(manager.Rows("Config"), ElementsAre("Monthly", "Weekly"));
  // Opened by itself, the window asks for the days and the printer.
  EXPECT_NE(manager.Find("Initial Date"), nullptr);
  // "Weekly" is row 1 of the window but entry 2 of the file. Deleting by the row's number would
  // remove "Monthly", which is entry 1.
  manager.Choose("Weekly").Press("Delete");
  EXPECT_TRUE(manager.Shows("Are you sure you want to delete this configuration?"));
  manager.Press("OK");
  EXPECT_THAT(manager.Rows("Config"), ElementsAre("Monthly"));
  EXPECT_THAT(StoredNames("files/reports/sales.rtm"), ElementsAre("_xmlrpc_ana", "Monthly"));

  // A new configuration whose window is cancelled is not kept; one with no name is not made.
  manager.Press("New").Type("Yearly").PressKey(key::kEnter).Press("Cancel");
  // Enter on the empty name closes the prompt with nothing added, so no "Report data" window
  // follows to be cancelled.
  manager.Press("New").PressKey(key::kEnter);
  EXPECT_THAT(manager.Rows("Config"), ElementsAre("Monthly"));
  // Edit stores what the window chose.
  manager.Choose("Monthly").Press("Edit").Press("Show direct button").Press("OK");
  manager.PressKey(key::kEscape);
  ASSERT_TRUE(manager.Finished());
  EXPECT_THAT(StoredNames("files/reports/sales.rtm"), ElementsAre("_xmlrpc_ana", "Monthly"));
  const SMLnode stored = LoadReportConfigurations("files/reports/sales.rtm");
  EXPECT_EQ(stored.GetInt("cfg.data.direct_button"), 0);  // The first is the server's.
  // "Monthly" is entry 1 of the file though it is row 0 of the window, so an edit stored by row
  // would have marked the server's entry instead.
  EXPECT_EQ(stored.Child(1)->GetInt("data.direct_button"), 1);
}

TEST_F(ReportConfigurations, EachChangeKeepsWhatTheReportServerSavedMeanwhile) {
  site.Write("files/reports/sales.rtc", Configurations({{"Monthly", {}}, {"Weekly", {}}}));
  Operator manager([] {
    SelectReportConfigDialog(LoadReportFile("files\\reports\\sales.rtm"),
                             "files\\reports\\sales.rtm", -1, 0, 0);
  });
  // The server keeps a user's values while the window is open, twice.
  const auto server_saves = [](std::string_view user) {
    SMLnode saved;
    ASSERT_TRUE(
        UpdateReportConfigurations("files\\reports\\sales.rtm", saved,
                                   [&](SMLnode& stored) { AddReportConfiguration(stored, user); }));
  };
  server_saves("_XMLRPC_Bar");
  // The window was filled when the file had two entries. Writing back its own list here would drop
  // the "_XMLRPC_Bar" added since.
  manager.Choose("Monthly").Press("Edit").Press("Show direct button").Press("OK");
  EXPECT_THAT(StoredNames("files/reports/sales.rtm"),
              ElementsAre("Monthly", "Weekly", "_XMLRPC_Bar"));
  server_saves("_XMLRPC_Ana");
  manager.Choose("Weekly").Press("Delete").Press("OK");
  // The new entry goes after both of the server's, at the end of the file, while the window shows
  // it right below "Monthly". The capitals in "_XMLRPC_" hide an entry just as small letters do.
  manager.Press("New").Type("Yearly").PressKey(key::kEnter).Press("OK");
  EXPECT_THAT(manager.Rows("Config"), ElementsAre("Monthly", "Yearly"));
  manager.PressKey(key::kEscape);
  ASSERT_TRUE(manager.Finished());
  EXPECT_THAT(StoredNames("files/reports/sales.rtm"),
              ElementsAre("Monthly", "_XMLRPC_Bar", "_XMLRPC_Ana", "Yearly"));
  // The button chosen in the first edit must survive the later delete and insert, each of which
  // writes the file again.
  EXPECT_EQ(LoadReportConfigurations("files/reports/sales.rtm").GetInt("cfg.data.direct_button"),
            1);
}

TEST_F(ReportConfigurations, TheReportListGroupsByApplicationAndKeepsItsDaysForNextTime) {
  InstallReportDefinition(site, "products.rtm", "files/reports/products.rtm");
  site.Write("files/reports/till.rtm", TillDefinition(true, true));
  site.Write("files/reports/sales.rtc", Configurations({{"Monthly", {}}}));
  Operator manager([] { ReportListDialog(); });
  // The till's definition names no application, so it comes first and has no heading. "Sales"
  // appears twice: once as the heading, once as the report.
  EXPECT_THAT(manager.Rows("Available Reports"),
              ElementsAre("Till", "Catalogue", "Product List", "Sales", "Sales"));
  // The final date follows the first; "Print" on a heading opens nothing.
  manager.Press("Initial Date").Type("20122013").PressKey(key::kEnter);
  manager.Choose("Catalogue").Press("Print");
  EXPECT_EQ(manager.Title(), "Report List");
  ChooseReport(manager, "Sales").Press("Print");
  ASSERT_EQ(manager.Title(), "Select Config");
  manager.Press("Print");
  manager.PressKey(key::kEscape);
  EXPECT_EQ(manager.Title(), "Report List");
  manager.PressKey(key::kEscape);
  ASSERT_TRUE(manager.Finished());
  EXPECT_FALSE(ExitRequested());  // Back at the cashier menu.
  // The days are kept as shared values, which is how the second window below finds them after the
  // first is gone.
  EXPECT_EQ(GetSharedInt("REPORT_DI"), DateToDayNumber({2013, 12, 20}));
  EXPECT_EQ(GetSharedInt("REPORT_DF"), DateToDayNumber({2013, 12, 20}));
  const PrintedJob printed = LastPrinted(kOfficePrinter);
  EXPECT_TRUE(JobHas(printed, "20/12/2013")) << testing::PrintToString(printed);

  Operator again([] { ReportListDialog(); });
  const auto* first = dynamic_cast<const TextBox*>(again.Find("Initial Date"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetDate(), DateToDayNumber({2013, 12, 20}));
  again.PressKey(key::kEscape);
}

TEST_F(ReportConfigurations, ADirectButtonRunsOnItsOwnCopyOfTheConfiguration) {
  // The second configuration has no name and its button gets the caption "report"; the third has
  // its flag at 0 and gets no button.
  const std::string saved = Configurations(
      {{"Quick", {{"methods", 0}, {"detail", 0}, {"order", 0}, {"direct_button", 1}}},
       {"", {{"direct_button", 1}}},
       {"Not a button", {{"direct_button", 0}}}});
  site.Write("files/reports/sales.rtc", saved);
  DirectReportButtons buttons = CollectDirectReportButtons();
  EXPECT_THAT(buttons.captions, ElementsAre("Quick", "report"));
  ASSERT_THAT(buttons.tags, SizeIs(2));
  // The tag is passed by reference, so what the window changes stays in `buttons` for the next
  // press of the button.
  Operator cashier([&] { RunDirectReport(buttons.tags[0]); });
  ASSERT_EQ(cashier.Title(), "Report data");
  cashier.Press("Detailed").Press("OK");
  ASSERT_TRUE(cashier.Finished());
  EXPECT_TRUE(JobHas(LastPrinted(kOfficePrinter), "18/12/2013"));
  // "Detailed" went from 0 to 1 in the button's tag, while the file, compared as a whole text,
  // still holds 0.
  EXPECT_EQ(buttons.tags[0].data.GetInt("detail"), 1);
  EXPECT_EQ(site.Read("files/reports/sales.rtc"), saved);
}

}  // namespace
