#include <gtest/gtest.h>

#include "backoffice/site_fixture.h"
#include "backoffice/system/keys_screen.h"
#include "core/settings.h"
#include "screen/widgets.h"
#include "support/operator.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/site.h"

namespace {

class KeysWindow : public SiteTest {
 protected:
  KeysWindow() {
    ApplyTerminalSettings(1);
    EXPECT_TRUE(gtrltpos.Insert({.mpos_codg = 1, .mpos_nome = "Counter"}));
  }
};

constexpr int kCtrlF5 = 1024 + 63;

TEST_F(KeysWindow, AKeyPressedOnTheKeyboardTakesAProduct) {
  Operator technician([] { KeysScreen(); });
  ASSERT_EQ(technician.Title(), "Keys");
  technician.PressKey(kCtrlF5);
  EXPECT_TRUE(dynamic_cast<CheckBox*>(technician.Find("CTRL"))->checked());
  EXPECT_EQ(dynamic_cast<Lista*>(technician.Find("Key"))->SelectedCode(), 63 * 16 + 5);
  technician.Choose("None").Choose("Product");
  technician.Press("Value").Type("12").PressKey(key::kEnter);
  technician.Press("OK");
  ASSERT_TRUE(technician.Finished());
  const auto row = gtrlttec.FindByKey(1, kCtrlF5);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->mtec_func, 3);
  EXPECT_EQ(row->mtec_valo, 12);
}

TEST_F(KeysWindow, NoneRemovesTheKeyAndABlankCardItsRow) {
  ASSERT_TRUE(gtrlttec.Insert({1, kCtrlF5, 3, 12}));
  ASSERT_TRUE(SetConfigText("BR1087", "CARD-7", 1));
  Operator technician([] { KeysScreen(); });
  technician.PressKey(kCtrlF5);
  EXPECT_EQ(dynamic_cast<TextBox*>(technician.Find("Card"))->text(), "CARD-7");
  technician.Choose("Product").Choose("None");
  technician.Do([&] { dynamic_cast<TextBox*>(technician.Find("Card"))->SetText(""); });
  technician.Press("OK");
  ASSERT_TRUE(technician.Finished());
  EXPECT_FALSE(gtrlttec.FindByKey(1, kCtrlF5));
  EXPECT_EQ(FindConfigText("BR1087", 1), std::nullopt);
}

TEST_F(KeysWindow, CancelKeepsTheKeysAsTheyWere) {
  Operator technician([] { KeysScreen(); });
  technician.PressKey(kCtrlF5);
  technician.Choose("None").Choose("Drawer");
  technician.Press("Cancel");
  ASSERT_TRUE(technician.Finished());
  EXPECT_TRUE(gtrlttec.Rows().empty());
}

}  // namespace
