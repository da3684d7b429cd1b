#pragma once

// The board of the Request Screens: a full-screen window of tickets in columns, each a black
// heading with the request's age, its title and an age lamp, over its order lines. The cook
// selects with Page Up and Page Down or a touch, bumps with Delete or the bump button and
// recalls with Insert. One board exists at a time and shows one Request Screen.
//
// Positions down the columns are counted in tenths of a grid row; a ticket that does not fit in
// the rest of its column goes on at the top of the next one.

#include "screen/bitmap.h"
#include "service/production/request_screen.h"

// A ticket that would not fit on the board.
inline constexpr int kTicketDoesNotFit = 4000;
// Where the first ticket of a column starts, and the gap below each ticket.
inline constexpr int kBoardTopMargin = 5;
inline constexpr int kTicketGap = 10;

// What the board's arithmetic needs of the screen.
struct BoardMetrics {
  int width = 0;       // Pixels.
  int row_height = 0;  // Pixels of a grid row.
  int column_width = 0;
  int rows = 0;  // Of the grid.

  int column_units() const { return rows * 10; }
  int ToPixels(int units) const { return units * row_height / 10; }
  int ToUnits(int pixels) const { return row_height > 0 ? pixels * 10 / row_height : 0; }
};
BoardMetrics CurrentBoardMetrics();

// Line height in units, for the font choice 0..2.
inline int TicketLineHeight(int font) { return 10 * font + 20; }

// Where the ticket that starts at `position` ends, or kTicketDoesNotFit, without drawing it.
int RequestTicketEnd(const ReqDoc& request, int position, int columns, int font,
                     const BoardMetrics& metrics);
// Draws the ticket, and answers as RequestTicketEnd does.
int DrawRequestTicket(gtrl_bitmap& bitmap, const ReqDoc& request, int position, bool selected,
                      int columns, int font, bool follow_table, const BoardMetrics& metrics);
// Draws the whole board of the screen into the area.
void DrawRequestBoard(gtrl_bitmap& bitmap, const Device01010004& screen,
                      const BoardMetrics& metrics);
// Selects the ticket that the touch, in pixels from the board's corner, falls on.
void PressRequestBoard(PixelPoint point);
// The request under the point of the board, in pixels; -1 for none.
int RequestAtPoint(const Device01010004& screen, PixelPoint point, const BoardMetrics& metrics);
// The heading of a ticket: its age as minutes and seconds, and its title.
std::string TicketHeading(const ReqDoc& request);
// The palette index of the ticket's age lamp.
Colour AgeLampColour(const ReqDoc& request);

// Builds and runs the board on the screen until it is closed, or the screen stops.
void OpenRequestBoard(Device01010004& screen);
// Brings the board up for this screen, or makes it the one shown.
void ShowRequestBoard(Device01010004& screen);
bool RequestBoardShows(const Device01010004& screen);
// The board closes at its next turn.
void ForgetRequestBoard(const Device01010004& screen);
