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
#include "service/lines/line_data.h"

class ListaDetalhe;
struct LinhaDetalhe;
struct Mesa;

// The item message: two lines of a left text and an amount, and the two amounts.
inline constexpr std::size_t kDisplayItemSize = 146;
inline constexpr std::uint8_t kDisplayItemMessage = 1;
inline constexpr std::uint8_t kDisplayContentMessage = 2;
inline constexpr std::uint8_t kDisplayModeMessage = 0xFF;
inline constexpr std::size_t kDisplayTextField = 32;
inline constexpr std::size_t kFirstTextOffset = 2;
inline constexpr std::size_t kFirstAmountTextOffset = 34;
inline constexpr std::size_t kSecondTextOffset = 66;
inline constexpr std::size_t kSecondAmountTextOffset = 98;
inline constexpr std::size_t kFirstAmountOffset = 130;
inline constexpr std::size_t kSecondAmountOffset = 138;
// The mark of a display item list entry that shows no amount (an add-on).
inline constexpr double kNoDisplayAmount = -1;
// For the display of DSPDEF.
inline constexpr int kDefaultDisplay = -1;

// The item message as its fields. The texts are in the program's own page, at most 31 characters.
struct CustomerDisplayItem {
  std::uint8_t kind = kDisplayItemMessage;
  std::uint8_t flag = 0;  // The caller's flag; the display drivers read it as the line selector.
  std::string first_text;
  std::string first_amount_text;
  std::string second_text;
  std::string second_amount_text;
  double first_amount = 0;
  double second_amount = 0;

  Bytes ToBytes() const;
};

// Builds the item message and sends it to the display, when there is one; the message is kept
// with the tick it was sent at. `flag` is the caller's byte (set by the payment screens when more
// was paid than the total).
void CustomerDisplayShowItem(std::uint8_t flag, std::string_view first_text, double first_amount,
                             bool format_first, std::string_view second_text, double second_amount,
                             bool format_second, int display = kDefaultDisplay);

// The layout of text displays: each line `width` blanks, its left text from the start and its
// amount text at the end with a blank before it, both converted into the display's code page.
// `message` is the item message from its flag byte on.
void CustomerDisplayFitLines(ByteSpan message, std::string& line1, std::string& line2, int width,
                             std::string_view code_page);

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
