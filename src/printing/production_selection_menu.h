#pragma once

// The production-planning menu.
void ShowProductionSelectionMenu();
