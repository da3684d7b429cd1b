/*
 * Drives the setup assistant's pages and the sample catalogues they load, against a temporary site
 * folder. The fixture copies the source tree's sample databases into the site and seeds one
 * family, 900, and one product, so a test can tell whether a load replaced the tables or left them
 * alone. The page tests run a page inside an Operator, press its buttons by caption, and then
 * check the page's return value, the tables or the settings file.
 */
#include "backoffice/site/setup_wizard_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "backoffice/site/sample_databases.h"
#include "core/ini.h"
#include "support/operator.h"
#include "support/paths.h"
#include "support/site_fixture.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

class SetupWizard : public SiteTest {
 protected:
  SetupWizard() {
    std::filesystem::copy(SourceFolder() + "/databases", site.path() / "databases",
                          std::filesystem::copy_options::recursive);
    EXPECT_TRUE(gtrlmfam.Insert({.code = 900, .name = "Ours", .short_name = "Ours"}));
    EXPECT_TRUE(gtrlmart.Insert({.code = 1, .family_code = 901, .short_name = "Ours"}));
  }
};

TEST_F(SetupWizard, EachSampleIsACatalogueOfItsOwnFamilies) {
  EXPECT_EQ(ListSampleDatabases(), (std::vector<std::string>{"cafe", "starter"}));
  for (const std::string& sample : ListSampleDatabases()) {
    ASSERT_TRUE(LoadSampleDatabase(sample)) << sample;
    EXPECT_GE(gtrlmart.size(), 20) << sample;
    EXPECT_FALSE(gtrlmfam.ExistsByKey(900)) << sample;
    std::set<int> request_codes;
    for (const ProductRow& product : gtrlmart) {
      EXPECT_TRUE(gtrlmfam.ExistsByKey(product.family_code)) << sample << " " << product.name;
      // A product may not sit on a family code that is a multiple of 100: 101 passes, 200 would
      // fail.
      EXPECT_NE(product.family_code % 100, 0) << sample << " " << product.name;
      // Add-ons may cost nothing; any other type needs a first price above zero.
      if (product.product_type != ProductType::kAddOn) {
        EXPECT_GT(product.price1, 0) << sample << " " << product.name;
      }
      // The insert reports false for a code already in the set, so the second of two products
      // sharing a request code fails here.
      EXPECT_TRUE(request_codes.insert(product.order_code).second) << sample << " " << product.name;
    }
  }
}

TEST_F(SetupWizard, ASampleWithoutItsFamiliesChangesNothingAndStaysOnThePage) {
  // The products file stays in place, so the load has to notice one missing file before it touches
  // the live tables.
  std::filesystem::remove(site.path() / "databases/cafe/gtrlmfam.000");
  Operator owner([] { EXPECT_EQ(SetupWizardDatabasePage(), 1); });
  owner.Choose("cafe").Press("Next");
  EXPECT_TRUE(owner.Shows("The sample cafe lacks its products or its families.")) << owner.Sees();
  owner.PressKey(key::kEnter);
  EXPECT_EQ(owner.Title(), "Select database");
  owner.Do([] {
    EXPECT_EQ(gtrlmart.size(), 1);
    EXPECT_TRUE(gtrlmfam.ExistsByKey(900));
  });
  owner.Press("Previous");
  ASSERT_TRUE(owner.Finished());
}

TEST_F(SetupWizard, PreviousFromTheSamplesAsksAgainAndCancelThereEndsIt) {
  Operator owner([] { RunSetupWizard(); });
  EXPECT_TRUE(owner.Shows("Start assistant"));
  owner.Press("OK");
  EXPECT_EQ(owner.Title(), "Select database");
  owner.Press("Previous");
  EXPECT_TRUE(owner.Shows("Start assistant"));
  owner.Press("Cancel");
  ASSERT_TRUE(owner.Finished());
  EXPECT_EQ(gtrlmart.size(), 1);
}

TEST_F(SetupWizard, TheLastPageWritesWhetherTheAssistantShowsAgain) {
  site.Write("gastrel.ini", "; The site's settings.\r\nCountry=PT\r\nRunWizard=1\r\n");
  // The second round starts from the file the first one left, with RunWizard at 0. The 1 expected
  // after the unticked round must therefore have been written by Finish, not left over from the
  // text above.
  for (const bool ticked : {true, false}) {
    Operator owner([] { EXPECT_EQ(SetupWizardTerminalPage(), 0); });
    if (ticked) owner.Press("Do not show assistant at startup.");
    owner.Press("Finish");
    ASSERT_TRUE(owner.Finished());
    Ini settings;
    settings.Load("gastrel.ini");
    EXPECT_EQ(settings.GetInt("RunWizard"), ticked ? 0 : 1);
    EXPECT_EQ(settings.GetString("Country"), "PT");
  }
  EXPECT_TRUE(site.Read("gastrel.ini").starts_with("; The site's settings."));
}

}  // namespace
