// The system menu and the ways into maintenance.

#include "backoffice/system/about_screen.h"
#include "backoffice/system/antenna_configuration_dialog.h"
#include "backoffice/system/block_terminal_screen.h"
#include "backoffice/system/keys_screen.h"
#include "backoffice/system/maintenance_access_dialog.h"
#include "backoffice/system/system_menu.h"
#include "backoffice/system/system_screen.h"
#include "backoffice/system/terminal_hardware_screen.h"
#include "backoffice/system/terminal_properties_screen.h"
#include "backoffice/system/touch_calibration_screen.h"
#include "tabledb/dictionary/site.h"
#include "core/company.h"
#include "screenshot.h"
#include "tabledb/config_keys.h"

namespace {

const Screenshot kSystemMenu("system-menu", [] { SystemMenu(); });
const Screenshot kMaintenanceKeypad("maintenance-keypad", [] {
  // The row must be in place before the dialog opens. The picture is taken at the dialog's first
  // wait for input, so nothing set after the call would show in it.
  gtrlsc01.InsertOrUpdate({kWholeSite, "PASSBM", "ABC", 0});
  (void)MaintenancePasswordDialog();
});
// The cast to void drops the answer: the picture is taken while the dialog is still waiting for
// one.
const Screenshot kTechnicianChallenge("technician-challenge",
                                      [] { (void)TechnicianChallengeDialog(); });
const Screenshot kBlockedTerminal("blocked-terminal", [] { RunBlockedTerminal(); });
const Screenshot kAbout("about", [] {
  // Company is shared by the whole program. Changing it here cannot reach another picture, because
  // each is drawn in its own process.
  Company.name = "Tasca Exemplo";
  Company.legal_name = "Exemplo Restauracao, Lda.";
  ShowAboutWindow();
});

const Screenshot kCalibration("touch-calibration", [] { TouchCalibrationScreen(); });

const Screenshot kMaintenanceMenu("maintenance-menu", [] { MaintenanceMenu(); });
const Screenshot kTerminalProperties("terminal-properties", [] {
  gtrltpos.Insert({.mpos_codg = 1, .mpos_nome = "Counter"});
  gtrltpos.Insert({.mpos_codg = 2, .mpos_nome = "Terrace"});
  TerminalPropertiesScreen();
});
const Screenshot kTerminalHardware("terminal-hardware", [] {
  // This inserts code 1 again, which does not clash with the row of the terminal properties above,
  // since only one of these lambdas runs in a process.
  gtrltpos.Insert({.mpos_codg = 1, .mpos_nome = "Counter", .mpos_talt = 2, .mpos_ttec = 1});
  TerminalHardwareScreen();
});
const Screenshot kCardDrivers("card-drivers", [] { DriversScreen(1); });
const Screenshot kTextures("textures", [] {
  // The row is stored under 1, the same number that TexturesScreen receives below, while the
  // keypad's row above goes under kWholeSite. The value 30 is passed as text.
  gtrlsc01.InsertOrUpdate({1, "CORBOT", "30", 0});
  TexturesScreen(1);
});
const Screenshot kInputFilters("input-filters", [] { InputFiltersScreen(1); });
const Screenshot kKeys("keys", [] {
  // Rows inserted for the pictures above do not exist in this process, so the terminal is added
  // again.
  gtrltpos.Insert({.mpos_codg = 1, .mpos_nome = "Counter"});
  KeysScreen();
});
const Screenshot kAntennaConfiguration("antenna-configuration", [] { AntennaConfigurationDialog(); });
const Screenshot kSetClock("set-clock", [] { SetClockScreen(); });
const Screenshot kErrorMessages("error-messages", [] { ErrorMessagesScreen(); });
const Screenshot kPrintingTest("printing-test", [] { PrintingTestScreen(); });

}  // namespace
