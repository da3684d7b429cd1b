/*
 * Draws the back office menu from one table of buttons and opens the screen behind the button
 * pressed. FilesMenu adds each entry of kButtons, then hides or disables it by the employee's
 * rights, and loops: Window::Run returns a code and Open maps it to a screen. The same Command
 * code thus links the table, the rights rules and the switch, so a new button needs an entry in
 * each place that names it. The loop ends through ExitRequested, whether the request came from
 * this window or was left by an opened screen.
 */
#include "backoffice/menus/files_menu_screen.h"

#include <array>

#include "backoffice/catalogue/cost_centres_screen.h"
#include "backoffice/catalogue/dailys_menu_screen.h"
#include "backoffice/catalogue/exclusions_screen.h"
#include "backoffice/catalogue/family_file_screen.h"
#include "backoffice/catalogue/fast_pages_screen.h"
#include "backoffice/catalogue/happy_hour_screen.h"
#include "backoffice/catalogue/product_file_screen.h"
#include "backoffice/catalogue/products_in_automatic_screen.h"
#include "backoffice/catalogue/promotions_screen.h"
#include "backoffice/files_menu.h"
#include "backoffice/menus/tables_menu_screen.h"
#include "backoffice/people/client_file_screen.h"
#include "backoffice/people/employee_file_screen.h"
#include "backoffice/site/card_series_screen.h"
#include "printing/production_selection_menu.h"
#include "screen/widgets.h"
#include "shop/access_rights.h"
#include "shop/employee_identification.h"
#include "tabledb/config_keys.h"

namespace {

// The codes run from 1 to 14 without a gap; the range check in FilesMenu relies on that before it
// casts a pressed code to Command.
enum Command : CommandCode {
  kEmployees = 1,
  kFamilies = 2,
  kClients = 3,
  kProducts = 4,
  kExclusions = 5,
  kStorage = 6,
  kTables = 7,
  kHappyHour = 8,
  kFastPages = 9,
  kProductsInAutomatic = 10,
  kPromotions = 11,
  kDailys = 12,
  kProductionPlanning = 13,
  kCardSeries = 14,
};

struct MenuButton {
  const char* caption;
  Command code;
  CellRect place;
  AccessOption option;
};

// The size is part of the type: with an entry fewer than 14, the last one would be zero-filled and
// still be added as a button with a null caption. Places are cells of the window, not of the
// frames around them.
constexpr std::array<MenuButton, 14> kButtons = {{
    {"Employees", kEmployees, {26, 4, 11, 6}, AccessOption::kEmployees},
    {"Families", kFamilies, {38, 4, 11, 6}, AccessOption::kFamilies},
    {"Clients", kClients, {26, 11, 11, 6}, AccessOption::kClients},
    {"Products", kProducts, {38, 11, 11, 6}, AccessOption::kProducts},
    {"Storage", kStorage, {26, 22, 11, 6}, AccessOption::kStorage},
    {"Tables\adata", kTables, {38, 22, 11, 6}, AccessOption::kTableData},
    {"Exclusions", kExclusions, {2, 4, 10, 6}, AccessOption::kExclusions},
    {"Promotions", kPromotions, {13, 4, 10, 6}, AccessOption::kPromotions},
    {"Happy\\Hour", kHappyHour, {2, 11, 10, 6}, AccessOption::kHappyHour},
    {"Fast\\Pages", kFastPages, {13, 11, 10, 6}, AccessOption::kFastPages},
    {"Products in\\Automatic",
     kProductsInAutomatic,
     {2, 18, 10, 6},
     AccessOption::kProductsInAutomatic},
    {"Daily's\aLEN 8", kDailys, {13, 18, 10, 6}, AccessOption::kDailies},
    {"Production\\Planning",
     kProductionPlanning,
     {2, 25, 10, 6},
     AccessOption::kProductionPlanning},
    {"Card\\Series", kCardSeries, {13, 25, 10, 6}, AccessOption::kCardSeries},
}};

// These two share the bottom row, at 25, below the normal frame, which covers rows 3 to 24. Hiding
// them lets the window stay at its smaller size.
bool IsHiddenUnlessAllowed(Command code) {
  return code == kProductionPlanning || code == kCardSeries;
}

void Open(Command code) {
  switch (code) {
    case kEmployees: EmployeeFileScreen(); break;
    case kFamilies: FamilyFileScreen(); break;
    case kClients: ClientFileScreen(); break;
    case kProducts: ProductFileScreen(); break;
    case kExclusions: ExclusionsScreen(); break;
    case kStorage: CostCentresScreen(); break;
    case kTables: TablesMenu(); break;
    case kHappyHour: HappyHourScreen(); break;
    case kFastPages: FastPagesScreen(); break;
    case kProductsInAutomatic: ProductsInAutomaticScreen(); break;
    case kPromotions: PromotionsScreen(); break;
    case kDailys: DailysMenu(); break;
    case kProductionPlanning: ShowProductionSelectionMenu(); break;
    case kCardSeries: CardSeriesScreen(); break;
  }
}

}  // namespace

void FilesMenu(int employee_code) {
  Window window({6, 8, 51, 30}, "Files");
  window.Add<Texto>({25, 1}, "Records", TextoOptions{.font = FontSize::kNormal});
  window.Add<Relevo>({25, 3, 25, 15});
  window.Add<Texto>({25, 19}, "Tables\adata", TextoOptions{.font = FontSize::kNormal});
  window.Add<Relevo>({25, 21, 25, 8});
  window.Add<Texto>({1, 1}, "Configurations", TextoOptions{.font = FontSize::kNormal});
  Relevo& configurations = window.Add<Relevo>({1, 3, 23, 22});

  bool grows = false;
  for (const MenuButton& entry : kButtons) {
    Botao& button = window.Add<Botao>(entry.place, entry.caption, entry.code);
    const bool allowed = EmployeeMay(employee_code, entry.option);
    // Hidden buttons follow EmployeeMay even for employee 0, while the other buttons stay enabled
    // when there is no employee.
    if (IsHiddenUnlessAllowed(entry.code)) {
      button.SetVisible(allowed);
      grows = grows || allowed;
    } else if (employee_code != 0 && !allowed) {
      button.Disable();
    }
    // Without the export of the parameter table, this site may not change it.
    if (entry.code == kTables && !IsConfigOn("EXPRT6")) button.Disable();
  }
  // One growth serves both buttons, as they stand side by side: a frame 29 high reaches row 31 and
  // encloses buttons that fill rows 25 to 30.
  if (grows) {
    window.Resize(51, 33);
    configurations.SetGeometry({1, 3, 23, 29});
  }

  for (;;) {
    const CommandCode pressed = window.Run({.exitable = true});
    // The first test keeps a code returned along with an exit request from opening a screen. The
    // second passes on a request left by the opened screen, which would otherwise bring this menu
    // up again.
    if (ExitRequested()) return;
    if (pressed >= kEmployees && pressed <= kCardSeries) Open(static_cast<Command>(pressed));
    if (ExitRequested()) return;
  }
}

// A current employee below kNoEmployee is raised to it, so FilesMenu has one value to test for
// "none".
void FilesMode() { FilesMenu(std::max(CurrentEmployee(), kNoEmployee)); }
