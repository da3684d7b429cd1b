// The board window of the Request Screens, and how its tickets are laid out and drawn.

#include <algorithm>
#include <array>

#include "core/format.h"
#include "printing/production_planning.h"
#include "screen/display.h"
#include "screen/font.h"
#include "screen/input.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/paint_box.h"
#include "screen/window.h"
#include "service/production/request_board.h"

namespace {

// The board's colours, palette indices.
constexpr Colour kBoardBackground = 86;
constexpr Colour kColumnStripe = 43;
constexpr Colour kTicketInk = 0;
constexpr Colour kHeadingText = 255;
constexpr Colour kLinePaper = 255;
constexpr Colour kCancellationText = 180;
constexpr Colour kSelectionMargin = 255;
constexpr Colour kUnregisteredLamp = 89;
// Indexed by the request's state, so it needs an entry for each step from new to serious.
constexpr std::array<Colour, 4> kAgeLamps = {215, 30, 210, 180};
// Indexed by the low three bits of the request's colour number, so the eight entries and the mask
// in DrawRequestLine must change together. A registered order's colour number is its process:
// process 13 takes entry 5.
constexpr std::array<Colour, 8> kQuantityCells = {89, 104, 107, 194, 197, 212, 129, 198};

// The board's pictures.
constexpr Icon kCloseGlyph = Icon::kCancel;
constexpr Icon kOverflowGlyph = Icon::kChevronRight;
constexpr Icon kBumpGlyph = Icon::kMarkAll;
constexpr Icon kTableClosedGlyph = Icon::kClose;

constexpr int kEdge = 3;        // Pixels of the black edges and the white selection margin.
constexpr int kButtonRows = 7;  // Kept free at the foot of the last column for the buttons.

// The one board there can be at a time, shared by the functions below. The window pointer refers
// to a local of OpenRequestBoard, so it is good only while open is true; shown can be set earlier,
// while the opening still waits in the queue.
struct BoardView {
  DriverHandle<Device01010004> shown;
  bool open = false;
  Window* window = nullptr;
};

BoardView view;

// The ticket texts: the board's font sizes, shrunk where a line would not hold them.
Font TicketFont(int font, int line_pixels) {
  Font sized(static_cast<FontSize>(font + 3));
  sized.typeface = Typeface::kBold;
  while (sized.pixels > 6 && TextHeight(sized) > line_pixels - 2) --sized.pixels;
  return sized;
}

// The font made smaller, where need be, until the text fits the width: nothing is cut off.
Font FittedFont(Font font, std::string_view text, int width) {
  while (font.pixels > 6 && TextWidth(font, text) > width) --font.pixels;
  return font;
}

// Four character cells, and seven tenths of a cell more for each font step: with cells of 8 pixels
// the widths are 32, 37 and 43.
int QuantityCellWidth(int font, const BoardMetrics& metrics) {
  return font * metrics.column_width * 7 / 10 + 4 * metrics.column_width;
}

struct TicketSpan {
  int left = 0;
  int right = 0;
};

// Multiplying before dividing spreads the rounding over the columns. At 1024 pixels and three
// columns the spans are 4 to 336, 345 to 677 and 686 to 1019; the 9 pixels between two tickets
// leave room for a selection margin on either side.
TicketSpan SpanOfColumn(int column, int columns, const BoardMetrics& metrics) {
  return {metrics.width * column / columns + 4, metrics.width * (column + 1) / columns - 5};
}

// Draws through this, or only measures when there is no bitmap.
struct TicketPainter {
  gtrl_bitmap* bitmap = nullptr;
  const ReqDoc& request;
  bool selected = false;
  bool follow_table = false;
  int font = 1;
  const BoardMetrics& metrics;

  Font lines_font{Typeface::kBold, 0};  // Set before drawing: see LinesFont.

  Font TextFont() const { return TicketFont(font, metrics.ToPixels(TicketLineHeight(font))); }

  static int DescriptionWidth(TicketSpan span, int quantity_width) {
    return span.right - span.left - 2 * kEdge - quantity_width - 4;
  }

