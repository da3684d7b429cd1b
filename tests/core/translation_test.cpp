#include "core/translation.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "support/paths.h"
#include "support/temporary_site.h"

namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;

class Translation : public testing::Test {
 protected:
  Translation() {
    site.Write("config/gtrlsc00.dic", R"(<d>
      <e><native>[language name]</native><trans><pt-PT>Portugues</pt-PT></trans></e>
      <e><native>[note]</native><trans><en-GB>VAT %d</en-GB></trans></e>
      <e><native>Table %d</native><trans><pt-PT>Mesa %3d</pt-PT><es-ES>Mesa %s</es-ES></trans></e>
      <e><native>10% off</native><trans><pt-PT>10% de desconto</pt-PT></trans></e>
      <e><native>Address</native><context>street</context><trans><pt-PT>Morada</pt-PT></trans></e>
      </d>)");
    LoadProgramDictionary();
  }

  TemporarySite site;
};

TEST_F(Translation, FollowsTheLanguageAndTheHint) {
  EXPECT_EQ(TranslateText("Address\astreet"), "Address");
  ASSERT_TRUE(SetCurrentLanguage("pt-pt"));
  EXPECT_EQ(TranslateText("Address\astreet"), "Morada");
  EXPECT_EQ(TranslateText("Address\anetwork"), "Address");
  EXPECT_EQ(TranslateText("Table %d", 5), "Mesa   5");
  EXPECT_EQ(TranslateText("10% off"), "10% de desconto");
  EXPECT_EQ(TranslateText("[note]"), "VAT %d");

  ASSERT_TRUE(SetCurrentLanguage("es-ES"));
  EXPECT_EQ(TranslateText("Table %d", 5), "Table 5") << "its conversions differ";
}

TEST_F(Translation, TellsOpenWindowsOnlyOfALiveChange) {
  std::vector<std::string> told;
  SetLanguageChangeHook([&] { told.push_back(CurrentLanguage()); });
  SetCurrentLanguage("es-ES");
  SetCurrentLanguage("pt-PT", true);
  SetCurrentLanguage("pt-PT", true);
  EXPECT_FALSE(SetCurrentLanguage("xx-XX", true));
  EXPECT_THAT(told, ElementsAre("pt-PT"));
  EXPECT_THAT(AvailableLanguages(),
              ElementsAre(FieldsAre("en-GB", "en-GB"), FieldsAre("es-ES", "es-ES"),
                          FieldsAre("pt-PT", "Portugues")));
}

TEST_F(Translation, TheStarterDictionaryLoads) {
  std::filesystem::copy_file(SourceFolder() + "/assets/starter/config/gtrlsc00.dic",
                             "config/gtrlsc00.dic",
                             std::filesystem::copy_options::overwrite_existing);
  LoadProgramDictionary();
  EXPECT_THAT(TranslateText("[maintenance doc client]"), HasSubstr("CLIENT'S COPY"));
  EXPECT_THAT(AvailableLanguages(), ElementsAre(FieldsAre("en-GB", "English")));
}

}  // namespace
