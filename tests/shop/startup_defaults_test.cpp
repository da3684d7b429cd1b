/*
 * Checks how configuration keys become the program's running defaults: languages, money, screen
 * savers and card formats. `LoadStartupDefaults` reads the table on request, while after
 * `WatchStartupDefaults` a stored change takes effect by itself, also when it comes from another
 * terminal. The defaults, the money settings, the language and the replication hooks are shared by
 * the whole process, so the tests set a known state before they look for a change.
 */
#include "shop/startup_defaults.h"

#include <gtest/gtest.h>

#include "core/money.h"
#include "core/settings.h"
#include "core/translation.h"
#include "screen/card_wedge.h"
#include "screen/widgets.h"
#include "support/operator.h"
#include "support/temporary_site.h"
#include "tabledb/config_keys.h"
#include "tabledb/edit_session.h"
#include "tabledb/replication.h"

namespace {

class StartupDefaultsTest : public testing::Test {
 protected:
  // Keys of a terminal are stored under its number; the tests use 3 for the other terminal.
  StartupDefaultsTest() { POSTO = 2; }

  TemporarySite site;
};

TEST_F(StartupDefaultsTest, AnEmptyTableGivesTheDefaults) {
  // Two formats are enabled beforehand, so the empty list below proves that loading clears them.
  SetEnabledCardFormats({0, 1});
  LoadStartupDefaults();
  EXPECT_TRUE(StartupDefaults.suggestions);
  EXPECT_FALSE(StartupDefaults.maintenance_open);
  EXPECT_FALSE(StartupDefaults.focus_animation);
  EXPECT_TRUE(StartupDefaults.card_formats.empty());
  EXPECT_TRUE(EnabledCardFormats().empty());
  EXPECT_EQ(StartupDefaults.reservation_setup_product, 0);
  EXPECT_EQ(StartupDefaults.main_language, "en-GB");
  EXPECT_EQ(CurrentLanguage(), "en-GB");
}

// Loads twice, with the keys erased in between. The import period, base currency, exchange rate,
// rounding and screen saver time then keep their last value, while the reservation product, focus
// animation, maintenance and suggestions go back to their defaults.
TEST_F(StartupDefaultsTest, SomeKeysKeepTheirValueWhenRemoved) {
  ASSERT_TRUE(SetConfigText("TIMIMP", "30"));
  ASSERT_TRUE(SetConfigInt("BASCUR", 1));
  ASSERT_TRUE(SetConfigText("FCEURO", "1.5"));
  ASSERT_TRUE(SetConfigInt("RND4DG", 1));
  ASSERT_TRUE(SetConfigText("RESPAR", "901"));
  ASSERT_TRUE(SetConfigInt("CFOCUS", 1));
  // Stored in minutes and kept in seconds: 5 becomes 300.
  ASSERT_TRUE(SetTerminalConfigInt("SCRSVR", 5));
  ASSERT_TRUE(SetTerminalConfigInt("MANUTC", 1));
  // The presence of this key turns suggestions off, whatever its value: 0 does so here, and
  // erasing the key turns them on again.
  ASSERT_TRUE(SetConfigInt("KEENPK", 0));
  // Another terminal's keys are not this one's.
  ASSERT_TRUE(SetTerminalConfigInt("VDSCRS", 1, 3));
  LoadStartupDefaults();
  EXPECT_EQ(StartupDefaults.import_period_seconds, 30);
  EXPECT_EQ(Money.base, Currency::kEuro);
  EXPECT_EQ(Money.shown, Currency::kEuro);
  EXPECT_EQ(Money.exchange_rate, 1.5);
  EXPECT_TRUE(Money.round_to_four_decimals);
  EXPECT_EQ(StartupDefaults.reservation_setup_product, 901);
  EXPECT_TRUE(StartupDefaults.focus_animation);
  EXPECT_EQ(StartupDefaults.screen_saver_seconds, 300);
  EXPECT_TRUE(StartupDefaults.maintenance_open);
  EXPECT_FALSE(StartupDefaults.suggestions);
  EXPECT_FALSE(StartupDefaults.video_screen_saver);

  for (const char* key : {"TIMIMP", "BASCUR", "FCEURO", "RND4DG", "RESPAR", "CFOCUS", "KEENPK"}) {
    ASSERT_TRUE(EraseConfigKey(key));
  }
  // Keys of a terminal must be erased with its number; the keys in the loop above belong to the
  // whole site.
  ASSERT_TRUE(EraseConfigKey("SCRSVR", POSTO));
  ASSERT_TRUE(EraseConfigKey("MANUTC", POSTO));
  LoadStartupDefaults();
  EXPECT_EQ(StartupDefaults.import_period_seconds, 30);
  EXPECT_EQ(Money.base, Currency::kEuro);
  EXPECT_EQ(Money.exchange_rate, 1.5);
  EXPECT_TRUE(Money.round_to_four_decimals);
  EXPECT_EQ(StartupDefaults.screen_saver_seconds, 300);
  EXPECT_EQ(StartupDefaults.reservation_setup_product, 0);
  EXPECT_FALSE(StartupDefaults.focus_animation);
  EXPECT_FALSE(StartupDefaults.maintenance_open);
  EXPECT_TRUE(StartupDefaults.suggestions);
}

TEST_F(StartupDefaultsTest, CardFormatsInTableOrder) {
  // The number after "CARD" names the format and the stored value plays no part, so 0 still
  // enables it. "CARD5" and "CARD05" both give 5, and the repeat is kept. "CARD-1" names no
  // format, and "CARD02" belongs to terminal 3. The result follows the order of the keys, not that
  // of insertion: "CARD01", "CARD05", "CARD5".
  ASSERT_TRUE(SetTerminalConfigInt("CARD5", 0));
  ASSERT_TRUE(SetTerminalConfigInt("CARD05", 0));
  ASSERT_TRUE(SetTerminalConfigInt("CARD-1", 0));
  ASSERT_TRUE(SetTerminalConfigInt("CARD01", 0));
  ASSERT_TRUE(SetTerminalConfigInt("CARD02", 0, 3));
  LoadStartupDefaults();
  EXPECT_EQ(StartupDefaults.card_formats, (std::vector<std::uint8_t>{1, 5, 5}));
  EXPECT_EQ(EnabledCardFormats(), (std::vector<int>{1, 5, 5}));
}

TEST_F(StartupDefaultsTest, TheMainLanguageTranslatesTheOpenWindowsAtOnce) {
  RS_dictionary dictionary;
  dictionary.Add("pt-PT", "Tables", "Mesas");
  SetProgramDictionary(dictionary);
  // From here on a stored key is applied without a call to `LoadStartupDefaults`.
  WatchStartupDefaults();
  Operator waiter([] {
    Window window({10, 10, 30, 20}, "Tables");
    Botao done(window, {1, 1, 12, 6}, "Tables", 1);
    // Keeps the window open until the button with id 1 is pressed, so the language changes while
    // it is on screen.
    while (window.Run() != 1) {
    }
  });
  EXPECT_EQ(waiter.Title(), "Tables");
  waiter.Do([] { ASSERT_TRUE(SetConfigText("MAINLG", "pt-PT")); }).Refresh();
  EXPECT_EQ(waiter.Title(), "Mesas");
  EXPECT_TRUE(waiter.Shows("Mesas"));
  // The button is now found by its translated caption, and still returns the same id.
  waiter.Press("Mesas");
  EXPECT_TRUE(waiter.Finished());
}

TEST_F(StartupDefaultsTest, AnotherTerminalsNewLanguageTranslatesThisOne) {
  RS_dictionary dictionary;
  dictionary.Add("pt-PT", "Tables", "Mesas");
  SetProgramDictionary(dictionary);
  WatchStartupDefaults();
  // The transaction that another terminal makes: written here as a client whose server refuses
  // it, so that only the bytes remain, which then arrive from the network.
  Bytes sealed;
  Replication().send_to_server = [&](ByteSpan bytes) {
    // Copied, since the span only views bytes that belong to the caller.
    sealed.assign(bytes.begin(), bytes.end());
    return false;
  };
  EXPECT_FALSE(SetConfigText("MAINLG", "pt-PT"));
  ASSERT_FALSE(sealed.empty());
  // The refused change must have left this terminal alone; otherwise the new title below would
  // prove nothing about the message.
  ASSERT_EQ(CurrentLanguage(), "en-GB");
  Replication().send_to_server = nullptr;

  Operator waiter([] {
    Window window({10, 10, 30, 20}, "Tables");
    Botao done(window, {1, 1, 12, 6}, "Tables", 1);
    while (window.Run() != 1) {
    }
  });
  EXPECT_EQ(waiter.Title(), "Tables");
  waiter.Do([&] { ASSERT_TRUE(OnTransactionMessage(sealed)); }).Refresh();
  EXPECT_EQ(waiter.Title(), "Mesas");
  waiter.Press("Mesas");
  EXPECT_TRUE(waiter.Finished());
}

// Another terminal's change of the keys, as its sealed transaction: written here as a client whose
// server refuses it, so that only the bytes remain.
Bytes AnotherTerminalsKey(std::string_view key, int value) {
  Bytes sealed;
  Replication().send_to_server = [&](ByteSpan bytes) {
    sealed.assign(bytes.begin(), bytes.end());
    return false;
  };
  EXPECT_FALSE(SetConfigInt(key, value));
  // The hook refers to the local `sealed`, so it must be gone before this function returns.
  Replication().send_to_server = nullptr;
  return sealed;
}

TEST_F(StartupDefaultsTest, AChangeFromAnotherTerminalAppliesWhatIsStoredNotWhatIsBeingEdited) {
  RS_dictionary dictionary;
  dictionary.Add("pt-PT", "Tables", "Mesas");
  SetProgramDictionary(dictionary);
  WatchStartupDefaults();
  // Sealed before the edit session starts, so the message carries the rounding key and none of the
  // edited rows.
  const Bytes rounding = AnotherTerminalsKey("RND4DG", 1);
  ASSERT_FALSE(rounding.empty());
  // Set to false so that the true expected below can come only from the message.
  Money.round_to_four_decimals = false;
  EditSession definitions(gtrlsc01);
  gtrlsc01.InsertOrUpdate({kWholeSite, "MAINLG", "pt-PT", 0});
  // If the unsaved rows were read, the mere presence of this key would turn suggestions off.
  gtrlsc01.InsertOrUpdate({kWholeSite, "KEENPK", "", 0});

  // Arrives in the middle of the session: the rounding key is applied, while the edited language
  // and suggestions stay out of effect.
  ASSERT_TRUE(OnTransactionMessage(rounding));
  EXPECT_TRUE(Money.round_to_four_decimals);
  // Not OK'd yet, and perhaps never.
  EXPECT_EQ(CurrentLanguage(), "en-GB");
  EXPECT_TRUE(StartupDefaults.suggestions);
  definitions.Cancel();
}

}  // namespace
