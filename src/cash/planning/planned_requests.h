#pragma once

// Requests of planned products reach the server as demand in PROD_PLAN_DATA: a type, then a tree
// `data` {`table_code`, `op_type`, `details`: the grouped lines as a table document}. The server
// records them as events, prints the buffer's tickets, and keeps the production-buffer table's
// lines equal to the stock of planned products.

#include "core/bytes.h"
#include "network/dispatch.h"
#include "tabledb/tabela.h"

// The message, for the server; without details it only asks for an optimisation.
Bytes PlanDataMessage(int table_number, int operation, const tabela* details);
void ProcessProdPlanData(const NetMessage& message);
// Rewrites the buffer table from the stock; on the server, after every change of prodevents.
void UpdateProdPlanBufferTable();
// Registers it with prodevents on the server.
void WatchPlanningEvents();
// Asks the server for an optimisation at once: a message without details.
void RequestPlanningOptimisation();
