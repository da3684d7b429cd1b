#pragma once

// The back office's screens of production planning, opened from "Production Selection".

#include <string_view>

class TextBox;

// "Production": costs, the buffer table, the planning's employee and the optimiser's address.
void ShowPlanningSettings();
// "Production Planning": which products are planned, with their shelf life, waste cost, maximum
// stock, production time, composition and batch sizes.
void ShowPlannedProductEditor();
// "Product prediction graph": a product's expected demand, the prediction settings and the
// switch of the planning.
void ShowPredictionGraph();
// "Production Reporting": a business day's planning events as curves and totals.
void ShowProductionReporting();

// Shows the configuration key's text in the field, or the fallback when the key has no row.
void ShowConfigText(TextBox& field, std::string_view key, std::string_view fallback);

// The editor's dialogs; each gives the chosen code, or -1.
int PickNewPlannedProduct(std::string_view title);
// Over the planned products that are not deleted; the quantity through `quantity`.
int PickProductAssociation(int& quantity);
// The batch size; its cost in percent through `cost`.
int AskNewBatchGroup(int& cost);
