// The owner sets up the menu by touch on one terminal while the site runs: a family, a product
// with its prices, tax and printing zone, a menu and a happy hour. A waiter on another terminal,
// a real program that was started before, sells them at the happy hour's prices without a
// restart. A product made and cancelled leaves nothing behind, and when both terminals change
// one product at once, each another field, both changes stay.
//
// The back office runs in this process as terminal 3 of the site, touched by caption; the server
// and the selling terminal are real programs, the seller worked with the mouse and keys of its
// own display.

#include <gmock/gmock.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>

#include "app/startup_steps.h"
#include "backoffice/menus/files_menu_screen.h"
#include "core/dates.h"
#include "core/file.h"
#include "core/settings.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "service/tables/mesa.h"
#include "shared_site.h"
#include "shop/business_day.h"
#include "station.h"
#include "support/free_net.h"
#include "support/operator.h"
#include "support/paths.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/transaction.h"

namespace {

using testing::HasSubstr;

constexpr int kManager = 1;
constexpr int kWaiter = 2;
constexpr int kBackOfficeTerminal = 3;
constexpr int kTable = 5;
// On the selling terminal's 80 x 60 cells: the toolbar's Files, then Products in the Files menu,
// then the price of the first level in the product file.
constexpr CellPoint kToolbarFiles = {76, 24};
constexpr CellPoint kFilesProducts = {50, 25};
constexpr CellPoint kTablePrice = {29, 30};
// The other terminal's change comes as a message; each look lets this terminal read its network.
constexpr int kLooksForTheOtherChange = 100000;

class CatalogueByTouch : public testing::Test {
 protected:
  void SetUp() override {
    if (!Station::Possible()) GTEST_SKIP() << "Xvfb or xdotool is not installed: no display";
    const std::string command = SourceFolder() + "/scripts/new-site " + site() + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The tables that other terminals store, on the console.
    LogOnConsole(folder_, "NET=1\n");
    ClockIn(site(), kWaiter);
    previous_folder_ = std::filesystem::current_path();
    std::filesystem::current_path(site());
  }
  void TearDown() override {
    if (!previous_folder_.empty()) std::filesystem::current_path(previous_folder_);
  }

  std::string site() const { return folder_.path() / "site"; }
  std::vector<std::string> Client(int terminal) const {
    return {std::to_string(terminal), net_, "127.0.0.1"};
  }

  // This process becomes a terminal of the site, in its folder, as the program's start makes one.
  void JoinAsTerminal(int terminal) const {
    LoadProgramSettings();
    ProgramSettings.SetString("NET", net_);
    ProgramSettings.SetString("SERVER", "127.0.0.1");
    ApplyTerminalSettings(terminal);
    OpenTerminalTables();
    LoadFiles();
    GenerateExplodedProductParts();
  }

  static Grob& WidgetOfCode(const Operator& person, std::string_view caption, CommandCode code) {
    for (Grob* widget : person.Find(caption)->window()->widgets()) {
      if (widget->code() == code) return *widget;
    }
    throw std::logic_error("no such widget");
  }
  static TextBox& Box(const Operator& person, std::string_view caption) {
    return *dynamic_cast<TextBox*>(person.Find(caption));
  }

