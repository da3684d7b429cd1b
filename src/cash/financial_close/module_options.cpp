#include "cash/financial_close/module_options.h"

#include "cash/financial_close/morvena_module.h"

namespace {

constexpr std::string_view kStepKeys[] = {"OP1_EXTERNAL_MOVEMENTS", "OP2_INCOME_ADJUST",
                                          "OP3_EXPENSES", "OP4_DEPOSITS"};

}  // namespace

bool IsModuleOptionOn(std::string_view key) {
  if (MorvenaSettings.Exists(key)) return MorvenaSettings.GetInt(key) != 0;
  if (key == "PRINT") return true;
  if (!MorvenaSettings.Exists("ONLY_DEPOSITS")) return false;
  const int older = MorvenaSettings.GetInt("ONLY_DEPOSITS");
  if (older == 0) return true;
  return (older == 1 || older == 2) && key == "OP4_DEPOSITS";
}

bool KeepsEnvelopes() { return MorvenaSettings.GetInt("NO_ENVELOPE") == 0; }

StepSwitches LoadStepOptions() {
  StepSwitches switches{};
  switches[kFirstEnd] = true;
  switches[kLastEnd] = true;
  for (int step = kExternalMovementsStep; step <= kDepositsStep; ++step) {
    switches[step] = IsModuleOptionOn(kStepKeys[step - 1]);
  }
  return switches;
}

int NextFinancialCloseStep(const StepSwitches& switches, int step, int direction) {
  if (direction == 0 || step == kLastEnd) return step;
  do {
    step += direction > 0 ? 1 : -1;
  } while (step > kFirstEnd && step < kLastEnd && !switches[step]);
  return step <= kFirstEnd ? kFirstEnd : step >= kLastEnd ? kLastEnd : step;
}

std::string ExportFolder() {
  const std::string folder = MorvenaSettings.GetString("EXPORT_DIR");
  return folder.empty() ? "files\\export" : folder;
}
