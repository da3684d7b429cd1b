#pragma once

// The hooks by which built-in modules join the cash operations.

#include <string>

// The caption of the active modules' cashier-menu button; empty when none gives one.
std::string ExternalModulesGetCashierText();
void ExternalModulesCashierMenu();
void ExternalModulesShiftClose(int shift);
