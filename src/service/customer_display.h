#pragma once

// The display that faces the client at the counter: the messages its drivers receive, and the
// list of lines and totals that a graphical display shows. DSPDEF names the terminal's display
// (device kCustomerDisplayKind + number; 0 for none).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <vector>

#include "core/bytes.h"
#include "core/clock.h"
#include "core/sml.h"
#include "devices/customer_display_message.h"
#include "service/lines/line_data.h"

class ListaDetalhe;
struct LinhaDetalhe;
struct Mesa;

// The mark of a display item list entry that shows no amount (an add-on).
inline constexpr double kNoDisplayAmount = -1;
// For the display of DSPDEF.
inline constexpr int kDefaultDisplay = -1;

// Builds the item message and sends it to the display, when there is one; the message is kept
// with the tick it was sent at. `flag` is the caller's byte (set by the payment screens when more
// was paid than the total).
void CustomerDisplayShowItem(std::uint8_t flag, std::string_view first_text, double first_amount,
                             bool format_first, std::string_view second_text, double second_amount,
                             bool format_second, int display = kDefaultDisplay);

// The graphical display's list: a line with its value including the add-ons, then each add-on
// without an amount.
void CustomerDisplayAddLine(const LinhaDetalhe& line);
void CustomerDisplayClearList(bool clear_totals);
void CustomerDisplaySetTotal(double total);
// Whether either differs from what was stored.
bool CustomerDisplaySetTotals(double total, double change);
void CustomerDisplaySendList();
void CustomerDisplaySetRequestEmpty(bool empty);
// A content or mode message that a graphical display driver received, without its leading byte;
// none clears the received content.
void CustomerDisplayReceiveContent(std::optional<ByteSpan> body);
// The display's texts and lines from a tree of the object server or the loyalty step.
void CustomerDisplaySetContent(int display, const SMLnode* tree);

// What the graphical display shows.
struct CustomerDisplayState {
  std::vector<LineData> items;
  double total = 0;
  double change = 0;
  SMLnode extra_lines;  // "line" elements, each with "left" and "right".
  bool content_flag = false;
  SMLnode received;  // Content from a graphical display driver.
  bool request_empty = true;
  bool box_visible = false;
  Ticks last_item_tick = 0;
  Bytes last_item;
};
const CustomerDisplayState& CustomerDisplay();
// Whether the graphical display's content box shows.
bool CustomerDisplayContentVisible();

// The lines of the tables in their order, then the extra lines; the total is that of the open
// tables and the extra lines, unless `keep_total` leaves the display's own.
void ShowTablesOnCustomerDisplay(std::span<const Mesa* const> tables,
                                 const ListaDetalhe* extra_lines, bool clear_totals,
                                 bool keep_total);