  // One size for every line of the ticket, small enough for its longest name and quantity.
  Font LinesFont(TicketSpan span) const {
    const int quantity_width = QuantityCellWidth(font, metrics);
    Font fitted = TextFont();
    for (const LinhaDetalhe& line : request.lines) {
      fitted = FittedFont(fitted, line.description, DescriptionWidth(span, quantity_width));
      fitted = FittedFont(fitted, FormatDoubleShort(line.qnt), quantity_width - kEdge);
    }
    return fitted;
  }

  void Heading(TicketSpan span, int top, int bottom) const {
    if (!bitmap) return;
    const PixelRect band{span.left, top, span.right - span.left, bottom - top};
    if (selected) bitmap->FillRect(band.Inset(-kEdge, -kEdge), Ink(kSelectionMargin));
    const int radius = (bottom - top) / 2;
    // Only the top right corner is round.
    bitmap->FillRoundRect(band, radius, Ink(kTicketInk));
    // Two square fills cover the other three corners of the round shape: one the left part at full
    // height, the other everything below the radius.
    bitmap->FillRect({band.x, band.y, band.width - radius, band.height}, Ink(kTicketInk));
    bitmap->FillRect({band.x, band.y + radius, band.width, band.height - radius}, Ink(kTicketInk));

    // The lamp ends one radius short of the right edge, clear of the round corner: with 8 pixel
    // cells and a radius of 12 it is 20 pixels wide.
    const PixelRect lamp{span.right - 4 * metrics.column_width, top + metrics.row_height / 3,
                         4 * metrics.column_width - radius,
                         bottom - top - 2 * (metrics.row_height / 3)};
    const PixelRect heading{band.x + 2, band.y, lamp.x - band.x - 4, band.height};
    const std::string text = TicketHeading(request);
    bitmap->PushClip(heading);
    bitmap->DrawText({heading.x, top + band.height / 2},
                     FittedFont(TextFont(), text, heading.width), Ink(kHeadingText), Align::kLeft,
                     text);
    bitmap->PopClip();
    bitmap->FillRect(lamp, Ink(AgeLampColour(request)));
    bitmap->DrawFrame3D(lamp, true);
    if (follow_table && IsProcessClosed(request.process)) {
      const int size = bottom - top;
      bitmap->DrawIcon({span.right - 8 * metrics.column_width, top}, size, Ink(kHeadingText),
                       Align::kTopLeft, kTableClosedGlyph);
    }
  }

  // One line's frame, and its quantity and description when `line` is given.
  void DrawRequestLine(TicketSpan span, int top, int bottom, const LinhaDetalhe* line) const {
    if (!bitmap) return;
    // Table 0 is ruled out first, or a request without a table would match a buffer table of 0.
    const bool buffer =
        request.accumulator != 0 && request.accumulator == GetProductionBufferTable();
    const Colour paper = buffer ? kTicketInk : kLinePaper;
    const Colour text = request.cancel ? kCancellationText : buffer ? kLinePaper : kTicketInk;
    const int height = bottom - top;
    const int quantity_width = QuantityCellWidth(font, metrics);
    const int text_left = span.left + kEdge + quantity_width;
    if (selected) {
      bitmap->FillRect({span.left - kEdge, top, kEdge, height}, Ink(kSelectionMargin));
      bitmap->FillRect({span.right, top, kEdge, height}, Ink(kSelectionMargin));
    }
    bitmap->FillRect({span.left, top, kEdge, height}, Ink(kTicketInk));
    bitmap->FillRect({span.left + kEdge, top, quantity_width, height},
                     Ink(kQuantityCells[static_cast<std::size_t>(request.color & 7)]));
    bitmap->FillRect({text_left, top, span.right - kEdge - text_left, height}, Ink(paper));
    bitmap->FillRect({span.right - kEdge, top, kEdge, height}, Ink(kTicketInk));
    if (!line) return;
    bitmap->DrawText({text_left - kEdge, top + height / 2}, lines_font, Ink(kTicketInk),
                     Align::kRight, FormatDoubleShort(line->qnt));
    bitmap->PushClip({text_left, top, span.right - kEdge - text_left, height});
    bitmap->DrawText({text_left + 2, top + height / 2}, lines_font, Ink(text), Align::kLeft,
                     line->description);
    bitmap->PopClip();
  }

