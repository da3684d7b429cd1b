/*
 * Puts windows and their widgets through scripted touches, keys and clock time. In most tests a
 * lambda given to Operator builds a window and blocks in Run; the test body then acts step by step
 * and reads the codes that Run gave back, stored in variables declared outside the lambda. Other
 * tests show windows without a loop and compare places or pixels of the frame. Several tests
 * change state that outlives them, such as the screen mode, hooks or time-outs, and put it back at
 * their end.
 */
#include "screen/window.h"

#include <cstdlib>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "core/format.h"
#include "core/translation.h"
#include "screen/card_read.h"
#include "screen/display.h"
#include "screen/input.h"
#include "screen/theme.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/relevo.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/widgets/text_box.h"
#include "screen/widgets/texto.h"
#include "screen/window_stack.h"
#include "support/operator.h"
#include "support/test_clock.h"

namespace {

// Numbered from 1 to 5, clear of kNoCommand, which is -1.
enum Command { kOk = 1, kCancel, kHelp, kPrint, kNested };

// Stands outside the form, so a test can read the codes while the form is still running and after
// it has gone.
struct Answers {
  std::vector<CommandCode> codes;
};

// A form that answers until OK or Cancel.
void RunForm(Answers& answers, RunOptions options = {}) {
  Window window({10, 10, 40, 20}, "Form");
  Botao print(window, {1, 1, 10, 6}, "Print", kPrint, {Icon::kPrint}, key::kF2);
  // Brings both buttons with their keys: Enter for OK and Escape for Cancel.
  StandardButtons buttons(window, {29, 1}, kOk, kCancel);
  for (;;) {
    const CommandCode code = window.Run(options);
    answers.codes.push_back(code);
    // A run that ends without a command also leaves, so a form that is refreshed or abandoned does
    // not start over.
    if (code == kOk || code == kCancel || code == kNoCommand) return;
  }
}

TEST(Window, RunAnswersThePressedButtonAndItsHotkey) {
  Answers answers;
  Operator waiter([&] { RunForm(answers); });
  EXPECT_EQ(waiter.Title(), "Form");
  // The touch and F2 give the same code, and Enter then ends the form through OK.
  waiter.Press("Print").PressKey(key::kF2).PressKey(key::kEnter);
  EXPECT_TRUE(waiter.Finished());
  EXPECT_EQ(answers.codes, (std::vector<CommandCode>{kPrint, kPrint, kOk}));
}

TEST(Window, HiddenAndDisabledWidgetsIgnoreTheirHotkeys) {
  std::vector<CommandCode> codes;
  Operator waiter([&] {
    Window window({0, 0, 40, 20}, "Keys");
    Botao hidden(window, {1, 1, 10, 6}, "Hidden", 7, {}, key::kF3);
    Botao disabled(window, {12, 1, 10, 6}, "Disabled", 8, {}, key::kF4);
    Botao other_page(window, {1, 8, 10, 6}, "Elsewhere", 9, {}, key::kF1);
    Botao done(window, {24, 1, 10, 6}, "Done", kOk, {}, key::kEnter);
    // Three reasons for a button not to hear its key: it is hidden, it is disabled, or it stands
    // on page 2 while page 1 is shown.
    hidden.SetVisible(false);
    disabled.Disable();
    other_page.SetPage(2);
    window.ShowPage(1);
    for (CommandCode code = kNoCommand; code != kOk;) codes.push_back(code = window.Run());
  });
  waiter.PressKey(key::kF3).PressKey(key::kF4).PressKey(key::kF1);
  EXPECT_FALSE(waiter.Shows("Elsewhere"));
  EXPECT_EQ(waiter.Find("Disabled")->enabled(), false);
  waiter.PressKey(key::kEnter);
  // A single code means that the three keys before did not even end a run.
  EXPECT_EQ(codes, std::vector<CommandCode>{kOk});
}

TEST(Window, RunEndsOnARefreshAlsoOnePostedBeforeIt) {
  std::vector<CommandCode> codes;
  Operator waiter([&] {
    Window window({0, 0, 20, 10}, "Wait");
    // Posted before the window runs: the first Run ends at once on it, and the second waits until
    // the operator refreshes.
    PostRefreshEvent();
    codes.push_back(window.Run());
    codes.push_back(window.Run());
  });
  EXPECT_EQ(codes, std::vector<CommandCode>{kNoCommand});
  waiter.Refresh();
  EXPECT_TRUE(waiter.Finished());
  EXPECT_EQ(codes, (std::vector<CommandCode>{kNoCommand, kNoCommand}));
}

TEST(Window, RunEndsAtItsTimeOut) {
  TestClock clock;
  bool ended = false;
  Operator waiter([&] {
    Window window({0, 0, 20, 10}, "Wait");
    // Two seconds. After 1000 ms the window still waits; after 2100 ms it has ended.
    EXPECT_EQ(window.Run({.timeout = 2 * kTicksPerSecond}), kNoCommand);
    ended = true;
  });
  waiter.LetTimePass(clock, 1000);
  EXPECT_FALSE(ended);
  waiter.LetTimePass(clock, 1100);
  EXPECT_TRUE(ended);
}

TEST(Window, AnExitableWindowIsLeftByEscapeTheCloseButtonOrATouchOutside) {
  const auto leave = [](const std::function<void(Operator&, Window&)>& how) {
    // Takes back the result of the previous way out, so that kEscape below must come from this
    // one.
    ClearExitRequest();
    CommandCode code = 0;
    Window* shown = nullptr;
    Operator waiter([&] {
      Window window({20, 20, 20, 10}, "Leave");
      // The window lives in the lambda while Run waits, so the pointer is good until the window is
      // left.
      shown = &window;
      code = window.Run({.exitable = true});
    });
    how(waiter, *shown);
    EXPECT_TRUE(waiter.Finished());
    EXPECT_EQ(code, kNoCommand);
    EXPECT_EQ(ToolbarResult, ToolbarChoice::kEscape);
  };
  leave([](Operator& waiter, Window&) { waiter.PressKey(key::kEscape); });
  leave([](Operator& waiter, Window& window) {
    ASSERT_TRUE(window.CloseButtonArea());
    waiter.Touch(window.CloseButtonArea()->centre());
  });
  // The point is in pixels, in the screen's corner, while the window starts 20 cells in.
  leave([](Operator& waiter, Window&) { waiter.Touch({2, 2}); });
}

TEST(Window, AWindowThatCannotBeLeftIgnoresEscapeAndTouchesOutside) {
  ClearExitRequest();
  Answers answers;
  Operator waiter([&] { RunForm(answers); });
  // Nothing comes of this touch: the list of codes below has no entry for it.
  waiter.Touch({2, 2});
  waiter.Do([] { PostKey(key::kEscape); });
  // Cancel has Escape for its key.
  EXPECT_EQ(answers.codes, std::vector<CommandCode>{kCancel});
  // The form ended by its Cancel button and not by being left, so no exit is recorded.
  EXPECT_EQ(ToolbarResult, ToolbarChoice::kNone);
}

TEST(Window, AnOpenDialogDimsAndDisablesTheWindowUnderIt) {
  std::vector<CommandCode> outer_codes;
  Operator waiter([&] {
    Window outer({0, 0, 60, 40}, "Outer");
    Botao nested(outer, {1, 1, 10, 6}, "Details", kNested);
    Botao print(outer, {12, 1, 10, 6}, "Print", kPrint, {}, key::kF2);
    for (CommandCode code = kNoCommand; code != kPrint;) {
      code = outer.Run();
      outer_codes.push_back(code);
      if (code == kNested) {
        Window dialog({20, 20, 30, 10}, "Details");
        OkButton ok(dialog, {1, 1}, kOk);
        // Shown before Run so that the active windows can be checked: the dialog takes the place
        // of the outer window in that list.
        dialog.show();
        EXPECT_EQ(ActiveWindows(), std::vector<Window*>{&dialog});
        // After this the dialog goes out of scope, and the loop runs the outer window again.
        EXPECT_EQ(dialog.Run(), kOk);
      }
    }
  });
  waiter.Press("Details");
  EXPECT_EQ(waiter.Title(), "Details");
  EXPECT_FALSE(waiter.Shows("Print"));
  waiter.PressKey(key::kF2);  // The window under the dialog does not hear it.
  waiter.Press("OK");
  EXPECT_EQ(waiter.Title(), "Outer");
  waiter.Press("Print");
  EXPECT_TRUE(waiter.Finished());
  // F2 pressed during the dialog left no kPrint here; the one at the end comes from the touch.
  EXPECT_EQ(outer_codes, (std::vector<CommandCode>{kNested, kPrint}));
}

TEST(Window, PassModesLeaveTheKeyForTheCaller) {
  std::vector<KeyCode> passed;
  Operator waiter([&] {
    Window window({0, 0, 30, 10}, "Keys");
    Botao ok(window, {1, 1, 10, 6}, "OK", kOk, {}, key::kEnter);
    // With kAllKeys even Enter, the key of the OK button, ends the run without a command and waits
    // for the caller to take it.
    EXPECT_EQ(window.Run({.pass = PassMode::kAllKeys}), kNoCommand);
    passed.push_back(GetKey().code);
    // With kUnboundKeys the run ends on a key that no button has. PeepKey looks at it without
    // taking it out of the queue.
    EXPECT_EQ(window.Run({.pass = PassMode::kUnboundKeys}), kNoCommand);
    passed.push_back(PeepKey()->code);
    // Left in the queue, it is not seen again.
    EXPECT_EQ(window.Run(), kOk);
  });
  waiter.PressKey(key::kEnter);
  waiter.Type("ab");
  waiter.PressKey(key::kEnter);
  EXPECT_TRUE(waiter.Finished());
  // The "a" left queued was dropped as the window ran again, and "b" was of no use to it.
  EXPECT_EQ(passed, (std::vector<KeyCode>{key::kEnter, 30}));
}

TEST(Window, TheKeyboardAloneMovesTheFocusAndPresses) {
  std::vector<CommandCode> codes;
  Operator waiter([&] {
    Window window({0, 0, 40, 10}, "Keys");
    Botao first(window, {1, 1, 10, 6}, "First", 11);
    Botao second(window, {12, 1, 10, 6}, "Second", 12);
    Botao third(window, {23, 1, 10, 6}, "Third", 13);
    while (codes.size() < 3) codes.push_back(window.Run());
  });
  // Tab gives the focus to "First" and the space bar presses it: 11.
  waiter.PressKey(key::kTab).PressKey(key::kSpace);
  // Two steps to the right reach "Third", and Enter presses it: 13.
  waiter.PressKey(key::kRight).PressKey(key::kRight).PressKey(key::kEnter);
  // Shift and Tab go one back to "Second": 12.
  waiter.PressKey(key::kTab | key::kShift).PressKey(key::kSpace);
  EXPECT_EQ(codes, (std::vector<CommandCode>{11, 13, 12}));
}

TEST(Window, AFingerThatSlidesOffAButtonDoesNotPressIt) {
  std::vector<CommandCode> codes;
  Operator waiter([&] {
    Window window({0, 0, 40, 10}, "Slide");
    Botao print(window, {1, 1, 10, 6}, "Print", kPrint);
    Botao ok(window, {20, 1, 10, 6}, "OK", kOk);
    for (CommandCode code = kNoCommand; code != kOk;) codes.push_back(code = window.Run());
  });
  const PixelRect print = waiter.Find("Print")->area();
  // The finger goes down on the button and up 40 pixels beyond its right edge at the same height.
  // The release decides, so no kPrint is recorded.
  waiter.Drag(print.centre(), {print.right() + 40, print.centre().y});
  waiter.Press("OK");
  EXPECT_EQ(codes, std::vector<CommandCode>{kOk});
}

TEST(Window, StaysOnTheScreenUnlessItsFrameIsHidden) {
  Window moved({75, 58, 20, 10}, "Moved");
  // The frame makes 20 x 10 into 22 x 14: a cell at each side, three rows above and one below.
  // Pushed back onto the 80 x 60 grid, it starts at 80 - 22 = 58 and 60 - 14 = 46.
  EXPECT_EQ(moved.area(), CellsToPixels({58, 46, 22, 14}));
  // One cell left and three rows up put the frame just outside, so the inside covers the grid
  // exactly and is not moved.
  Window hidden_frame({-1, -3, 80, 60}, "Full");
  EXPECT_EQ(hidden_frame.ToPixels({0, 0, 80, 60}), CellsToPixels({0, 0, 80, 60}));
  Window too_wide({0, 0, 100, 10}, "Wide");
  // With false the window goes where it is told, even past the edge of the screen.
  too_wide.Move({-5, 70}, false);
  EXPECT_EQ(too_wide.place().x, -5);
}

// A dialog centred over a window whose title row it would share stands below that title, so that
// each close button keeps its own row; one elsewhere stays in the middle.
TEST(Window, ACentredDialogKeepsOffTheTitleRowOfTheWindowUnderIt) {
  const CellRect room = WorkArea();
  Window outer({0, 0, 58, 52}, "Cashier operations");
  outer.show();
  Window dialog({0, 0, 44, 52}, "Cashier Report");
  dialog.Centre();
  // The framed title is three rows high.
  EXPECT_GE(dialog.place().y, outer.place().y + 3);
  EXPECT_LE(dialog.area().bottom(), CellsToPixels(room).bottom());
  Window small({0, 0, 20, 10}, "Small");
  small.Centre();
  // Ten rows and four of frame make the 14 that is centred in the work area.
  EXPECT_EQ(small.place().y, room.y + (room.height - 14) / 2);
}

// A layout made for the wide screen, on the portrait one, and one taller than the wide screen.
TEST(Window, OneLargerThanTheScreenShowsWholeInSmallerCells) {
  struct Case {
    ScreenSetup setup;
    CellRect place;
  };
  // The first is 71 cells wide on the upright screen; the second has 70 rows where the wide screen
  // has 60.
  for (const Case& c : {Case{{.portrait = true}, {30, 2, 71, 56}}, Case{{}, {0, 0, 50, 70}}}) {
    ChangeScreenMode(c.setup);
    const PixelRect screen = CellsToPixels(WholeGrid());
    std::vector<CommandCode> codes;
    Operator waiter([&] {
      Window window(c.place, "Settings");
      // Placed from the far corner, where a mistake in the size of the cells would show most.
      StandardButtons buttons(window, {c.place.width - 11, c.place.height - 20}, kOk, kCancel);
      // Its rows are as high as the window's cells make them, in input as in drawing.
      Lista list(window, {1, 1, 20, 40}, "Tables", kPrint);
      for (int table = 1; table <= 30; ++table) list.AddItem(Format("Table %d", table), table);
      EXPECT_EQ(window.width(), c.place.width);
      // An area that equals its own intersection with the screen lies wholly on it.
      EXPECT_EQ(screen.Intersection(window.area()), window.area());
      // It fills the screen one way and stands in the middle the other way, to within the
      // screen cell that its frame is rounded to.
      const PixelRect area = window.area();
      EXPECT_LE(std::abs((area.x - screen.x) - (screen.right() - area.right())),
                2 * ScreenCellWidth());
      EXPECT_LE(std::abs((area.y - screen.y) - (screen.bottom() - area.bottom())),
                2 * ScreenCellHeight());
      const PixelPoint cell = window.CellSize();
      EXPECT_LT(cell.x, ScreenCellWidth());
      // The same share smaller on both sides, and the screen's own cells are left as they were.
      EXPECT_EQ(cell.x * ScreenCellHeight(), cell.y * ScreenCellWidth());
      EXPECT_EQ(CellWidth(), ScreenCellWidth());
      for (CommandCode code = kNoCommand; code != kOk;) {
        code = window.Run();
        // The list answers with kPrint; the selected table is recorded in its place, so 17 proves
        // that the touch hit the row that was drawn there.
        codes.push_back(code == kPrint ? list.SelectedCode() : code);
      }
    });
    waiter.Choose("Table 17");
    ASSERT_TRUE(waiter.Find("OK"));
    EXPECT_EQ(screen.Intersection(waiter.Find("OK")->area()), waiter.Find("OK")->area());
    waiter.Press("OK");
    EXPECT_TRUE(waiter.Finished());
    EXPECT_EQ(codes, (std::vector<CommandCode>{17, kOk}));
  }
  // The mode belongs to the whole program, so the next test gets the usual one back.
  ChangeScreenMode({});
}

TEST(Window, WidgetsOutliveTheirWindowAndJoinAnother) {
  // Declared before the window, so it is still there when the window goes.
  Botao button(nullptr, {1, 1, 10, 6}, "Loose", 5);
  {
    Window window({0, 0, 20, 10}, "Short");
    window.Add(button);
    EXPECT_EQ(button.window(), &window);
    // This one is built by the window itself, and it counts among the widgets like the one added
    // from outside.
    window.Add<Botao>({12, 1, 6, 6}, "Owned", 6);
    EXPECT_EQ(window.widgets().size(), 2u);
  }
  // The closing window let go of the button. Without a window it has no cells to measure with, so
  // its area is empty.
  EXPECT_EQ(button.window(), nullptr);
  EXPECT_EQ(button.area(), PixelRect{});
}

TEST(Window, APressRedrawsOnlyTheButtonsCells) {
  // Notes the cells of each repaint. Nothing below registers it, so building it is enough.
  struct Repaints : ScreenObserver {
    void OnRepainted(CellRect cells) override { repainted.push_back(cells); }
    std::vector<CellRect> repainted;
  } repaints;
  Operator waiter([&] {
    Window window({0, 0, 70, 50}, "Many");
    std::vector<std::unique_ptr<Botao>> buttons;
    // Six columns by five rows: for i = 7 the button stands at x = 1 + 1 * 11 = 12 and y = 1 + 1 *
    // 7 = 8.
    for (int i = 0; i < 30; ++i) {
      buttons.push_back(std::make_unique<Botao>(
          window, CellRect{1 + (i % 6) * 11, 1 + (i / 6) * 7, 10, 6}, "Item", i + 1));
    }
    window.Run();
  });
  // Drops the repaints made by opening the window, so that those of the press are left.
  repaints.repainted.clear();
  const CellRect button = PixelsToCells(waiter.Find("Item")->area());
  waiter.Press("Item");
  ASSERT_FALSE(repaints.repainted.empty());
  for (const CellRect& cells : repaints.repainted) {
    // True when the repainted cells lie wholly inside the button.
    EXPECT_EQ(cells.Intersection(button), cells);
  }
}

// The failure raised by Operator is what is wanted: EXPECT_NONFATAL_FAILURE passes when the block
// gives one such failure with this text in it.
TEST(Window, TheOperatorFailsACaptionThatDoesNotFit) {
  EXPECT_NONFATAL_FAILURE(
      {
        Operator waiter([] {
          Window window({0, 0, 20, 10}, "Tight");
          Botao tight(window, {1, 1, 3, 2}, "Extraordinarily long caption for this", 1);
          window.Run();
        });
        waiter.Refresh();
      },
      "does not fit its widget");
}

// Two captioned fields a row too close, and what may lie on something else without hiding it.
TEST(Window, ControlsThatLiePartlyOnOneAnotherAreFound) {
  // A captioned field is six rows high, so the first covers rows 1 to 6 and the second starts on
  // row 6. The third starts on 14, after the second has ended on 11.
  Window window({0, 0, 40, 30}, "Fields");
  TextBox first(window, {1, 1, 20}, "In Filter");
  TextBox second(window, {1, 6, 20}, "Out Filter");
  TextBox apart(window, {1, 14, 20}, "Apart");
  Relevo frame(window, {0, 0, 30, 22});
  Texto label(window, {2, 2}, "Over the first");
  Botao board(window, {22, 1, 16, 20}, "Board", 1);
  // Lies wholly on the board, which does not count as a clash; neither do the frame and the label.
  Botao on_board(window, {24, 3, 6, 6}, "On the board", 2);
  window.show();

  const auto overlapping = window.OverlappingControls();
  ASSERT_EQ(overlapping.size(), 1u);
  EXPECT_EQ(overlapping[0].first, &first);
  EXPECT_EQ(overlapping[0].second, &second);
  // A hidden field covers nothing, so the pair disappears from the answer.
  second.SetVisible(false);
  EXPECT_TRUE(window.OverlappingControls().empty());
  window.hide();
}

TEST(Window, TheOperatorFailsControlsThatLieOnOneAnother) {
  EXPECT_NONFATAL_FAILURE(
      {
        Operator waiter([] {
          Window window({0, 0, 30, 20}, "Close");
          TextBox first(window, {1, 1, 20}, "Name");
          // Starts on row 5 while the first field reaches row 6.
          TextBox second(window, {1, 5, 20}, "Terminals");
          window.Run();
        });
        waiter.Refresh();
      },
      "lie on one another");
}

}  // namespace

