/*
 * Operates the System menu from the outside: beginning, using and ending a maintenance visit,
 * blocking the terminal, the printed maintenance document, the About window and the screen
 * miniature. A visit is opened by a password answered through the keypad or, when none is set, by
 * the answer to a challenge. Begin keeps the visit open until End, while Eventual opens it for one
 * pass through the Maintenance menu. The visit's start is kept in the terminal's MANUTC setting,
 * and the active state, toolbar result and shutdown flag are shared by the program.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "backoffice/system/about_screen.h"
#include "backoffice/system/maintenance_access.h"
#include "backoffice/system/maintenance_visit.h"
#include "backoffice/system/system_menu.h"
#include "core/program_end.h"
#include "core/settings.h"
#include "core/translation.h"
#include "printing/print_job.h"
#include "screen/display.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "shop/stored_password.h"
#include "support/operator.h"
#include "support/paths.h"
#include "support/site_fixture.h"
#include "tabledb/config_keys.h"

namespace {

using SystemMenuScreen = SiteTest;
using MaintenanceVisit = SiteTest;
using AboutWindow = SiteTest;

// Gives an empty string when no text box has this caption, so a caller that joins several fields
// should check the length, as the first test does.
std::string FieldText(const Operator& person, std::string_view caption) {
  auto* field = dynamic_cast<TextBox*>(person.Find(caption));
  return field ? field->text() : std::string();
}

// Enter ends the entry, so the text is taken before the next button is pressed.
void TypeInto(Operator& person, std::string_view caption, std::string_view text) {
  person.Press(caption).Type(text).PressKey(key::kEnter);
}

TEST_F(SystemMenuScreen, TheMaintenancePasswordOnTheKeypadBeginsAVisitUntilEnd) {
  ASSERT_TRUE(SetConfigText("PASSBM", "ABC"));
  Operator technician([] { SystemMenu(); });
  EXPECT_EQ(technician.Title(), "System");
  EXPECT_FALSE(technician.Find("End")->enabled());
  // The remote messages are received under the messages' glyph.
  EXPECT_EQ(dynamic_cast<Botao*>(technician.Find("Receiver"))->face().icon, Icon::kMessages);

  technician.Press("Begin");
  ASSERT_EQ(technician.Title(), "Password");
  // The keypad is shuffled, so the answer to ABC has to be read off the window: if A, B and C show
  // 3, 5 and 2, it is 352.
  const std::string digits =
      FieldText(technician, "A") + FieldText(technician, "B") + FieldText(technician, "C");
  ASSERT_EQ(digits.size(), 3U);
  TypeInto(technician, "Password", digits);
  technician.Press("OK");
  // The Maintenance menu opens, and the visit stays once it is left.
  EXPECT_EQ(technician.Title(), "Maintenance");
  // Leaving the Maintenance menu does not end a visit opened with Begin; compare the single pass
  // further down.
  technician.PressKey(key::kEscape);
  EXPECT_TRUE(MaintenanceVisitActive());
  EXPECT_EQ(technician.Title(), "System");
  EXPECT_TRUE(technician.Find("End")->enabled());

  // Begin again does nothing while the visit is open.
  technician.Press("Begin");
  EXPECT_EQ(technician.Title(), "System");

  technician.Press("End");
  EXPECT_TRUE(technician.Shows("End Maintenance?"));
  technician.Press("OK");
  EXPECT_TRUE(technician.Finished());
  EXPECT_FALSE(MaintenanceVisitActive());
}

TEST_F(SystemMenuScreen, WrongKeypadDigitsAreRefused) {
  ASSERT_TRUE(SetConfigText("PASSBM", "ABC"));
  Operator technician([] { SystemMenu(); });
  technician.Press("Eventual");
  const std::string digits =
      FieldText(technician, "A") + FieldText(technician, "B") + FieldText(technician, "C");
  // The three digits are right and the fourth makes the answer wrong, since the length has to
  // match too.
  TypeInto(technician, "Password", digits + "1");
  technician.Press("OK");
  EXPECT_TRUE(technician.Shows("Invalid Password."));
  technician.Press("OK");
  EXPECT_FALSE(MaintenanceVisitActive());
  technician.PressKey(key::kEscape);
  EXPECT_TRUE(technician.Finished());
}

TEST_F(SystemMenuScreen, WithoutAPasswordTheChallengeAnswerOpensOnePass) {
  // No PASSBM is stored here, which makes the menu ask the challenge; its answers are derived from
  // this key.
  ProgramSettings.SetString(kMaintenanceKeySetting, "site key");
  Operator technician([] { SystemMenu(); });
  technician.Press("Eventual");
  ASSERT_TRUE(technician.Shows("Sequential Number"));
  // The answer depends on the date, hour and number that the window shows, so they are read from
  // its fields and not made up.
  const ChallengeQuestion question{
      .date = FieldText(technician, "Date"),
      .hour = FieldText(technician, "Hour"),
      .number = std::stoi(FieldText(technician, "Sequential Number")),
  };
  const ChallengeResponses responses = ComputeChallengeResponses("site key", question);
  TypeInto(technician, "Password", responses.eventual);
  technician.Press("OK");
  EXPECT_EQ(technician.Title(), "Maintenance");
  EXPECT_TRUE(MaintenanceVisitActive()) << "open while the Maintenance menu is";
  technician.PressKey(key::kEscape);
  // One pass only: the visit is closed again, with nothing to print.
  EXPECT_FALSE(MaintenanceVisitActive());
  // A closed visit leaves its setting in place with an empty text; a terminal that never had a
  // visit has no setting at all, as another test checks.
  EXPECT_EQ(FindConfigText("MANUTC", POSTO), "");

  // The pass's answer does not begin a visit.
  technician.Press("Begin");
  TypeInto(technician, "Password", responses.eventual);
  technician.Press("OK");
  EXPECT_TRUE(technician.Shows("Invalid Password."));
  technician.Press("OK");
  technician.PressKey(key::kEscape);
}

TEST_F(SystemMenuScreen, TheTechniciansToolGivesTheAnswersThatTheTerminalTakes) {
  // The script gets the site's folder as its first argument and has to find the key in this file,
  // so the file is written before it runs.
  site.Write("gastrel.ini", "NET=0\r\nMaintenanceKey=0123abcd\r\n");
  const ChallengeQuestion question{.date = "28/12/2026", .hour = "22:05:09", .number = 7};
  // The number is passed as 00007 while the question holds 7: the leading zeros must not change
  // the answer.
  const std::string command = SourceFolder() + "/scripts/maintenance-answer " +
                              site.path().string() + " 28/12/2026 22:05:09 00007";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  // The output has been read to its end by now; the status is 0 when the script succeeded, and
  // otherwise its output is shown.
  ASSERT_EQ(pclose(pipe), 0) << output;
  const ChallengeResponses responses = ComputeChallengeResponses("0123abcd", question);
  EXPECT_EQ(output, "Eventual: " + responses.eventual + "\nBegin:    " + responses.visit + "\n");
}

TEST_F(SystemMenuScreen, EndLeavesTheWindowEvenWhenCancelled) {
  // Opens the visit directly, without going through a password.
  SetMaintenanceStart();
  Operator technician([] { SystemMenu(); });
  // Cancel refuses to end the visit but still closes the menu, so the window is finished while the
  // visit stays active.
  technician.Press("End").Press("Cancel");
  EXPECT_TRUE(technician.Finished());
  EXPECT_TRUE(MaintenanceVisitActive());
}

TEST_F(SystemMenuScreen, TheBlockedTerminalOpensOnlyForItsPassword) {
  ASSERT_TRUE(SetConfigText("PASSBP", "4711"));
  Operator waiter([] { SystemMenu(); });
  // Cancel at the question goes back to the menu without blocking anything.
  waiter.Press("Block Terminal").Press("Cancel");
  EXPECT_EQ(waiter.Title(), "System");

  waiter.Press("Block Terminal").Press("OK");
  EXPECT_EQ(waiter.Title(), "Blocked Terminal");
  EXPECT_FALSE(AllowRequestedShutdown) << "a shutdown waits while the terminal is blocked";
  // Neither Esc nor a wrong password opens the window; the right one returns to the menu and
  // allows shutdowns again.
  waiter.PressKey(key::kEscape);
  EXPECT_EQ(waiter.Title(), "Blocked Terminal");
  TypeInto(waiter, "Password", "1234");
  EXPECT_EQ(waiter.Title(), "Blocked Terminal");
  TypeInto(waiter, "Password", "4711");
  EXPECT_EQ(waiter.Title(), "System");
  EXPECT_TRUE(AllowRequestedShutdown);
  waiter.PressKey(key::kEscape);
  EXPECT_TRUE(waiter.Finished());
}

TEST_F(SystemMenuScreen, AClearedBlockPasswordOpensTheTerminalToAnEmptyEntry) {
  // A cleared password is still compared: "1" is refused, and the empty entry is the one that
  // matches.
  ASSERT_TRUE(StorePassword("PASSBP", ""));
  Operator waiter([] { SystemMenu(); });
  waiter.Press("Block Terminal").Press("OK");
  TypeInto(waiter, "Password", "1");
  EXPECT_EQ(waiter.Title(), "Blocked Terminal");
  TypeInto(waiter, "Password", "");
  EXPECT_EQ(waiter.Title(), "System");
  waiter.PressKey(key::kEscape);
  EXPECT_TRUE(waiter.Finished());
}

TEST_F(MaintenanceVisit, StoresItsStartAndPrintsTwoSignedCopies) {
  EndMaintenanceVisit(true);  // Without a visit: nothing.
  // Ending without an open visit must not create the setting, hence nullopt and not an empty text.
  EXPECT_EQ(FindConfigInt("MANUTC", POSTO), std::nullopt);

  SetMaintenanceStart();
  const auto stored = FindConfigText("MANUTC", POSTO);
  ASSERT_TRUE(stored);
  EXPECT_EQ(DecodeMaintenanceStart(*stored).size(), 16U);  // dd/mm/yyyy hh:mm

  // The starter's texts, and a translation of the exit line by its own text.
  std::ifstream starter(SourceFolder() + "/assets/starter/config/gtrlsc00.dic");
  std::string dictionary{std::istreambuf_iterator<char>(starter), {}};
  // The entry goes in front of the last closing tag, so the dictionary stays well formed. It has
  // to be in the file before LoadProgramDictionary reads it.
  dictionary.insert(dictionary.rfind("</dictionary>"),
                    "<entry><native>Exit   : %s %02d:%02d</native><context>LEN 40</context>"
                    "<trans><en-GB>Left at: %s %02d:%02d</en-GB></trans></entry>\n");
  site.Write("config/gtrlsc00.dic", dictionary);
  LoadProgramDictionary();
  // The end is passed in as a date and a time, so the expected exit line is fixed at 14/03/2026
  // 11:40 whatever the clock says.
  const PrintJob document = BuildMaintenanceDocument(
      "14/03/2026 10:15", {DateToDayNumber({2026, 3, 14}), {.hour = 11, .minute = 40}});
  std::string text;
  int headings = 0;
  for (const std::string& line : document.RenderTextLines()) {
    text += line + "\n";
    // The heading may be spaced out or plain; each copy has one, so two copies give a count of 2.
    if (line.find("M A I N T E N A N C E") != std::string::npos ||
        line.find("MAINTENANCE") != std::string::npos) {
      ++headings;
    }
  }
  EXPECT_EQ(headings, 2) << text;
  EXPECT_NE(text.find("Started : 14/03/2026 10:15"), std::string::npos) << text;
  // The exit line is looked up by its native text, so the inserted translation replaces "Exit   :"
  // with "Left at:" and keeps the date and time.
  EXPECT_NE(text.find("Left at: 14/03/2026 11:40"), std::string::npos) << text;
  // The technician's copy first, for the client to sign; then the client's.
  const std::size_t technician = text.find("TECHNICIAN'S COPY");
  ASSERT_NE(technician, std::string::npos) << text;
  // The search starts at the technician's heading, so this also proves the order of the copies.
  EXPECT_NE(text.find("CLIENT'S COPY", technician), std::string::npos) << text;
}

TEST_F(AboutWindow, ShowsTheVersionAndAMissingFirmwareAndCloses) {
  Operator anyone([] { ShowAboutWindow(); });
  EXPECT_TRUE(anyone.Shows("5.16.0.10250"));
  EXPECT_TRUE(anyone.Shows("Transceiver firmware not found"));
  anyone.Do([] { PressToolbarButton(ToolbarChoice::kEscape); });
  EXPECT_TRUE(anyone.Finished());
  EXPECT_EQ(ToolbarResult, ToolbarChoice::kNone) << "the escape bar only closes it";
}

TEST_F(AboutWindow, AModeButtonClosesItForTheModeLoop) {
  Operator anyone([] { ShowAboutWindow(); });
  // Unlike Esc, a mode button leaves its choice in ToolbarResult, where the loop that switches
  // modes can pick it up.
  anyone.Do([] { PressToolbarButton(ToolbarChoice::kFiles); });
  EXPECT_TRUE(anyone.Finished());
  EXPECT_EQ(ToolbarResult, ToolbarChoice::kFiles);
  // The exit request is shared by the program and would otherwise reach the next test.
  ClearExitRequest();
}

TEST(ScreenMiniature, AnEighthOfTheFrameWithEachPixelTheMeanOfSixteen) {
  gtrl_bitmap& frame = FrameBitmap();
  // 800 by 600 divided by 8 gives 100 by 75. Each miniature pixel stands for a block of 8 by 8,
  // sampled at every second row and column: 4 * 4 = 16 samples.
  frame.Reset(800, 600);
  frame.Clear(Ink(Rgb{200, 100, 0}));
  // Every other column of the first block is black: half of the sixteen samples.
  for (int y = 0; y < 8; y += 2) {
    // Black goes to columns 0 and 4 in rows 0, 2, 4 and 6, which is 8 of the 16 samples. The mean
    // red is 8 * 200 / 16 = 100 and the mean green 8 * 100 / 16 = 50.
    for (int x = 0; x < 8; x += 4) frame.SetPixelRGB({x, y}, Rgb{0, 0, 0});
  }
  const gtrl_bitmap miniature = MakeScreenMiniature();
  EXPECT_EQ(miniature.width(), 100);
  EXPECT_EQ(miniature.height(), 75);
  EXPECT_EQ(miniature.format(), frame.format());
  const Rgb first = miniature.GetPixelRGB({0, 0});
  EXPECT_EQ(first.red, 100);
  EXPECT_EQ(first.green, 50);
  // The last block was not painted over, so its mean is the background colour itself; this also
  // shows that the far corner is sampled.
  const Rgb other = miniature.GetPixelRGB({99, 74});
  EXPECT_EQ(other.red, 200);
  EXPECT_EQ(other.green, 100);
}

}  // namespace