  void Bottom(TicketSpan span, int y) const {
    if (!bitmap) return;
    if (selected) {
      bitmap->FillRect({span.left - kEdge, y, span.right - span.left + 2 * kEdge, 2 * kEdge},
                       Ink(kSelectionMargin));
    }
    bitmap->FillRect({span.left, y, span.right - span.left, kEdge}, Ink(kTicketInk));
  }
};

// The one walk down a ticket that drawing and the touch test share, so that they agree.
int LayOutTicket(const TicketPainter& painter, int position, int columns) {
  const BoardMetrics& metrics = painter.metrics;
  const int height = metrics.column_units();
  const int lines = painter.request.size();
  const int e = TicketLineHeight(painter.font);
  // A quick refusal over all columns, heading included and the button rows left out. Three columns
  // of 250 units leave 680; with lines of 15 units a ticket of four lines takes 75 and may start
  // at 605 at the latest. Units lost at a column's foot are not counted here, so the loop tests
  // again for running past the last column.
  if (columns * height - kButtonRows * 10 < position + lines * e + e) return kTicketDoesNotFit;

  // A position is one running number through the columns: 520 with columns of 250 units is unit 20
  // of the third.
  int column = position / height;
  int p = position % height;
  TicketSpan span = SpanOfColumn(column, columns, metrics);
  painter.Heading(span, metrics.ToPixels(p), metrics.ToPixels(p + e));
  p += e;
  for (int i = 0; i < lines; ++i) {
    painter.DrawRequestLine(span, metrics.ToPixels(p), metrics.ToPixels(p + e),
                            &painter.request.lines[static_cast<std::size_t>(i)]);
    p += e;
    if (i == lines - 1) {
      painter.Bottom(span, metrics.ToPixels(p));
    } else if (height - e < p) {
      // No room for the next line here: the frame runs down to the foot, and on at the top of
      // the next column.
      painter.DrawRequestLine(span, metrics.ToPixels(p), metrics.ToPixels(height), nullptr);
      // With columns of 250 units and lines of 15, a further line may still start at 235; from 236
      // on it goes to the next column, at the very top, since the frame carries on there.
      ++column;
      if (column >= columns) return kTicketDoesNotFit;
      p = 0;
      span = SpanOfColumn(column, columns, metrics);
    }
  }
  if (lines == 0) painter.Bottom(span, metrics.ToPixels(p));

  p += column * height + kTicketGap;
  // The next ticket must start below the top margin with room for its heading and one line,
  // because the walk has no break between those two. With columns of 250 and lines of 15, a start
  // at 220 stays and 221 moves to the next column. The result may lie past the last column; the
  // first test then refuses the next ticket.
  const int in_column = p % height;
  const int column_top = p - in_column;
  if (in_column < kBoardTopMargin) {
    p = column_top + kBoardTopMargin;
  } else if (height - 2 * e < in_column) {
    p = column_top + height + kBoardTopMargin;
  }
  return p;
}

// Beside the buttons at the foot of the screen.
void DrawOverflowSign(gtrl_bitmap& bitmap, const BoardMetrics& metrics) {
  const int columns = metrics.width / std::max(metrics.column_width, 1);
  const int left = (columns - 19) * metrics.column_width;
  const int top = (metrics.rows - 5) * metrics.row_height;
  const PixelRect sign{left, top, 10 * metrics.column_width, 5 * metrics.row_height};
  bitmap.FillRoundRect(sign, 8, Ink(kTicketInk));
  bitmap.FillRoundRect(sign.Inset(kEdge, kEdge), 5, Ink(kLinePaper));
  const int size = 3 * metrics.row_height;
  for (const int column : {2, 5}) {
    bitmap.DrawIcon({left + column * metrics.column_width, top + metrics.row_height / 2}, size,
                    Ink(kTicketInk), Align::kTopLeft, kOverflowGlyph);
  }
}

}  // namespace