  TemporaryFolder folder_;
  std::string net_ = FreeNetText();
  std::filesystem::path previous_folder_;
};

TEST_F(CatalogueByTouch, ASecondTerminalSellsWhatTheBackOfficeMadeWithoutARestart) {
  unsetenv("DISPLAY");
  RunningProgram server(site(), {"1", net_});
  ASSERT_TRUE(server.WaitForLine("Startup complete")) << server.output();
  Station two;
  RunningProgram& second = two.Start(site(), Client(2));
  ASSERT_TRUE(second.WaitForLine("Startup complete")) << second.output();
  JoinAsTerminal(kBackOfficeTerminal);

  std::optional<ProductRow> mojito;
  std::optional<ProductRow> menu;
  int mojito_code = 0;
  int menu_code = 0;
  const int today = WeekdayOfDayNumber(GetLogicDate());
  {
    Operator owner([] { FilesMenu(kManager); });
    // A family of cocktails under the drinks.
    owner.Press("Families").Press("New");
    owner.Press("Upper Family").Choose("Drinks");
    owner.Press("Short Name").Type("Cocktails").PressKey(key::kEnter);
    owner.Press("OK");
    EXPECT_EQ(owner.Title(), "Family File");
    owner.Press("OK");

    // A mojito, and a menu of it.
    owner.Press("Products").Press("New");
    owner.Choose("Cocktails");
    owner.Press("Short Name").Type("Mojito").PressKey(key::kEnter);
    mojito_code = Box(owner, "Request Code").GetInt();
    owner.Press("OK");
    EXPECT_EQ(owner.Title(), "Product File");
    owner.Press("Table").Type("6.50").PressKey(key::kEnter);
    owner.Press("Counter").Type("4.00").PressKey(key::kEnter);
    owner.Press("Normal Tax").Choose("02T Intermediate 13%");
    owner.Press("Printing Zone").Choose("Bar");
    owner.Press("New");
    owner.Choose("Menus");
    owner.Press("Short Name").Type("Cocktail menu").PressKey(key::kEnter);
    menu_code = Box(owner, "Request Code").GetInt();
    owner.Press("OK");
    owner.Press("Table").Type("10.00").PressKey(key::kEnter);
    owner.Press("Counter").Type("8.00").PressKey(key::kEnter);
    owner.Press("OK");
    EXPECT_EQ(owner.Title(), "Files");

    // A product made and cancelled leaves nothing behind.
    owner.Press("Products").Press("New");
    owner.Choose("Cocktails");
    owner.Press("Short Name").Type("Daiquiri").PressKey(key::kEnter);
    owner.Press("OK");
    owner.Press("Cancel").Press("OK");
    EXPECT_EQ(owner.Title(), "Files");

    owner.Press("Promotions");
    owner.Press("Promotion Family").Choose("Menus");
    owner.Choose("Cocktail menu");
    owner.Choose("Mojito");
    owner.Touch(WidgetOfCode(owner, "Seleccion", 4).area().centre());
    EXPECT_THAT(owner.Sees(), HasSubstr("Mojito"));
    owner.Press("OK");

    // Happy hour 1 in the dining room all day today, at the counter's prices.
    owner.Press("Happy Hour");
    owner.Choose("1");
    owner.Press("Local").Choose("Dining room");
    owner.Choose(WeekdayName(today, NameLength::kShort));
    owner.Touch(WidgetOfCode(owner, "Things chosen", 14).area().centre());
    owner.Press("Since").Type("00:00:00").PressKey(key::kEnter);
    owner.Press("Until").Type("23:59:59").PressKey(key::kEnter);
    owner.Press("Price").Choose("Counter");
    for (const char* product : {"Mojito", "Cocktail menu"}) {
      owner.Choose(product);
      owner.Touch(WidgetOfCode(owner, "Things chosen", 1).area().centre());
    }
    owner.Press("OK");
    EXPECT_EQ(owner.Title(), "Files");
    owner.Do([] { PressToolbarButton(ToolbarChoice::kEscape); });
    ASSERT_TRUE(owner.Finished());
  }
  // What this terminal committed.
  {
    mojito = gtrlmart.FindByFields(&ProductRow::short_name, std::string("Mojito"));
    menu = gtrlmart.FindByFields(&ProductRow::short_name, std::string("Cocktail menu"));
    ASSERT_TRUE(mojito && menu);
    EXPECT_EQ(gtrlmfam.FindByKey(mojito->family_code)->short_name, "Cocktails");
    EXPECT_EQ(mojito->price1, 6.50);
    EXPECT_EQ(mojito->price2, 4.00);
    EXPECT_EQ(mojito->table_tax, 2);
    EXPECT_EQ(mojito->print_zone, 4);
    EXPECT_FALSE(gtrlmart.ExistsByFields(&ProductRow::short_name, std::string("Daiquiri")));
    EXPECT_TRUE(gtrlprom.ExistsByKey(menu->code, 1, mojito->code));
    const HappyHourRow all_day = gtrlhapy.FindByKey(1, 1, today).value();
    EXPECT_EQ(all_day.endtime, 86399);
    EXPECT_EQ(all_day.price, 2);
  }
  ASSERT_NE(mojito_code, 0);
  ASSERT_NE(menu_code, 0);

  // The selling terminal enters the happy hour by itself and says so; its notice goes with Esc.
  ASSERT_TRUE(second.WaitForLine("happy hours changed: some area is in one")) << second.output();
  ASSERT_TRUE(two.Key("Escape"));
  ASSERT_TRUE(two.EnterRequests(kWaiter)) << second.output();
  // The menu has one product in its one position, so it takes it without asking.
  ASSERT_TRUE(two.Order(kTable, {std::to_string(mojito_code), std::to_string(menu_code)}))
      << second.output();
  ASSERT_TRUE(two.Request(kTable)) << second.output();
  // The happy hour's counter prices: 4.00 for the mojito, 8.00 for the menu.
  EXPECT_THAT(second.output(), HasSubstr(Format("request on table %d: 2 lines, 12.00", kTable)));

  // Two terminals change one product at once, each another field: this one its name, the
  // selling terminal its price, by touch on its own product file. Both changes stay.
  // The main loop clears the last screen's exit before the next mode.
  ClearExitRequest();
  Operator owner([] { FilesMenu(kManager); });
  owner.Press("Products").Choose("Mojito");
  owner.Press("Name").Type("Fresh mojito").PressKey(key::kEnter);
  ASSERT_TRUE(two.ClickCell(kToolbarFiles.x, kToolbarFiles.y) && two.Type("1") &&
              two.Key("Return") && second.WaitForLine("login by code for mode 4"))
      << second.output();
  ASSERT_TRUE(two.ClickCell(kFilesProducts.x, kFilesProducts.y));
  // The request code selects the product; the price field opens on a touch; Enter is OK.
  ASSERT_TRUE(two.Type(std::to_string(mojito_code)) && two.Key("Return"));
  ASSERT_TRUE(two.ClickCell(kTablePrice.x, kTablePrice.y) && two.Type("7.00") &&
              two.Key("Return Return"));
  bool arrived = false;
  for (int look = 0; look < kLooksForTheOtherChange && !arrived; ++look) {
    owner.Refresh().Do([&] {
      const IndependentWork live;
      arrived = gtrlmart.FindByKey(mojito->code)->price1 == 7.00;
    });
  }
  ASSERT_TRUE(arrived) << second.output();
  owner.Press("OK");
  owner.Do([] { PressToolbarButton(ToolbarChoice::kEscape); });
  ASSERT_TRUE(owner.Finished());

  for (RunningProgram* program : {&second, &server}) {
    program->Signal(SIGTERM);
    EXPECT_EQ(program->WaitForExit(), 1) << program->output();
  }
  // As the server stored them, and every terminal reads them at its next start.
  ASSERT_TRUE(gtrlmart.Open());
  ASSERT_TRUE(gtrlprom.Open());
  ASSERT_TRUE(gtrlhapy.Open());
  EXPECT_FALSE(gtrlmart.ExistsByFields(&ProductRow::short_name, std::string("Daiquiri")));
  EXPECT_TRUE(gtrlprom.ExistsByKey(menu->code, 1, mojito->code));
  EXPECT_TRUE(gtrlhapy.ExistsByKey(1, 1, today));
  const ProductRow stored = gtrlmart.FindByKey(mojito->code).value();
  EXPECT_EQ(stored.name, "Fresh mojito");
  EXPECT_EQ(stored.price1, 7.00);
  const Mesa table = StoredTable(kTable);
  ASSERT_EQ(table.lines.size(), 2);
  EXPECT_EQ(table.lines.lines[0].product_code, mojito->code);
  EXPECT_EQ(table.lines.lines[1].product_code, menu->code);
  ASSERT_EQ(table.lines.lines[1].addons.size(), 1u);
  EXPECT_EQ(table.lines.lines[1].addons[0].product_code, mojito->code);
  EXPECT_DOUBLE_EQ(table.total(), 12.00);
}

}  // namespace
