#include "core/translation.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "core/settings.h"
#include "core/sml.h"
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

// A Portuguese site prints in Portuguese whoever is at the screen, and the screen painted during
// a print stays in the screen's language; a site of a country without a language prints in the
// current one.
TEST_F(Translation, PaperIsPrintedInTheLanguageOfTheSitesCountry) {
  const std::string country = ProgramSettings.GetString("Country");
  ProgramSettings.SetString("Country", "PT");
  EXPECT_EQ(TranslateText("Address\astreet"), "Address");
  {
    const PaperLanguage paper;
    EXPECT_EQ(TranslateText("Address\astreet"), "Morada");
    EXPECT_EQ(PaperLanguageInForce(), "pt-PT");
    {
      const ScreenLanguage screen;
      EXPECT_EQ(TranslateText("Address\astreet"), "Address");
    }
    const PaperLanguage nested;
    EXPECT_EQ(TranslateText("Address\astreet"), "Morada");
  }
  EXPECT_EQ(TranslateText("Address\astreet"), "Address");
  EXPECT_EQ(CurrentLanguage(), "en-GB");

  ProgramSettings.SetString("Country", "FR");
  {
    const PaperLanguage paper;
    EXPECT_EQ(TranslateText("Address\astreet"), "Address");
  }
  ProgramSettings.SetString("Country", country);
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
  EXPECT_THAT(AvailableLanguages(),
              ElementsAre(FieldsAre("en-GB", "English"), FieldsAre("pt-PT", "Portugues")));
  // The program's misspelt texts stay its keys; the shipped dictionary gives them their English.
  EXPECT_EQ(TranslateText("Withdrawl\aLEN 20"), "Withdrawal");
  EXPECT_EQ(TranslateText("Opennings"), "Openings");
  // One action, one name on the payment, split payment and registers screens.
  EXPECT_EQ(TranslateText("Print\\N.Desc."), "Print\\No Details");
  EXPECT_EQ(TranslateText("No det."), "Print No Details");
  EXPECT_EQ(TranslateText("Cancelations %28s", "1.00"),
            "Cancellations                        1.00");
  // The words a restaurant uses, for the keys that the screens and reports give.
  EXPECT_EQ(TranslateText("Must clock-in to make requests."),
            "Clock in first: in Cashier, press Session under Openings.");
  EXPECT_EQ(TranslateText("Daily's\aLEN 8"), "Specials");
  EXPECT_EQ(TranslateText("\tProducts in Automatic"), "\tAutomatic products");
  EXPECT_EQ(TranslateText("%d persons", 1), "Persons: 1");
  EXPECT_EQ(TranslateText("COMPENSATE\aLEN 40"), "TRANSFERS");
  // A signed document is cancelled, never deleted; the request screen's lines are deleted.
  EXPECT_EQ(TranslateText("Delete\acashier"), "Cancel");
  EXPECT_EQ(TranslateText("Delete"), "Delete");
  // The title of the refusals that tell how the shop stands, such as a till already open.
  EXPECT_EQ(TranslateText("Database"), "Notice");
}

// A translation whose conversions differ from its text's is dropped as it loads, and the
// screen would show the misspelt key after all.
TEST_F(Translation, EveryEntryOfTheStarterDictionaryIsTaken) {
  SMLnode document;
  ASSERT_TRUE(document.LoadFile(SourceFolder() + "/assets/starter/config/gtrlsc00.dic"));
  RS_dictionary dictionary;
  dictionary.LoadFromNode(document);
  for (const SMLnode& entry : document) {
    const std::string context = entry.GetText("context");
    const std::string source = entry.GetText("native") + (context.empty() ? "" : "\a" + context);
    const SMLnode* translations = entry.Find("trans");
    ASSERT_NE(translations, nullptr) << source;
    for (const SMLnode& leaf : *translations) {
      EXPECT_EQ(dictionary.Find(source, leaf.name()), leaf.Text()) << source;
    }
  }
}

}  // namespace
