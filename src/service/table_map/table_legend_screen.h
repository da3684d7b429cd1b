#pragma once

// The key to a map of tables: a small tile of each look that a table takes, with its name.

#include "screen/geometry.h"

class Window;

// Lays the tiles along the longer side of `area`, a cell apart; they press nothing.
void AddTableLegend(Window& window, CellRect area);
