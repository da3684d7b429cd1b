#pragma once

// The Production Manager: the kitchen's screen of the planned products, their recommended orders
// and their batches in stock.
void ShowProductionManager();
