#include "app/startup_steps.h"
#include "backoffice/site/setup_wizard_screen.h"
#include "core/settings.h"

// A new site's settings file may ask for the assistant; its last page says whether it shows
// again.
void RunSetupWizardIfRequested() {
  if (ProgramSettings.GetInt("RunWizard") != 0) RunSetupWizard();
}
