/*
 * Works through the terminal hardware window and the panels it opens: filters, drivers and
 * colours. Edits to several terminals are held while the window is open; its OK writes them to
 * gtrltpos and the config keys, and its Cancel drops them. Escape in a panel returns to the window
 * with the panel's changes still pending. The tests therefore check storage after the window has
 * finished.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "backoffice/system/terminal_hardware.h"
#include "backoffice/system/terminal_hardware_screen.h"
#include "core/settings.h"
#include "screen/card_read.h"
#include "screen/widgets.h"
#include "support/operator.h"
#include "support/paths.h"
#include "support/site_fixture.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/site.h"

namespace {

class TerminalHardwareWindow : public SiteTest {
 protected:
  TerminalHardwareWindow() {
    ApplyTerminalSettings(1);
    // Copies both starter files into the site under their own names. The stream iterators read a
    // file whole, line ends included.
    for (const char* name : {"gtrlsc00.500", "gtrlsc00.501"}) {
      std::ifstream file(SourceFolder() + "/assets/starter/config/" + name);
      site.Write(std::string("config/") + name,
                 std::string(std::istreambuf_iterator<char>(file), {}));
    }
    // EXPECT rather than ASSERT, since GoogleTest's fatal assertions return from the function and
    // cannot be used in a constructor.
    EXPECT_TRUE(gtrltpos.Insert({.mpos_codg = 1, .mpos_nome = "Counter", .mpos_ttec = 2}));
  }
};

std::string ShownText(const Operator& person, std::string_view caption) {
  const auto* box = dynamic_cast<const TextBox*>(person.Find(caption));
  // A missing box gives a text no test expects, so the comparison fails with a readable message
  // instead of following a null pointer.
  return box ? box->text() : "(no such box)";
}

TEST_F(TerminalHardwareWindow, AMissingScreenModeIsShownAsAutomaticAndKeptSo) {
  Operator technician([] { TerminalHardwareScreen(); });
  ASSERT_EQ(technician.Title(), "Terminal Hardware");
  EXPECT_TRUE(technician.Shows("AUTO"));
  const auto* keyboard = dynamic_cast<const Lista*>(technician.Find("Keyboard"));
  ASSERT_NE(keyboard, nullptr);
  EXPECT_EQ(keyboard->SelectedCode(), 16 * 2 + 15);  // Layout 2, the terminal's keyboard.
  // The first terminal is never secondary.
  technician.Press("Type");
  EXPECT_FALSE(technician.Shows("Secondary"));
  technician.Choose("Important");
  technician.Press("OK");
  ASSERT_TRUE(technician.Finished());
  // The key had no value before; OK writes the automatic mode that was on show.
  EXPECT_EQ(FindConfigInt("RES860", 1), kAutomaticScreenMode);
  EXPECT_EQ(gtrltpos.FindByKey(1)->mpos_tipo, TerminalRole::kImportant);
  // The list's code 47 is not what is stored: the row keeps the 2 it started with.
  EXPECT_EQ(gtrltpos.FindByKey(1)->mpos_ttec, 2);
}

TEST_F(TerminalHardwareWindow, StoresRotationKeyboardAndModeOfTheTerminal) {
  Operator technician([] { TerminalHardwareScreen(); });
  technician.Choose("English").Press("Virtual Keyboard");
  // 270 has no key of its own: it is stored as TILT90 and UPDNMD both set to 1.
  technician.Press("Screen rotation").Choose("270");
  technician.Press("Resolution").Choose("1024x768");
  technician.Press("Monitor").Choose("3");
  technician.Press("Auto-Poweroff").Press("OK");
  ASSERT_TRUE(technician.Finished());

  const TerminalRow row = *gtrltpos.FindByKey(1);
  EXPECT_EQ(row.mpos_ttec, 0);  // The on-screen keyboard with layout 1.
  EXPECT_EQ(FindConfigInt("TILT90", 1), 1);
  EXPECT_EQ(FindConfigInt("UPDNMD", 1), 1);
  EXPECT_EQ(FindConfigInt("RES860", 1), 3);
  // Monitors are shown from 1 and stored from 0, so "3" becomes 2.
  EXPECT_EQ(FindConfigInt("SCRNUM", 1), 2);
  EXPECT_EQ(FindConfigInt("PWROFF", 1), 1);
  // Both start with values other than the expected ones, so ReadKeyboard must set both for the
  // checks to pass.
  int layout = 0;
  bool on_screen = false;
  ReadKeyboard(row.mpos_ttec, layout, on_screen);
  EXPECT_EQ(layout, 1);
  EXPECT_TRUE(on_screen);
}

TEST_F(TerminalHardwareWindow, ATerminalIsDeclaredByItsNameAndCancelForgetsIt) {
  {
    Operator technician([] { TerminalHardwareScreen(); });
    // Terminal 3 has no row yet, so neither its drivers nor its screen can be set up.
    technician.Choose("3");
    EXPECT_FALSE(technician.Find("Drivers")->enabled());
    EXPECT_FALSE(technician.Find("Calibrate")->enabled());
    technician.Choose("2");  // Left without a name: not created.
    technician.Press("Name").Type("Terrace").PressKey(key::kEnter);
    technician.Press("Type").Choose("Secondary");
    // Going to terminal 1 and back shows that the unsaved name of terminal 2 is held by the
    // window.
    technician.Choose("1");
    EXPECT_TRUE(technician.Find("Calibrate")->enabled());
    technician.Choose("2");
    EXPECT_EQ(ShownText(technician, "Name"), "Terrace");
    EXPECT_TRUE(technician.Find("Drivers")->enabled());
    EXPECT_FALSE(technician.Find("Calibrate")->enabled());  // Only this terminal's screen.
    technician.Press("OK");
    ASSERT_TRUE(technician.Finished());
  }
  EXPECT_FALSE(gtrltpos.FindByKey(3));
  const std::optional<TerminalRow> terrace = gtrltpos.FindByKey(2);
  ASSERT_TRUE(terrace);
  EXPECT_EQ(terrace->mpos_tipo, TerminalRole::kSecondary);
  EXPECT_EQ(terrace->mpos_clbm, 1);
  // A new terminal starts with a scale of 500, the value for a panel whose readings already match
  // the pixels.
  EXPECT_EQ(terrace->mpos_scxa, 500);
  EXPECT_EQ(terrace->mpos_scya, 500);

  Operator technician([] { TerminalHardwareScreen(); });
  technician.Choose("2").Press("Name").Type("Garden").PressKey(key::kEnter);
  // Leaving terminal 2 before Cancel makes sure that merely changing terminal does not store
  // "Garden".
  technician.Choose("1").Press("Cancel");
  ASSERT_TRUE(technician.Finished());
  EXPECT_EQ(gtrltpos.FindByKey(2)->mpos_nome, "Terrace");
}

TEST_F(TerminalHardwareWindow, TheFilterPanelShowsWhatAReadBecomesAndKeepsOnlyValidFilters) {
  Operator technician([] { TerminalHardwareScreen(); });
  technician.Press("Filters");
  ASSERT_EQ(technician.Title(), "Filters");
  EXPECT_FALSE(CardFilterEnabled);  // Reads reach the test area as they are.
  // The bar code's boxes are the ones on top.
  technician.Press("Use magnetic card filter to test");
  technician.Press("Out Filter").Type("C%Ld").PressKey(key::kEnter);
  // The in filter %Ld takes the number at the start, 123, without its zeros or the letters after
  // it; the out filter then writes it behind a C.
  technician.Press("Input").Type("00123abc").PressKey(key::kEnter);
  EXPECT_EQ(ShownText(technician, "Output"), "C123");

  // No digits to read, so there is no number for the out filter and the area says so.
  technician.Press("Input").Type("card").PressKey(key::kEnter);
  EXPECT_EQ(ShownText(technician, "Output"), "<no reading>");
  // A read from the reader takes the place of what was typed.
  DeliverCardRead("0042", CardKind::kBarCode);
  // The delivered read shows in the panel once the screen has been refreshed.
  technician.Refresh();
  EXPECT_EQ(ShownText(technician, "Output"), "C42");

  // Two numbers in one filter are refused, and the box goes back to the last valid text.
  technician.Press("In Filter").Type("%d%d").PressKey(key::kEnter);
  EXPECT_EQ(ShownText(technician, "In Filter"), "%Ld");
  technician.PressKey(key::kEscape);
  // Leaving the panel must turn filtering on again, or later card reads would keep arriving raw.
  EXPECT_TRUE(CardFilterEnabled);
  technician.Press("OK");
  ASSERT_TRUE(technician.Finished());
  EXPECT_EQ(FindConfigText("FLTIBR", 1), "%Ld");
  EXPECT_EQ(FindConfigText("FLTOBR", 1), "C%Ld");
  EXPECT_EQ(FindConfigText("FLTIMG", 1), "%Ld");
}

TEST_F(TerminalHardwareWindow, DriversAndColoursAreStoredWithTheWindowsOk) {
  ASSERT_TRUE(gtrlsc01.Insert({1, "CARD00", "", 0}));
  ASSERT_TRUE(gtrlsc01.Insert({1, "CORJAN", "30", 0}));
  Operator technician([] { TerminalHardwareScreen(); });
  technician.Press("Drivers");
  ASSERT_EQ(technician.Title(), "Drivers");
  EXPECT_TRUE(technician.Find("Auto")->enabled());
  // F2 toggles a driver: the magnetic card has its CARD00 row and loses it, the bar code has none
  // and gains CARD01.
  technician.Choose("Magnetic card").PressKey(key::kF2);
  technician.Choose("Bar code").PressKey(key::kF2);
  technician.PressKey(key::kEscape);
  technician.Press("Choose Colors");
  ASSERT_EQ(technician.Title(), "Textures");
  technician.Press("Use one color");  // The desktop's, the last of the three.
  technician.PressKey(key::kEscape);
  technician.Press("OK");
  ASSERT_TRUE(technician.Finished());
  // An absent key is what counts here. CARD01 below is present with the value 0, so testing the
  // value alone would confuse the two.
  EXPECT_FALSE(FindConfigInt("CARD00", 1));
  EXPECT_EQ(FindConfigInt("CARD01", 1), 0);
  EXPECT_EQ(FindConfigText("CORBOT", 1), "-1");
  EXPECT_EQ(FindConfigText("CORJAN", 1), "30");
  EXPECT_EQ(FindConfigText("CORFND", 1), "0");
}

}  // namespace
