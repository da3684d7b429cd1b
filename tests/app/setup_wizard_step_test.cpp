// The start-up assistant as the program's start runs it on a new site.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/startup_steps.h"
#include "core/format.h"
#include "core/ini.h"
#include "core/settings.h"
#include "support/operator.h"
#include "support/paths.h"
#include "support/temporary_site.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

class SetupWizardStep : public testing::Test {
 protected:
  SetupWizardStep() {
    std::filesystem::copy(SourceFolder() + "/databases", site.path() / "databases",
                          std::filesystem::copy_options::recursive);
    // As a new site starts: the master files may be changed here.
    for (int flag = 1; flag <= 6; ++flag) SetConfigInt(Format("EXPRT%d", flag), 1);
  }
  void Settings(std::string_view text) {
    site.Write("gastrel.ini", std::string(text));
    LoadProgramSettings();
  }

  TemporarySite site;
};

TEST_F(SetupWizardStep, NothingShowsWithoutRunWizard) {
  for (const std::string_view settings : {"Country=PT\r\n", "RunWizard=0\r\n"}) {
    Settings(settings);
    Operator nobody([] { RunSetupWizardIfRequested(); });
    EXPECT_TRUE(nobody.Finished()) << settings;
  }
}

TEST_F(SetupWizardStep, GoingThroughEveryPageLeavesTheSampleAndTurnsItselfOff) {
  Settings("Country=PT\r\nRunWizard=1\r\n");
  Operator owner([] { RunSetupWizardIfRequested(); });
  owner.Press("OK");
  owner.Choose("cafe").Press("Next");
  EXPECT_EQ(owner.Title(), "Employee File");
  owner.Press("OK");
  EXPECT_EQ(owner.Title(), "Family File");
  owner.Press("OK");
  EXPECT_EQ(owner.Title(), "Product File");
  owner.Press("OK");
  EXPECT_EQ(owner.Title(), "Assistant - terminal");
  owner.Press("Do not show assistant at startup.").Press("Finish");
  ASSERT_TRUE(owner.Finished());

  const Table<ProductRow> cafe = Table<ProductRow>::OpenByName("databases.cafe.gtrlmart");
  ASSERT_FALSE(cafe.empty());
  EXPECT_EQ(gtrlmart.Rows(), cafe.Rows());
  ASSERT_TRUE(gtrlmart.Open());
  EXPECT_EQ(gtrlmart.Rows(), cafe.Rows()) << "stored, not only in memory";
  Ini settings;
  settings.Load("gastrel.ini");
  EXPECT_EQ(settings.GetInt("RunWizard"), 0);
  EXPECT_EQ(ProgramSettings.GetInt("RunWizard"), 1) << "the running program keeps its settings";
}

}  // namespace
