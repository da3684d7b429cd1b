#pragma once

// The key to a map of tables: a small tile of each look that a table takes, with its name.

#include "screen/geometry.h"

class Window;

// Lays the tiles one under the other in `area`, a row of cells apart; they press nothing.
void AddTableLegend(Window& window, CellRect area);
