#pragma once

// The running side of production planning on the server: the task "production planning", which
// optimises once a minute in two runs (theoretical, then real), the production orders and waste
// that each answer gives, and the events that the kitchen's screens record. Every group of
// changes of prodevents is one edit session, stored as one transaction.

#include <map>
#include <vector>

#include "cash/planning/planning_model.h"
#include "core/dates.h"

enum class PlanningState {
  kIdle = 0,
  kTheoreticalSent = 1,
  kTheoreticalRead = 2,
  kRealSent = 3,
};

// The business date of the planning, or the replayed day.
DayNumber PlanningDate();
PlanningState CurrentPlanningState();
bool IsPlanningSimulation();

bool ProductionPlanningTask();
void ProdPlanSetState(PlanningState state);
// An optimisation at once, after every recorded request.
void ProdPlanBuzz();
// A real optimisation at once, after a change in the Production Manager: here on the server, and
// asked of the server on any other terminal, where planning does not run.
void OptimiseRealRunNow();

void BuildProdOrdersFromOpt(int view);
void BuildDiscreteProdOrders(int product, OptimisationRun& run);
// Records the events, each with a new id but a recommendation, which replaces the product's; in the
// real view it prints the orders and the cancellations on the production-buffer table, once they
// are stored.
void AddPrintEvents(std::vector<ProductionEventRow>& events, int view);
// False, with the operator told, when it could not be stored.
[[nodiscard]] bool InsertWasteEvent(int product, int quantity, int view);
// Changes the quantity of a batch from the Production Manager: more is printed as an order, as
// many copies as asked, less as a cancellation, and 0 throws the batch away. What could not be
// stored is not printed, and leaves the batch as it was.
void UpdatePrintEvent(ProductionEventRow& event, int quantity);
// The predicted demand per hour of the current minute, one row a product.
void WriteDemandSnapshots(Seconds time);

// Per product, the real stock: orders less what composed products used, requests, waste and order
// cancellations, plus request cancellations; without `own_orders` the product's own orders are left
// out. Products whose sum is 0 are left out.
std::map<int, int> PlannedStock(bool own_orders);

// Writes the replayed day's result files and their summary lines.
void WriteSimulationResults();
