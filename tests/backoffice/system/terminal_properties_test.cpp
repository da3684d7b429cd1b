/*
 * Opens the terminal properties window with two terminals in gtrltpos and checks which config keys
 * each one receives. Changes to every terminal visited are kept in the window until OK stores them
 * together or Cancel discards them. Widgets without a caption of their own are found by their
 * place beside a toolbar label.
 */
#include <gtest/gtest.h>

#include "backoffice/system/terminal_properties.h"
#include "backoffice/system/terminal_properties_screen.h"
#include "core/settings.h"
#include "screen/widgets.h"
#include "support/operator.h"
#include "support/site_fixture.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/site.h"

namespace {

class TerminalPropertiesWindow : public SiteTest {
 protected:
  TerminalPropertiesWindow() {
    ApplyTerminalSettings(1);
    EXPECT_TRUE(gtrltpos.Insert({.mpos_codg = 1, .mpos_nome = "Counter"}));
    EXPECT_TRUE(gtrltpos.Insert({.mpos_codg = 2, .mpos_nome = "Terrace"}));
  }
};

// The widgets of the toolbar row whose label reads so, from left to right.
std::vector<Grob*> ToolbarRowWidgets(const Operator& person, std::string_view label) {
  std::vector<Grob*> row;
  const Grob* name = person.Find(label);
  // An unknown label gives an empty row, which the caller's check of the size reports.
  if (!name) return row;
  for (Grob* widget : name->window()->widgets()) {
    // Centres need not line up exactly: a widget 20 high still counts when its centre is 19 above
    // or below the label's.
    const bool same_row =
        std::abs(widget->area().centre().y - name->area().centre().y) < widget->area().height;
    if (widget != name && same_row && widget->area().x > name->area().x) row.push_back(widget);
  }
  // Callers pick widgets by position, so the order must come from x and not from the order in
  // which the window holds them.
  std::ranges::sort(row, {}, [](const Grob* widget) { return widget->area().x; });
  return row;
}

TEST_F(TerminalPropertiesWindow, RequestsWithoutCodeAndATimeOut) {
  Operator technician([] { TerminalPropertiesScreen(); });
  ASSERT_EQ(technician.Title(), "Terminal Properties");
  // Without OPCDEF the main loop enters requests, and without GAVETA there is no drawer.
  EXPECT_EQ(dynamic_cast<Lista*>(technician.Find("Default Option"))->SelectedCode(), 3);
  EXPECT_EQ(dynamic_cast<Lista*>(technician.Find("Drawer Printer"))->SelectedCode(), 0);

  const std::vector<Grob*> requests = ToolbarRowWidgets(technician, "Requests");
  ASSERT_EQ(requests.size(), 4U);
  auto* code = dynamic_cast<CheckBox*>(requests[2]);
  ASSERT_NE(code, nullptr);
  EXPECT_TRUE(code->checked()) << "a terminal without OPC3 has every flag";
  technician.Touch(code->area().centre());
  // Third and fourth in the row are the code flag and the time-out; a change to the toolbar's
  // layout moves these indexes.
  technician.Touch(requests[3]->area().centre()).Type("30").PressKey(key::kEnter);
  technician.Press("OK");
  ASSERT_TRUE(technician.Finished());
  // Clearing the code flag leaves 3, that is 1 + 2, the flags of the two boxes before it.
  EXPECT_EQ(FindConfigInt("OPC3", 1), 3);
  EXPECT_EQ(FindConfigInt("TIMEO3", 1), 30);
  // Neither this nor GAVETA was touched: OK also writes the defaults that were on show.
  EXPECT_EQ(FindConfigInt("OPCDEF", 1), 3);
  EXPECT_EQ(FindConfigInt("GAVETA", 1), 0);
}

TEST_F(TerminalPropertiesWindow, CancelKeepsEveryTerminalVisited) {
  Operator technician([] { TerminalPropertiesScreen(); });
  technician.Press("Keyboard Requests");
  technician.Choose("Terrace");
  technician.Press("1st emplyee's table");
  // The first employee's table replaces a fixed default, so that choice is closed at once.
  EXPECT_FALSE(technician.Find("Default Table")->enabled());
  technician.Press("Cancel");
  ASSERT_TRUE(technician.Finished());
  // nullopt means that no key was written at all, not that one holds 0.
  EXPECT_EQ(FindConfigInt("PEDTEC", 1), std::nullopt);
  EXPECT_EQ(FindConfigText("MDEF", 2), std::nullopt);
}

TEST_F(TerminalPropertiesWindow, OkStoresEveryTerminalVisited) {
  // The same steps as in the Cancel test, so the closing button alone makes the difference.
  Operator technician([] { TerminalPropertiesScreen(); });
  technician.Press("Keyboard Requests");
  technician.Choose("Terrace");
  technician.Press("1st emplyee's table");
  technician.Press("OK");
  ASSERT_TRUE(technician.Finished());
  EXPECT_EQ(FindConfigInt("PEDTEC", 1), 1);
  // "-1" in place of a table stands for the first employee's table, and loading the properties
  // turns it back into the flag.
  EXPECT_EQ(FindConfigText("MDEF", 2), "-1");
  EXPECT_EQ(LoadTerminalProperties(2).first_employee_table, true);
}

TEST_F(TerminalPropertiesWindow, WithoutTerminalsThereIsNothingToSet) {
  ASSERT_TRUE(gtrltpos.EraseByKey(1));
  ASSERT_TRUE(gtrltpos.EraseByKey(2));
  Operator technician([] { TerminalPropertiesScreen(); });
  EXPECT_TRUE(technician.Shows("Must introduce terminals first."));
  // Closes the message, and the screen ends with it as there is no terminal to show.
  technician.Press("OK");
  EXPECT_TRUE(technician.Finished());
}

}  // namespace
