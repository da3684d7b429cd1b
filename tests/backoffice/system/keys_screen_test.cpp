/*
 * Operates the keys window and the key sequence window inside it, and checks the rows they leave
 * in the terminal's key table. A key is picked by pressing it, then given a function and a value,
 * and the outer window's OK writes the result while its Cancel drops it. Sequences recorded in the
 * inner window follow the same rule, since that window is left with Esc either way. A sequence
 * takes one row for its number of steps and a further row for each step.
 */
#include <gtest/gtest.h>

#include "backoffice/system/keys_screen.h"
#include "core/settings.h"
#include "screen/widgets.h"
#include "support/operator.h"
#include "support/site_fixture.h"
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

// Key code 63 is F5 and 1024 is added for Ctrl, which gives 1087. The same number ends the name of
// the card setting, BR1087.
constexpr int kCtrlF5 = 1024 + 63;

TEST_F(KeysWindow, AKeyPressedOnTheKeyboardTakesAProduct) {
  Operator technician([] { KeysScreen(); });
  ASSERT_EQ(technician.Title(), "Keys");
  technician.PressKey(kCtrlF5);
  EXPECT_TRUE(dynamic_cast<CheckBox*>(technician.Find("CTRL"))->checked());
  // The list numbers its keys differently from the key table: this entry is 63 * 16 + 5 = 1013,
  // while the row is stored under 1087.
  EXPECT_EQ(dynamic_cast<Lista*>(technician.Find("Key"))->SelectedCode(), 63 * 16 + 5);
  // The first Choose goes to the function shown now, the second picks the new one.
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
  // Choosing None deletes the row instead of keeping one without a function, and a blank card
  // erases its setting, so the text is nullopt and not empty.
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

namespace {

TEST_F(KeysWindow, ASequenceIsRecordedUntilShiftEscapeAndKeptWithOk) {
  Operator technician([] { KeysScreen(); });
  technician.Press("Key Sequences");
  ASSERT_EQ(technician.Title(), "Key Sequences");
  technician.PressKey(key::kInsert);
  EXPECT_TRUE(technician.Shows("Press a new key"));
  // The first key after Insert is the one that will play the sequence; the keys after it are the
  // steps, until Shift+Esc.
  technician.PressKey(63);  // F5
  technician.PressKey(30, 'a').PressKey(48, 'b').PressKey(key::kShift | key::kEscape);
  EXPECT_TRUE(technician.Shows("F5"));
  EXPECT_EQ(dynamic_cast<TextBox*>(technician.Find("Description"))->text(), "a b ");
  // F5 has a sequence already.
  technician.PressKey(key::kInsert).PressKey(63);
  EXPECT_TRUE(technician.Shows("Key already in use."));
  // This OK closes the message, Esc leaves the sequences, and the OK in the keys window is the one
  // that writes.
  technician.Press("OK");
  technician.PressKey(key::kEscape);
  ASSERT_EQ(technician.Title(), "Keys");
  technician.Press("OK");
  ASSERT_TRUE(technician.Finished());
  // The row at 4096 + 63 holds the number of steps, and step n is at (n + 1) * 4096 + 63. A step
  // packs key code and character: 30 * 256 + 97 = 7777 for 'a'.
  EXPECT_EQ(gtrlttec.RowOrEmpty(1, 4096 + 63).mtec_valo, 2);
  EXPECT_EQ(gtrlttec.RowOrEmpty(1, 2 * 4096 + 63).mtec_valo, 30 * 256 + 'a');
  EXPECT_EQ(gtrlttec.RowOrEmpty(1, 3 * 4096 + 63).mtec_valo, 48 * 256 + 'b');
}

// Esc records as a key, so the way out must stay in sight however many keys are taken; the
// longest sequence still fits the prompt.
TEST_F(KeysWindow, TheWayOutStaysShownWhileEscapesAreRecorded) {
  Operator technician([] { KeysScreen(); });
  technician.Press("Key Sequences").PressKey(key::kInsert).PressKey(63);
  for (int step = 1; step < 32; ++step) {
    technician.PressKey(key::kEscape);
    ASSERT_TRUE(technician.Shows("Shift+Esc to leave.")) << "after " << step << " keys";
  }
  technician.PressKey(key::kShift | key::kEscape);
  EXPECT_EQ(technician.Title(), "Key Sequences");
  EXPECT_TRUE(technician.Find("Description"));
  technician.PressKey(key::kEscape);
  technician.Press("OK");
  ASSERT_TRUE(technician.Finished());
  // All 31 plain escapes count as steps; the Shift+Esc that ended the recording does not.
  EXPECT_EQ(gtrlttec.RowOrEmpty(1, 4096 + 63).mtec_valo, 31);
}

TEST_F(KeysWindow, CancelAfterRecordingKeepsNoSequence) {
  Operator technician([] { KeysScreen(); });
  technician.Press("Key Sequences").PressKey(key::kInsert).PressKey(63);
  technician.PressKey(key::kShift | key::kEscape);
  technician.PressKey(key::kEscape);
  // Leaving the inner window with Esc does not discard its sequences, as the tests above show, so
  // the outer Cancel has to.
  technician.Press("Cancel");
  ASSERT_TRUE(technician.Finished());
  EXPECT_TRUE(gtrlttec.Rows().empty());
}

}  // namespace
