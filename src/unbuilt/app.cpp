// Each answers as a terminal without that service: there is nothing to start or stop.

#include "app/main_mode_loop.h"
#include "app/startup_steps.h"
#include "core/log.h"
#include "core/scheduler.h"

// Without the login screen, a terminal only serves: its tasks run until the program is ended.
void MainModeLoop() {
  LogMessage(LogClass::kFlow, 1, "No login screen: the terminal runs its tasks only");
  for (;;) RunScheduler({}, "Main mode loop");
}

void StartCounters() {}
void InitPrinters() {}
void InitCardReaders() {}
void CreateTables() {}
void CheckKeyboardConfig() {}
void ParseHelpFile() {}
void InitDevices() {}
void CheckAutomaticStartup() {}
void CreateSensorsInfrastructure() {}
void InitSimulation() {}
void InitExternalModules() {}
void InitExternalNetworks() {}
void LoadProductImages() {}
void ChooseMainLanguageIfUnset() {}
void StartHttpServer() {}
void CheckNetworkTerminals() {}
void RunSetupWizardIfRequested() {}
void RequestAutomaticDailyProducts() {}
void GenerateExplodedProductParts() {}
void InitProductionPlanning() {}
void InitOfflineLoyalty() {}
void StartAutomaticDayClose() {}
void ApplyCountryDocumentRules() {}
void WaitForNetworkQueue() {}

// Without a screen there is nothing to measure, and the program ends.
void RunBenchmarkWindow() {
  LogMessage(LogClass::kFlow, 1, "No benchmark window: there is no screen to measure");
}

void StopServers() {}
void StopRadio() {}
void StopDevices() {}
void StopNetwork() {}
