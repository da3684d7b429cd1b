/*
 * Keeps the list of external modules and calls their hooks at the points where the program offers
 * them. Built-in modules first leave a registration function in a registry; RegisterBuiltInModules
 * runs those functions, which may then add modules to the list. The program-wide hooks go through
 * ForEachActive, which skips modules whose key is 0, in registration order. The day close reaches
 * the modules through a participant registered here.
 */
#include "shop/external_modules.h"

#include <vector>

#include "core/format.h"
#include "core/registry.h"
#include "shop/day_close_participants.h"
#include "tabledb/config_keys.h"

namespace {

std::vector<ExternalModule>& Modules() {
  // Allocated once and never freed, so the list is still there while other static objects are
  // destroyed at exit.
  static auto& modules = *new std::vector<ExternalModule>;
  return modules;
}

Registry<std::string, std::function<void()>>& BuiltInModules() {
  static Registry<std::string, std::function<void()>> built_in;
  return built_in;
}

// Calls `run` with each active module that has the hook, and its activation.
template <typename Run>
void ForEachActive(Run run) {
  // Copied, as a hook may wait and a module may register meanwhile.
  const std::vector<ExternalModule> modules = Modules();
  for (const ExternalModule& module : modules) {
    // Read again on each run instead of being kept with the module.
    const int activation = ExternalModuleActivation(module.id);
    if (activation != 0) run(module, activation);
  }
}

}  // namespace

// Ids are not checked for duplicates: two modules with one id share a key, so they are active
// together.
void RegisterExternalModule(ExternalModule module) { Modules().push_back(std::move(module)); }

// This is the live list, not a copy: registering a module while a caller loops over it can
// invalidate the loop.
const std::vector<ExternalModule>& ExternalModules() { return Modules(); }

std::string ExternalModuleKey(int id) { return Format("EM%04d", id); }

int ExternalModuleActivation(int id) { return GetConfigInt(ExternalModuleKey(id), 0); }

void ExternalModulesOnStart() {
  ForEachActive([](const ExternalModule& module, int activation) {
    if (module.on_start) module.on_start(activation);
  });
}

std::string ExternalModulesGetCashierText() {
  std::optional<std::string> caption;
  ForEachActive([&](const ExternalModule& module, int activation) {
    // The first module to return a caption wins and later hooks are not called. An empty optional
    // passes the turn on, but an empty string counts as a caption and ends the search.
    if (!caption && module.cashier_text) caption = module.cashier_text(activation);
  });
  return caption.value_or(std::string());
}

void ExternalModulesOnCashierMenu() {
  ForEachActive([](const ExternalModule& module, int activation) {
    if (module.cashier_menu) module.cashier_menu(activation);
  });
}

void ExternalModulesOnSessionText(std::string_view shift_text) {
  ForEachActive([&](const ExternalModule& module, int) {
    if (module.session_text) module.session_text(shift_text);
  });
}

void ExternalModulesOnExport() {
  ForEachActive([](const ExternalModule& module, int activation) {
    if (module.on_export) module.on_export(activation);
  });
}

void ExternalModulesOnDayClose(int close_mode) {
  ForEachActive([&](const ExternalModule& module, int) {
    if (module.day_close) module.day_close(close_mode);
  });
}

namespace {
const DayCloseParticipant kModules{DayCloseStage::kSalesStored, "External modules",
                                   [](const DayClose& close) {
                                     // The enum's values 0, 1 and 2 are the codes that the hooks
                                     // expect, so they must not be renumbered.
                                     ExternalModulesOnDayClose(static_cast<int>(close.mode));
                                     // The hooks return nothing, so a module cannot stop the
                                     // close.
                                     return true;
                                   }};
}  // namespace

void ExternalModuleConfigure(int id) {
  // Copied for the same reason as in ForEachActive: a configure hook may register a module, which
  // can move the list's storage.
  const std::vector<ExternalModule> modules = Modules();
  for (const ExternalModule& module : modules) {
    if (module.id == id && module.configure) module.configure(module);
  }
}

// Only stores the function, so no module is registered during static initialisation.
BuiltInModule::BuiltInModule(std::string_view name, std::function<void()> register_module) {
  BuiltInModules().Add(std::string(name), std::move(register_module), "Built-in module", name);
}

// Meant to be called once: a second call would run each function again, and the list would take
// the same modules twice.
void RegisterBuiltInModules() {
  for (const auto& [name, register_module] : BuiltInModules().entries()) register_module();
}
