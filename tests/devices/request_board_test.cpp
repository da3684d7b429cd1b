/*
 * Checks how the request board lays out, draws and operates its tickets. Some tests send request
 * messages to a running screen, draw it into a 640 x 480 bitmap and read single pixels back, while
 * one asks the layout function alone where a ticket would end. The last two run the board under an
 * Operator, whose lambda is the program and whose touches and keys are then played against it.
 * Ages come from the fixture's clock, which the tests advance by hand.
 */
#include "service/production/request_board.h"

#include <gmock/gmock.h>

#include "request_screen_fixture.h"
#include "screen/display.h"
#include "screen/window.h"
#include "support/operator.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/site.h"

namespace {

using testing::SizeIs;

// The 60-row grid of a 640 x 480 screen: 8 pixels a row, so a column is 600 units of 0.8 pixels.
constexpr BoardMetrics kSmallScreen{.width = 640, .row_height = 8, .column_width = 8, .rows = 60};
constexpr int kNormalFont = 1;  // Lines of 30 units.

class RequestBoard : public RequestScreenSite {
 protected:
  // Builds a request without sending a message, for the layout test, which varies the number of
  // lines. The sequence numbers count from 1, so no two lines share one.
  static ReqDoc Ticket(int lines) {
    ReqDoc request;
    request.process = 12;
    for (int i = 0; i < lines; ++i) request.lines.push_back(Line(kSoup, "Soup", 1, i + 1));
    return request;
  }