BoardMetrics CurrentBoardMetrics() {
  return {GridColumns() * CellWidth(), CellHeight(), CellWidth(), GridRows()};
}

std::string TicketHeading(const ReqDoc& request) {
  // The minutes run on past the hour: 3700 seconds show as 61:40. An arrival later than the clock
  // shows as 00:00.
  const Ticks age = std::max<Ticks>(0, (TickClock() - request.timestamp) / kTicksPerSecond);
  return Format("%02d:%02d %s", static_cast<int>(age / 60), static_cast<int>(age % 60),
                request.title);
}

Colour AgeLampColour(const ReqDoc& request) {
  if (request.process < 0) return kUnregisteredLamp;
  return kAgeLamps[static_cast<std::size_t>(request.state)];
}

int RequestTicketEnd(const ReqDoc& request, int position, int columns, int font,
                     const BoardMetrics& metrics) {
  // Without a bitmap the painter's methods return at once, so this is the walk alone, and no font
  // needs to be fitted for it.
  return LayOutTicket({.request = request, .font = font, .metrics = metrics}, position, columns);
}

int DrawRequestTicket(gtrl_bitmap& bitmap, const ReqDoc& request, int position, bool selected,
                      int columns, int font, bool follow_table, const BoardMetrics& metrics) {
  // Measured first, so that a ticket that does not fit leaves nothing behind.
  if (RequestTicketEnd(request, position, columns, font, metrics) == kTicketDoesNotFit) {
    return kTicketDoesNotFit;
  }
  TicketPainter painter{.bitmap = &bitmap,
                        .request = request,
                        .selected = selected,
                        .follow_table = follow_table,
                        .font = font,
                        .metrics = metrics};
  // Fitted once, to the first column's width, from which the others differ by a pixel at most.
  // Line heights come from TicketLineHeight and not from this font, so the end measured above
  // still holds.
  painter.lines_font = painter.LinesFont(SpanOfColumn(0, columns, metrics));
  return LayOutTicket(painter, position, columns);
}

void DrawRequestBoard(gtrl_bitmap& bitmap, const Device01010004& screen,
                      const BoardMetrics& metrics) {
  const int columns = screen.Columns();
  const int font = screen.FontChoice();
  bitmap.FillRect({0, 0, metrics.width, metrics.rows * metrics.row_height}, Ink(kBoardBackground));
  const int width = metrics.width / columns;
  for (int i = 0; i < columns; ++i) {
    const int left = width * (256 * i + 110) / 256;
    const int right = width * (256 * i + 146) / 256;
    bitmap.FillRect({left, 0, right - left, metrics.rows * metrics.row_height}, Ink(kColumnStripe));
  }
  int position = kBoardTopMargin;
  const std::vector<ReqDoc>& requests = screen.requests();
  // The end of a ticket is the start of the next. The first that does not fit ends the drawing, so
  // a shorter one behind it is not drawn out of turn.
  for (std::size_t i = 0; i < requests.size() && position != kTicketDoesNotFit; ++i) {
    position =
        DrawRequestTicket(bitmap, requests[i], position, static_cast<int>(i) == screen.selected(),
                          columns, font, screen.FollowsTableState(), metrics);
  }
  if (position == kTicketDoesNotFit) DrawOverflowSign(bitmap, metrics);
}

int RequestAtPoint(const Device01010004& screen, PixelPoint point, const BoardMetrics& metrics) {
  if (metrics.width <= 0) return -1;
  const int columns = screen.Columns();
  const int column = point.x * columns / metrics.width;
  // The touch is in pixels; the tickets are laid out in tenths of a row.
  const int target = metrics.ToUnits(point.y) + column * metrics.column_units();
  int position = kBoardTopMargin;
  // Starting at 0 rather than at the top margin gives the strip above the first ticket to that
  // ticket. Later ranges meet end to end, so a touch in the gap below a ticket, or in the empty
  // foot of a column, selects the ticket before it.
  int previous_end = 0;
  const std::vector<ReqDoc>& requests = screen.requests();
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const int end = RequestTicketEnd(requests[i], position, columns, screen.FontChoice(), metrics);
    if (end == kTicketDoesNotFit) return -1;
    if (previous_end <= target && target < end) return static_cast<int>(i);
    previous_end = end;
    position = end;
  }
  return -1;
}