namespace {

TEST(Window, CodesAreWideAndMayBeNegativeButMinusOneIsInert) {
  std::vector<CommandCode> codes;
  // Needs more than 32 bits, so a code cut to an int on its way would be noticed.
  constexpr CommandCode kWide = CommandCode{1} << 40;
  Operator waiter([&] {
    Window window({0, 0, 40, 10}, "Codes");
    Botao inert(window, {1, 1, 10, 6}, "Inert", kNoCommand);
    Botao negative(window, {12, 1, 10, 6}, "Negative", -7);
    Botao wide(window, {23, 1, 10, 6}, "Wide", kWide);
    while (codes.size() < 2) codes.push_back(window.Run());
  });
  // The press on "Inert" does not end the run: three presses give two codes.
  waiter.Press("Inert").Press("Negative").Press("Wide");
  EXPECT_EQ(codes, (std::vector<CommandCode>{-7, kWide}));
}

}  // namespace

namespace {

TEST(Window, ALoopWithoutAWindowHandsPressesToTheHook) {
  std::vector<std::pair<std::string, CommandCode>> heard;
  // Hears the presses on windows other than the one that runs.
  window_hooks.other_window_result = [&](Window& window, CommandCode code) {
    heard.push_back({window.title(), code});
  };
  CommandCode ended = 0;
  Operator waiter([&] {
    Window panel({0, 0, 20, 10}, "Panel");
    Botao call(panel, {1, 1, 10, 6}, "Call", 31);
    panel.show();
    Window beside({30, 0, 20, 10}, "Beside");
    Botao done(beside, {1, 1, 10, 6}, "Done", 32);
    beside.show(false);  // The panel stays active under it.
    EXPECT_EQ(ActiveWindows().size(), 2u);
    // Without a window of its own the loop has nobody to answer, so "Call" goes to the hook and
    // the loop goes on until the refresh below.
    EXPECT_EQ(Window::RunLoop(nullptr, {.timeout = kTicksPerSecond}), kNoCommand);
    // Now "Beside" runs: "Call" on the panel goes to the hook again, and "Done" comes back as the
    // result.
    ended = beside.Run();
  });
  waiter.Press("Call");
  EXPECT_EQ(heard, (std::vector<std::pair<std::string, CommandCode>>{{"Panel", 31}}));
  waiter.Do([] { PostRefreshEvent(); });  // Ends the loop without a window.
  waiter.Press("Call").Press("Done");
  EXPECT_TRUE(waiter.Finished());
  EXPECT_EQ(ended, 32);
  EXPECT_EQ(heard.size(), 2u);
  // The hook holds a reference to a local list, so it must go before the test ends.
  window_hooks = {};
}

}  // namespace

