#pragma once

// The Production Manager screen of production planning.
void ProductionManagerScreen();
