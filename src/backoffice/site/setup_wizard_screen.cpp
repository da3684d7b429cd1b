#include "backoffice/site/setup_wizard_screen.h"

#include <array>
#include <string>
#include <vector>

#include "backoffice/catalogue/family_file_screen.h"
#include "backoffice/catalogue/product_file_screen.h"
#include "backoffice/editing/record_editor_screen.h"
#include "backoffice/people/employee_file_screen.h"
#include "backoffice/site/sample_databases.h"
#include "core/ini.h"
#include "core/settings.h"
#include "screen/message_dialog.h"
#include "screen/widgets.h"

namespace {

enum Command : CommandCode {
  kForward = 1,
  kBack = 2,
  kHelp = 3,
  kChoice = 15,
};

enum PageResult : int { kGoForward = 0, kGoBack = 1 };

constexpr HelpTopicNumber kDatabaseHelp = 6000;
constexpr ButtonFace kForwardFace = ButtonFace{Icon::kRight};
constexpr ButtonFace kBackFace = ButtonFace{Icon::kLeft};
constexpr ButtonFace kCancelFace = ButtonFace{Icon::kCancel};
constexpr ButtonFace kFinishFace = ButtonFace{Icon::kOk};

// The sample chosen the last time, for as long as the program runs.
int chosen_sample = 0;

}  // namespace

int SetupWizardStartPage() {
  return AskConfirmation("Start assistant", "OK", "Cancel", kForwardFace, kCancelFace) ? kGoForward
                                                                                       : kGoBack;
}

int SetupWizardDatabasePage() {
  Window window({8, 8, 45, 31}, "Select database");
  Lista& samples = window.Add<Lista>({1, 1, 32, 29}, "Select database", kChoice);
  window.Add<Botao>({34, 1, 10, 6}, "Next", kForward, kForwardFace, key::kEnter);
  window.Add<Botao>({34, 8, 10, 6}, "Previous", kBack, kBackFace, key::kEscape);
  window.Add<HelpButton>({34, 15}, kHelp);
  const std::vector<std::string> names = ListSampleDatabases();
  for (std::size_t n = 0; n < names.size(); ++n) {
    samples.AddItem(names[n], static_cast<CommandCode>(n));
  }
  if (!samples.SelectCode(chosen_sample)) samples.SelectIndex(0);

  for (;;) {
    switch (window.Run()) {
      case kHelp: ShowHelp(kDatabaseHelp); break;
      case kBack: return kGoBack;
      case kForward:
        if (samples.empty()) return kGoForward;
        chosen_sample = static_cast<int>(samples.SelectedCode());
        // A sample that cannot be loaded has said why; the operator may choose another.
        if (LoadSampleDatabase(names[chosen_sample])) return kGoForward;
        break;
      default: break;
    }
  }
}

int SetupWizardEmployeesPage() { return EmployeeFileScreen(true); }
int SetupWizardFamiliesPage() { return FamilyFileScreen(true); }
int SetupWizardProductsPage() { return ProductFileScreen(true); }

int SetupWizardTerminalPage() {
  Window window({7, 8, 36, 14}, "Assistant - terminal");
  CheckBox& hide = window.Add<CheckBox>(CellSpan{1, 2, 34}, "Do not show assistant at startup.");
  window.Add<Botao>({1, 7, 10, 6}, "Previous", kBack, kBackFace, key::kEscape);
  window.Add<Botao>({12, 7, 10, 6}, "Finish", kForward, kFinishFace, key::kEnter);
  for (;;) {
    switch (window.Run()) {
      case kBack: return kGoBack;
      case kForward: {
        // The file as it stands, not the running settings, which keep their value until the
        // next start.
        Ini settings;
        settings.Load(kSettingsFile);
        settings.SetInt("RunWizard", hide.checked() ? 0 : 1);
        if (settings.Save(kSettingsFile)) return kGoForward;
        ShowErrorDialog(ErrorType::kFile, "The settings file could not be written.");
        break;
      }
      default: break;
    }
  }
}

void RunSetupWizard() {
  using Page = int (*)();
  constexpr std::array<Page, 6> kPages = {SetupWizardStartPage,     SetupWizardDatabasePage,
                                          SetupWizardEmployeesPage, SetupWizardFamiliesPage,
                                          SetupWizardProductsPage,  SetupWizardTerminalPage};
  int position = 0;
  while (position >= 0 && position < static_cast<int>(kPages.size())) {
    position += kPages[position]() == kGoForward ? 1 : -1;
  }
}
