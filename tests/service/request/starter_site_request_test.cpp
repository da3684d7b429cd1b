// The order of the waiter's first evening on a site as scripts/new-site makes it.

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

#include "app/site_network.h"
#include "core/money.h"
#include "core/settings.h"
#include "devices/device_config.h"
#include "devices/device_drivers.h"
#include "printing/print_job.h"
#include "printing/print_job_send.h"
#include "printing/print_templates.h"
#include "printing/spool_file.h"
#include "screen/toolbar_result.h"
#include "service/keyboard_requests_screen.h"
#include "service/request_screen.h"
#include "service/tables/mesa.h"
#include "service/tables/table_image.h"
#include "shop/cashier_movements.h"
#include "support/free_net.h"
#include "support/operator.h"
#include "support/paths.h"
#include "support/temporary_site.h"
#include "support/test_clock.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/open_tables.h"

namespace {

using testing::ElementsAre;

constexpr int kRui = 2;

class StarterRestaurant : public testing::Test {
 protected:
  StarterRestaurant() : previous_folder_(std::filesystem::current_path()) {
    const std::string site = (folder_.path() / "site").string();
    const std::string command = SourceFolder() + "/scripts/new-site " + site + " >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::filesystem::current_path(site);
    POSTO = kServerTerminal;
    NetworkNumber = FreeNetNumber();
    EXPECT_TRUE(OpenDictionaryTables());
    LoadPrintTemplateFile();
    EXPECT_TRUE(LoadDeviceConfig());
    JoinTerminalNetwork();
    BuildTableListAtStartup();
    EXPECT_TRUE(gtrlses.InsertOrUpdate({.codigo = kRui, .numero = 1}));
  }
  ~StarterRestaurant() override {
    CloseDeviceDrivers();
    ClearTableList();
    std::filesystem::current_path(previous_folder_);
  }

  TemporaryFolder folder_;
  std::filesystem::path previous_folder_;
  TestClock clock_;
};

TEST_F(StarterRestaurant, TwoDishesWithAnAddOnAMenuAndADrinkReachTableFive) {
  Operator waiter([] {
    ClearExitRequest();
    RunRequestScreen(5, kRui, 999999, nullptr, false);
  });
  waiter.Press("Main courses").Press("Meat").Press("Steak");
  waiter.Press("Fish").Press("Sea bass");
  // An add-on goes under the line that is selected: the sea bass.
  waiter.Press("Extras").Press("Chips");
  waiter.Press("Menus").Press("Day menu");
  waiter.Press("Green broth").Press("Cod w/ cream").Press("Water 0.5").Press("Espresso");
  waiter.Press("Drinks").Press("Soft drinks").Press("Cola");
  waiter.Press("Request");

  const Mesa& table = *FindMesa(5);
  ASSERT_TRUE(table.is_open());
  std::vector<std::string> ordered;
  for (const LinhaDetalhe& line : table.lines.lines) ordered.push_back(line.description);
  EXPECT_THAT(ordered, ElementsAre("Steak", "Sea bass", "Day menu", "Cola"));
  ASSERT_EQ(table.lines.lines[1].addons.size(), 1u);
  EXPECT_GT(table.total(), 16.50 + 15.50 + 2.20);
  // A ticket for the kitchen and one for the bar wait in the spool. They list the dishes and
  // the drinks, the menu's among them, and not the menu itself, which no one cooks.
  int tickets = 0;
  std::vector<std::string> printed;
  for (const auto& entry : std::filesystem::directory_iterator("temp")) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("i02") && !name.starts_with("i03")) continue;
    ++tickets;
    PrintJob job;
    const std::optional<Bytes> stream = ReadSpoolFile("temp\\" + name);
    ASSERT_TRUE(stream && job.Deserialize(*stream)) << name;
    for (const std::string& line : job.RenderTextLines()) printed.push_back(line);
  }
  EXPECT_GE(tickets, 2);
  EXPECT_THAT(printed, testing::Contains(testing::HasSubstr("Salt cod with cream")))
      << testing::PrintToString(printed);
  EXPECT_THAT(printed, testing::Not(testing::Contains(testing::HasSubstr("Menu of the day"))))
      << testing::PrintToString(printed);
  // The table's total shows beside its lines.
  EXPECT_TRUE(waiter.Shows(FormatShownMoney(table.total())));
  waiter.Do([] { PressToolbarButton(ToolbarChoice::kEscape); });
  EXPECT_TRUE(waiter.Finished());
}

// An order by keys alone: the table, dishes by their request codes, and a quantity.
TEST_F(StarterRestaurant, TheKeyboardTakesAnOrderByItsKeys) {
  Operator waiter([] {
    ClearExitRequest();
    KeyboardRequestsScreen(kRui);
  });
  waiter.Type("5").PressKey(key::kF2);    // Table
  waiter.Type("101").PressKey(key::kF3);  // Product
  waiter.Type("2").PressKey(key::kF4);    // Quantity
  waiter.Type("102").PressKey(key::kF3);
  waiter.PressKey(63);  // F5: Ask
  const Mesa& table = *FindMesa(5);
  ASSERT_TRUE(table.is_open());
  std::vector<std::pair<std::string, double>> ordered;
  for (const LinhaDetalhe& line : table.lines.lines)
    ordered.emplace_back(line.description, line.qnt);
  EXPECT_THAT(ordered,
              ElementsAre(testing::Pair("Green broth", 1.0), testing::Pair("Veg soup", 2.0)));
  waiter.PressKey(key::kEscape);
  EXPECT_TRUE(waiter.Finished());
}

}  // namespace

// A waiter's OK on the payment window pays in cash, and the reports of the till and the day find
// a printer on every terminal.
TEST_F(StarterRestaurant, EveryRoomPaysInCashAndEveryTerminalHasASystemPrinter) {
  ASSERT_TRUE(gtrltloc.Open());
  ASSERT_FALSE(gtrltloc.empty());
  for (const AreaRow& area : gtrltloc) {
    Mesa table;
    table.Reset(1, area.code, true);
    EXPECT_EQ(table.AreaPrintMode(), kCashPayMethod) << area.description;
  }
  for (const int terminal : {1, 2, 3}) {
    const int printer = GetTerminalConfigInt("IMPSIS", 0, terminal);
    EXPECT_NE(FindDeviceInfo(PrinterInstance(printer)), nullptr) << terminal;
  }
}

// A family with add-ons gives up a column of the grid to its suggestions; the next family
// without them takes the whole grid again, with no blank suggestion left lying over its dishes.
TEST_F(StarterRestaurant, TheSuggestionColumnGoesWithTheFamilyThatHadIt) {
  FamilyRow vegetarian = gtrlmfam.RowOrEmpty(203);
  vegetarian.auto_addon = true;
  ASSERT_TRUE(gtrlmfam.Update(vegetarian));
  Operator waiter([] {
    ClearExitRequest();
    RunRequestScreen(5, kRui, 999999, nullptr, false);
  });
  waiter.Press("Main courses").Press("Vegetarian").Press("Mixed salad");
  // The operator fails the test on controls that lie partly on one another.
  waiter.Press("Drinks").Press("Orange juice").Press("Iced tea");
  EXPECT_TRUE(waiter.Shows("1 Iced tea")) << waiter.Sees();
  waiter.Press("Request");
  waiter.Do([] { PressToolbarButton(ToolbarChoice::kEscape); });
  EXPECT_TRUE(waiter.Finished());
}