  static Rgb Pixel(const gtrl_bitmap& bitmap, int x, int y) { return bitmap.GetPixelRGB({x, y}); }
};

TEST_F(RequestBoard, HeadsATicketWithItsAgeAndTitleAndLightsItsLampByAge) {
  const auto screens = Screens(1);
  Device01010004& screen = *screens[0];
  screen.Message(TwoSoups());
  clock.AdvanceMs(75'000);
  screen.Poll();
  const ReqDoc& request = screen.requests()[0];
  EXPECT_EQ(TicketHeading(request), "01:15 Table 7");
  // 75 s is half of the default NORMAL delay of 150 s, so the request is still new. The second
  // advance brings it to exactly 150 s, where it reaches the next age and the lamp changes to
  // palette entry 30.
  EXPECT_EQ(AgeLampColour(request), 215);

  clock.AdvanceMs(75'000);
  screen.Poll();
  EXPECT_EQ(TicketHeading(screen.requests()[0]), "02:30 Table 7");
  EXPECT_EQ(AgeLampColour(screen.requests()[0]), 30);

  // Lines still being typed have no process yet, and a light blue lamp.
  screen.Message(RequestData(8, -3, 0, "Table 8", {Line(kSoup, "Soup", 1, 1)}));
  EXPECT_EQ(AgeLampColour(screen.requests()[1]), 89);

  // On the board: the lamp at the heading's right end.
  gtrl_bitmap board(640, 480);
  DrawRequestBoard(board, screen, kSmallScreen);
  // A third of the width is 213 pixels; less the 5 pixel margin and two cells of 8 this gives x =
  // 192. Row 10 lies within the heading, which covers units 5 to 35, or pixels 4 to 28.
  const int lamp_x = 640 / 3 - 5 - 2 * 8;
  EXPECT_EQ(Pixel(board, lamp_x, 8 + 2), PaletteColour(30));
}

TEST_F(RequestBoard, KeepsTwoToFourColumnsAndTheFontsItHas) {
  // Settings out of range are brought to the nearest limit instead of being refused: 1 column
  // becomes 2, 9 become 4, and font 7 becomes 2.
  const struct {
    std::string setting;
    int columns;
  } cases[] = {{"COLS=1", 2}, {"COLS=3", 3}, {"COLS=9", 4}};
  for (const auto& test : cases) {
    const auto screens = Screens(1, {test.setting, "FONTSIZE=7"});
    EXPECT_EQ(screens[0]->Columns(), test.columns) << test.setting;
    EXPECT_EQ(screens[0]->FontChoice(), 2);
  }
}

TEST_F(RequestBoard, LaysTicketsDownTheColumnsAndOnIntoTheNext) {
  const struct {
    const char* what;
    int lines;
    int position;
    int end;
  } cases[] = {
      {"a heading, two lines and the gap", 2, 5, 105},
      {"lines that go on at the top of the next column", 4, 500, 670},
      {"no room for two lines after it: the next begins a column", 2, 445, 605},
      {"the last column keeps room for the buttons", 1, 1700, kTicketDoesNotFit},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(RequestTicketEnd(Ticket(test.lines), test.position, 3, kNormalFont, kSmallScreen),
              test.end)
        << test.what;
  }
}

TEST_F(RequestBoard, ShowsAnOverflowSignForTicketsThatDoNotFit) {
  const auto screens = Screens(1);
  Device01010004& screen = *screens[0];
  const int sign_x = 61 * 8 + 12;
  const int sign_y = 59 * 8 + 2;  // Under the pictures, inside the white.
  gtrl_bitmap board(640, 480);

  screen.Message(TwoSoups());
  DrawRequestBoard(board, screen, kSmallScreen);
  EXPECT_NE(Pixel(board, sign_x, sign_y), PaletteColour(255));

  // Tables 8 to 49 add 42 tickets to the first. One takes 30 + 30 + 10 = 70 units, so a column
  // holds 8 and the three default columns 24; 43 cannot fit.
  for (int table = 8; table < 50; ++table) screen.Message(TwoSoups(table, table + 100));
  DrawRequestBoard(board, screen, kSmallScreen);
  EXPECT_EQ(Pixel(board, sign_x, sign_y), PaletteColour(255));
  EXPECT_EQ(Pixel(board, 61 * 8 + 1, 55 * 8 + 4), PaletteColour(0));
}

TEST_F(RequestBoard, DrawsTheProductionBuffersOrdersWhiteOnBlack) {
  const auto screens = Screens(1);
  Device01010004& screen = *screens[0];
  screen.Message(TwoSoups(7, 12));
  // The text area of the first line, at its right end where no letter reaches.
  const PixelPoint paper{640 / 3 - 5 - 3 - 4, (5 + 30 + 15) * 8 / 10};
  gtrl_bitmap board(640, 480);
  DrawRequestBoard(board, screen, kSmallScreen);
  EXPECT_EQ(board.GetPixelRGB(paper), PaletteColour(255));

  ASSERT_TRUE(gtrlsc01.Open());
  // The setting holds the table number of the request sent above. The request itself is unchanged,
  // so the second drawing differs by the setting alone.
  ASSERT_TRUE(SetConfigText("PPBUFT", "7"));
  DrawRequestBoard(board, screen, kSmallScreen);
  EXPECT_EQ(board.GetPixelRGB(paper), PaletteColour(0));
}

TEST_F(RequestBoard, TheKeysAndATouchSelectBumpAndRecall) {
  const auto screens = Screens(1, {"MARKPROD=0"});
  Device01010004& screen = *screens[0];
  Operator cook([&] {
    for (int table = 7; table <= 9; ++table) {
      screen.Message(TwoSoups(table, table + 100));
      // The second between the orders gives them different arrival times, which a recall needs to
      // put a request back in its old place.
      clock.AdvanceMs(1000);
    }
    Window desk({0, 0, 20, 10}, "Desk");
    desk.Run({.exitable = true});
  });
  ASSERT_TRUE(IsRequestScreenOpen());
  EXPECT_EQ(cook.Title(), "");

  // The second ticket starts below the first's 105 units. Touches are in pixels, and rows are
  // not 10 pixels high.
  const BoardMetrics metrics = CurrentBoardMetrics();
  ASSERT_NE(metrics.row_height, 10);
  cook.Touch({40, metrics.ToPixels(125)});
  EXPECT_EQ(screen.selected(), 1);
  cook.PressKey(key::kDelete);
  ASSERT_THAT(screen.requests(), SizeIs(2));
  EXPECT_EQ(screen.requests()[1].accumulator, 9);

  cook.PressKey(key::kPageUp);
  EXPECT_EQ(screen.selected(), 0);
  // Table 8 returns between 7 and 9, not at the end, because a recall goes by arrival.
  cook.PressKey(key::kInsert);
  ASSERT_THAT(screen.requests(), SizeIs(3));
  EXPECT_EQ(screen.requests()[1].accumulator, 8);
  cook.PressKey(key::kPageDown).PressKey(key::kPageDown);
  EXPECT_EQ(screen.selected(), 2);

  // The bump button, then the close button's key.
  cook.Touch({(GridColumns() - 10) * CellWidth(), (GridRows() - 3) * CellHeight()});
  EXPECT_THAT(screen.requests(), SizeIs(2));
  cook.PressKey(key::kEscape);
  EXPECT_FALSE(IsRequestScreenOpen());
  EXPECT_EQ(cook.Title(), "Desk");
  cook.PressKey(key::kEscape);
  EXPECT_TRUE(cook.Finished());
}

TEST_F(RequestBoard, OpensFromTheMenusAndClosesWhenItsScreenStops) {
  const auto screens = Screens(1);
  Operator cook([&] {
    OpenRequestScreenBoard();
    Window desk({0, 0, 20, 10}, "Desk");
    desk.Run({.exitable = true});
  });
  ASSERT_TRUE(IsRequestScreenOpen());
  // The board has no other screen to show, so stopping this one must also take its window down and
  // give the desk back.
  cook.Do([&] { screens[0]->Stop(true); });
  EXPECT_FALSE(IsRequestScreenOpen());
  EXPECT_EQ(cook.Title(), "Desk");
  cook.PressKey(key::kEscape);
  EXPECT_TRUE(cook.Finished());
}

}  // namespace
