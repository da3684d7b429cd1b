/*
 * Keeps a window of four buttons open and calls the matching screen for each press, coming back to
 * the menu until the operator leaves it. The two configuration buttons work only with the
 * production planning access option.
 */
#include "cash/planning/planning_screens.h"
#include "printing/production_selection_menu.h"
#include "screen/widgets.h"
#include "shop/access_rights.h"
#include "shop/employee_identification.h"

void ShowProductionSelectionMenu() {
  enum Command : CommandCode { kProducts = 1, kSettings = 3, kReports = 4, kTune = 5 };
  Window window({18, 18, 27, 19}, "Production Selection");
  const TextoOptions heading{.font = FontSize::kNormal};
  window.Add<Texto>({1, 1}, "Daily", heading);
  window.Add<Relevo>({1, 3, 12, 15});
  window.Add<Botao>(CellRect{2, 4, 10, 6}, "Tune", kTune);
  window.Add<Botao>(CellRect{2, 11, 10, 6}, "Reports", kReports);
  window.Add<Texto>({14, 1}, "Configuration", heading);
  window.Add<Relevo>({14, 3, 12, 15});
  Botao& products = window.Add<Botao>(CellRect{15, 4, 10, 6}, "Products", kProducts);
  Botao& settings = window.Add<Botao>(CellRect{15, 11, 10, 6}, "Global\\Parameters", kSettings);
  // Read once, before the loop, so both buttons keep the rights of the employee who was current
  // when the window opened.
  const bool configures =
      IsOptionAllowedForEmployee(CurrentEmployee(), AccessOption::kProductionPlanningConfiguration);
  products.SetEnabled(configures);
  settings.SetEnabled(configures);

  for (;;) {
    const CommandCode pressed = window.Run({.exitable = true});
    switch (pressed) {
      case kTune: ShowPredictionGraph(); break;
      case kReports: ShowProductionReporting(); break;
      case kProducts: ShowPlannedProductEditor(); break;
      case kSettings: ShowPlanningSettings(); break;
      default: break;
    }
    // Tested after the called screen has returned, so an exit request still pending from it closes
    // this menu too.
    if (ExitRequested()) {
      ClearEscape();
      return;
    }
  }
}
