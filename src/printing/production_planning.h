#pragma once

// Production planning sees every request and cancellation of a table, and takes out the lines of
// the products it plans itself: those reach the server as demand, and the kitchen is told what to
// make through the production-buffer table.

#include <optional>
#include <vector>

#include "core/dates.h"

class ListaDetalhe;

// Started on the server only; the day close and the shutdown stop it.
void StartProductionPlanning();
void StopProductionPlanning();

// PPWORK is 1: the planning optimises and requests of planned products are diverted.
bool IsProductionPlanningActive();

// Takes the lines of planned products out of `lines` and reports them, with those of composed
// products that planning knows, to the server. `operation` is 1 for a request, 2 or 3 for the two
// kinds of cancellation. Nothing while planning is off.
void ProductionHandleClientRequest(ListaDetalhe& lines, int table_number, int operation);

// The table that holds the stock of planned products: PPBUFT; 0 when there is none.
int GetProductionBufferTable();

// The planner's clock, local seconds since 1970: the simulated one while a day is replayed.
Seconds PlanningNow();
// How long a planned product keeps after it is made, in seconds; none for a product that is not
// planned.
std::optional<int> PlannedProductExpiry(int product_code);

// The families and the products that the request screen shows on the production-buffer table of
// that area: the groups, or with `subfamilies` the sub-families of the group, that hold planned
// products, and the planned products of a family; each without those excluded for the area or
// this terminal.
std::vector<int> ProdPlanBufferFamilyList(int area, int group, bool subfamilies);
std::vector<int> ProdPlanBufferProductList(int area, int family);
