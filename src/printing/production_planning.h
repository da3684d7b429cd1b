#pragma once

// Production planning sees every request and cancellation of a table, and may take out the lines
// of the products it plans itself.

#include <optional>
#include <vector>

class ListaDetalhe;

// Stops planning at the day close.
void StopProductionPlanning();

void ProductionHandleClientRequest(ListaDetalhe& lines, int table_number, int operation);

// The table that holds the lines waiting for planned production: PPBUFT; 0 when there is none.
int GetProductionBufferTable();

// The planner's clock, in seconds of the day.
int PlanningNow();
// How long a planned product keeps after it is made, in seconds; none for a product that is not
// planned.
std::optional<int> PlannedProductExpiry(int product_code);

// The families and the products that the request screen shows on the production-buffer table.
std::vector<int> ProdPlanBufferFamilyList(int parent, int level);
std::vector<int> ProdPlanBufferProductList(int family);
