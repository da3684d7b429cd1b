// Without production planning there is nothing to configure.

#include "printing/production_manager_screen.h"
#include "printing/production_selection_menu.h"
#include "screen/message_dialog.h"

void ShowProductionSelectionMenu() { ShowWarningDialog("Not available"); }
void ProductionManagerScreen() { ShowWarningDialog("Not available"); }

// Without production planning no product is planned: requests go to production whole, and
// nothing expires.

#include "printing/production_planning.h"

void ProductionHandleClientRequest(ListaDetalhe&, int, int) {}
int PlanningNow() { return 0; }
std::optional<int> PlannedProductExpiry(int) { return std::nullopt; }
std::vector<int> ProdPlanBufferFamilyList(int, int) { return {}; }
std::vector<int> ProdPlanBufferProductList(int) { return {}; }

// Planning does not run, so there is nothing to stop.
void StopProductionPlanning() {}

#include "shop/day_close_participants.h"

namespace {
const DayCloseParticipant kStopPlanning{DayCloseStage::kTerminalsTold, "Production planning",
                                        [](const DayClose&) {
                                          StopProductionPlanning();
                                          return true;
                                        }};
}  // namespace
