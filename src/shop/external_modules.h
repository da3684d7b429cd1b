#pragma once

// External modules: blocks of optional functions compiled into the program that hook into the
// start-up, the cashier operations menu, the cashier close, the day-close export and the day
// close. A module is active while its global key "EM%04d" (its id) holds a value other than 0,
// and the hooks that take it are given that value. Modules register once at start-up and stay;
// the rooms that run the hooks and those that hold a module all stand on this one.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ExternalModule {
  int id = 0;
  std::string name;  // Up to 63 characters, shown in the dialog.
  std::function<void(const ExternalModule&)> configure;
  std::function<void(std::string_view shift_text)> session_text;
  std::function<void(int activation)> on_export;
  std::function<void(int activation)> on_start;
  std::function<void(int activation)> cashier_menu;
  std::function<std::optional<std::string>(int activation)> cashier_text;
  std::function<void(int close_mode)> day_close;
};

void RegisterExternalModule(ExternalModule module);

// A module compiled in, in its own file, with the function that registers it at start (or does
// not, as its settings say):
//
//   const BuiltInModule kBuiltIn{"Morvena", RegisterMorvenaModule};
class BuiltInModule {
 public:
  BuiltInModule(std::string_view name, std::function<void()> register_module);
};
// Runs the registration of each module compiled in, in the order of their names.
void RegisterBuiltInModules();
// The registered modules, in registration order.
const std::vector<ExternalModule>& ExternalModules();
// The module's key "EM0100".
std::string ExternalModuleKey(int id);
// The value of that key; the module is active when it is not 0.
int ExternalModuleActivation(int id);

void ExternalModulesOnStart();
// The caption of the cashier menu's module button; empty when no active module gives one.
std::string ExternalModulesGetCashierText();
void ExternalModulesOnCashierMenu();
// After a cashier close, when no other cashier of that shift is still open.
void ExternalModulesOnSessionText(std::string_view shift_text);
void ExternalModulesOnExport();
// 0 manual, 1 automatic, 2 or more forced.
void ExternalModulesOnDayClose(int close_mode);
// Runs the configure hook of the modules with that id, active or not.
void ExternalModuleConfigure(int id);
