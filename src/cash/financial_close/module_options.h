#pragma once

// The switches of the financial-close module, as its settings give them. The four steps of the
// close were once one key, ONLY_DEPOSITS, which still counts where the step's own key is absent.

#include <array>
#include <string>
#include <string_view>

bool IsModuleOptionOn(std::string_view key);
bool KeepsEnvelopes();

// The steps of the financial close: the two ends, 0 and 5, and the four screens between them.
enum FinancialCloseStep : int {
  kFirstEnd = 0,
  kExternalMovementsStep = 1,
  kIncomeAdjustStep = 2,
  kExpensesStep = 3,
  kDepositsStep = 4,
  kLastEnd = 5,
};
using StepSwitches = std::array<bool, 6>;

StepSwitches LoadStepOptions();
// The next step that is on, from `step` in `direction` (+1 or -1; 0 stays). Past the first step
// that is on it gives 0, past the last 5.
int NextFinancialCloseStep(const StepSwitches& switches, int step, int direction);

// The folder of the export tables, as the site names it.
std::string ExportFolder();
