// The built-in external modules: registered, then started once, at "init external modules".

#include "app/startup_steps.h"
#include "shop/external_modules.h"

void InitExternalModules() {
  RegisterBuiltInModules();
  ExternalModulesOnStart();
}