void PressRequestBoard(PixelPoint point) {
  const std::shared_ptr<Device01010004> shown = view.shown.Lock();
  if (!shown) return;
  const int index = RequestAtPoint(*shown, point, CurrentBoardMetrics());
  if (index >= 0) shown->Select(index);
}

// Runs the board until it is closed, so the caller does not get control back before then. Drawing
// and presses go by view.shown and not by the parameter, which lets ShowRequestBoard change the
// device while the window is open.
void OpenRequestBoard(Device01010004& screen) {
  enum Command { kClose = 2, kBump = 3 };
  const int columns = GridColumns();
  const int rows = GridRows();
  Window window({-1, -3, columns, rows});
  PaintBox board(window, {0, 0, columns, rows},
                 {.draw =
                      [](gtrl_bitmap& bitmap, PixelRect area) {
                        const std::shared_ptr<Device01010004> shown = view.shown.Lock();
                        if (!shown) return;
                        // The box covers the screen from its corner.
                        bitmap.PushClip(area);
                        DrawRequestBoard(bitmap, *shown, CurrentBoardMetrics());
                        bitmap.PopClip();
                      },
                  .press = PressRequestBoard});
  Botao bump(window, {columns - 13, rows - 6, 6, 6}, "", kBump, {.icon = kBumpGlyph});
  Botao close(window, {columns - 6, rows - 6, 6, 6}, "", kClose, {.icon = kCloseGlyph},
              key::kEscape);
  view.shown = DriverHandle<Device01010004>(screen);
  view.open = true;
  view.window = &window;

  for (;;) {
    const CommandCode pressed = window.Run({.pass = PassMode::kUnboundKeys});
    // Held for the whole turn, so that the device stays alive through a bump that waits. An empty
    // result means that it is gone, and ends the loop.
    const std::shared_ptr<Device01010004> shown = view.shown.Lock();
    if (!shown || pressed == kClose) break;
    if (pressed == kBump) shown->BumpSelected();
    if (pressed != kNoCommand || !KeyWaiting()) continue;
    switch (GetKey().code) {
      case key::kPageUp: shown->SelectPrevious(); break;
      case key::kPageDown: shown->SelectNext(); break;
      case key::kInsert: shown->RecallLastBumped(); break;
      case key::kDelete: shown->BumpSelected(); break;
      default: break;
    }
  }
  // Done while the window still exists, so that view never holds a pointer to a destroyed one.
  view = {};
}

bool IsRequestScreenOpen() { return view.open; }

bool RequestBoardShows(const Device01010004& screen) {
  const std::shared_ptr<Device01010004> shown = view.shown.Lock();
  return view.open && shown.get() == &screen;
}

void ShowRequestBoard(Device01010004& screen) {
  // Opening runs a loop of its own, so it is left to an idle call and not done inside the message
  // or start that asked. Several calls may queue up before the first runs; the later ones find the
  // board open, or an empty handle after its closing, and do nothing.
  if (!view.open) {
    view.shown = DriverHandle<Device01010004>(screen);
    QueueIdleCall("Request Screen", [] {
      if (const std::shared_ptr<Device01010004> shown = view.shown.Lock()) {
        if (!view.open) OpenRequestBoard(*shown);
      }
    });
    return;
  }
  // The device that calls last takes over the open board.
  view.shown = DriverHandle<Device01010004>(screen);
  view.window->Invalidate();
}

void ForgetRequestBoard(const Device01010004& screen) {
  const std::shared_ptr<Device01010004> shown = view.shown.Lock();
  // Another device on the board is left there. A handle that no longer locks goes on, so that the
  // board is also woken when its device has already gone.
  if (shown && shown.get() != &screen) return;
  view.shown = {};
  // The board looks again at its next turn, and finds nothing to show.
  if (view.open) PostRefreshEvent();
}