namespace {

TEST(Window, ALongTitleShrinksAndOneTooLongFailsTheTest) {
  // At 40 cells the title fits once it is shrunk; at the 6 cells below it does not fit at all.
  Window roomy({0, 0, 40, 10}, "Daily report of the cashier of the terrace bar");
  EXPECT_TRUE(roomy.TitleFits());
  EXPECT_NONFATAL_FAILURE(
      {
        Operator waiter([] {
          Window narrow({0, 0, 6, 4}, "Daily report of the cashier of the terrace bar");
          narrow.Run();
        });
        waiter.Refresh();
      },
      "does not fit its window");
}

}  // namespace

namespace {

TEST(Window, AnExitableWindowLeftAloneIsLeftAfterTheInactivityTimeOut) {
  TestClock clock;
  ClearExitRequest();
  // Thirty seconds. The touch comes after 20, another 20 do not reach the limit, and 11 more make
  // 31 since the touch.
  InactivityTimeout = 30 * kTicksPerSecond;
  bool ended = false;
  Operator waiter([&] {
    Window window({0, 0, 30, 10}, "Idle");
    Botao ok(window, {1, 1, 10, 6}, "Touch", 5);
    // The touch gives 5 and the loop goes on; kNoCommand is the sign that the window was left.
    while (window.Run({.exitable = true}) != kNoCommand) {
    }
    ended = true;
  });
  waiter.LetTimePass(clock, 20'000).Press("Touch").LetTimePass(clock, 20'000);
  EXPECT_FALSE(ended);  // The touch started the time again.
  waiter.LetTimePass(clock, 11'000);
  EXPECT_TRUE(ended);
  EXPECT_EQ(ToolbarResult, ToolbarChoice::kEscape);
  // Other exitable windows read the same variable, so it goes back to zero.
  InactivityTimeout = 0;
}

}  // namespace

namespace {

// Brings the frame up to date before reading, so that the colour includes what was just shown,
// moved or hidden.
Rgb ShownAt(PixelPoint point) {
  UpdateScreen();
  return FrameBitmap().GetPixelRGB(point);
}

// Between 0 and 765; enough to tell dimmed from bright.
int Lightness(Rgb rgb) { return rgb.red + rgb.green + rgb.blue; }

TEST(Window, TheWindowUnderADialogIsDimmedUntilItGoes) {
  Window under({0, 0, 60, 40}, "Under");
  under.show();
  // The cell in row 30 lies inside this window but below the dialog, which covers rows near the
  // top.
  const PixelPoint outside_dialog = under.ToPixels({2, 30, 1, 1}).centre();
  const Rgb bright = ShownAt(outside_dialog);
  {
    Window dialog({20, 5, 20, 10}, "Dialog");
    dialog.show();
    // The margin of 60 keeps a slight change of shade from passing for dimming.
    EXPECT_LT(Lightness(ShownAt(outside_dialog)), Lightness(bright) - 60);
    Window beside({40, 30, 10, 5}, "Beside");
    beside.show(false);  // Leaves the dialog active, and so undimmed.
    const PixelPoint in_dialog = dialog.ToPixels({1, 8, 1, 1}).centre();
    EXPECT_EQ(ShownAt(in_dialog), CurrentTheme().Surface());
    EXPECT_EQ(ActiveWindows(), (std::vector<Window*>{&beside, &dialog}));
  }
  // Both windows of the block are gone, and the colour must return exactly.
  EXPECT_EQ(ShownAt(outside_dialog), bright);
}

TEST(Window, MovingAShownWindowRepaintsWhereItWasAndWhereItGoes) {
  Window window({0, 0, 20, 10}, "Moving");
  window.show();
  // Taken before the move, because ToPixels follows the window afterwards.
  const PixelPoint was = window.ToPixels({1, 1, 1, 1}).centre();
  const Rgb inside = ShownAt(was);
  window.Move({40, 30});
  EXPECT_NE(ShownAt(was), inside);
  EXPECT_EQ(ShownAt(window.ToPixels({1, 1, 1, 1}).centre()), inside);
  window.hide();
  // With the window hidden, the new place shows the same as the place it left: what lies behind.
  EXPECT_EQ(ShownAt(window.ToPixels({1, 1, 1, 1}).centre()), ShownAt(was));
}

TEST(Window, AButtonOnTheFirstRowStandsClearOfTheTitleBand) {
  Window window({10, 10, 30, 10}, "Payment");
  Botao first(window, {0, 0, 10, 5}, "Cash", 5);
  window.show();
  const PixelRect button = first.area();
  const int x = button.centre().x;
  // Two pixels below the top of the frame is still the band of the title.
  EXPECT_NE(ShownAt({x, window.area().y + 2}), CurrentTheme().Surface());  // The band.
  // The rows right above the button are the window's own surface.
  EXPECT_EQ(ShownAt({x, button.y - 2}), CurrentTheme().Surface());
  // The surface must reach up over the whole gap that the theme keeps under a title.
  EXPECT_EQ(ShownAt({x, button.y - CurrentTheme().TitleGap()}), CurrentTheme().Surface());
}

}  // namespace

namespace {

TEST(Window, OpenWindowsFollowAChangeOfLanguage) {
  RS_dictionary dictionary;
  dictionary.AddLanguage("en-GB");
  dictionary.Add("pt-PT", "Print", "Imprimir");
  SetProgramDictionary(dictionary);
  SetCurrentLanguage("en-GB");
  std::string before;
  Operator waiter([&] {
    Window window({0, 0, 30, 10}, "Language");
    Botao print(window, {1, 1, 10, 6}, "Print", 1);
    window.Run();
  });
  const Grob* print = waiter.Find("Print");
  ASSERT_NE(print, nullptr);
  const PixelPoint middle = print->area().centre();
  // A strip of 41 pixels, 8 below the middle of the button, taken once for each language.
  std::vector<Rgb> english;
  for (int x = -20; x <= 20; ++x)
    english.push_back(FrameBitmap().GetPixelRGB({middle.x + x, middle.y + 8}));
  waiter.Do([] { SetCurrentLanguage("pt-PT", true); });
  // The widget found before the change is still the same one; its text is translated when asked
  // for.
  EXPECT_EQ(print->ShownText(), "Imprimir");
  std::vector<Rgb> portuguese;
  for (int x = -20; x <= 20; ++x)
    portuguese.push_back(FrameBitmap().GetPixelRGB({middle.x + x, middle.y + 8}));
  EXPECT_NE(english, portuguese);  // Painted again, in the new words.
  // The button is now found under its new word.
  waiter.Press("Imprimir");
  EXPECT_TRUE(waiter.Finished());
}

}  // namespace

namespace {

TEST(Window, ACardReadEndsTheRunForTheScreenToReadIt) {
  std::string read;
  Operator waiter([&] {
    Window window({0, 0, 30, 10}, "Pass your card");
    while (!CardReadReady()) window.Run();
    // Run ends without handing over the card, so the text is fetched here once CardReadReady says
    // so.
    read = CardReadText();
  });
  waiter.Do([] { DeliverCardRead("4711", CardKind::kMagnetic); });
  EXPECT_TRUE(waiter.Finished());
  EXPECT_EQ(read, "4711");
}

}  // namespace
