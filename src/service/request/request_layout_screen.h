#pragma once

// Where the request screen's widgets stand: two fixed tables of places, one for the screen turned
// to portrait and one for the landscape screen, adapted to the area's modes. The window owns every
// widget; these are the handles the commands use.

#include <array>
#include <vector>

#include "service/request/request_state.h"

class Botao;
class ColorBox;
class Lista;
class TextBox;
class Window;

// Command codes: the low four bits are the kind, the bits above an index.
namespace request_code {
inline constexpr CommandCode kFamilyBack = 1;
inline constexpr CommandCode kFamilyForward = 2;
inline constexpr CommandCode kSubfamilyBack = 3;
inline constexpr CommandCode kSubfamilyForward = 4;
inline constexpr CommandCode kProductBack = 5;
inline constexpr CommandCode kProductForward = 6;
inline constexpr CommandCode kDeleteLine = 7;
inline constexpr CommandCode kRequest = 8;
inline constexpr CommandCode kSubtotal = 9;
inline constexpr CommandCode kClose = 10;
inline constexpr CommandCode kTransfer = 26;  // Also the delivery client and the pub tab.
inline constexpr CommandCode kCancel = 42;
inline constexpr CommandCode kOffer = 58;  // Or the product by code.
inline constexpr CommandCode kPanelToggle = 174;
inline constexpr CommandCode kClearPaid = 334;
// Its own code: the seventh quick amount has 190 + 16 x 6 = 286.
inline constexpr CommandCode kBookingClient = 366;
inline constexpr CommandCode kExtras = 16523;
inline constexpr CommandCode kPaid = -2;

enum Kind {
  kListLine = 0,
  kDelete = 7,
  kRequestKind = 8,
  kSubtotalKind = 9,
  kTableCommand = 10,
  kProduct = 11,
  kSubfamily = 12,
  kFamily = 13,
  kPanel = 14,
  kAddProduct = 15,
};

constexpr CommandCode Make(int index, int kind) { return index * 16 + kind; }
constexpr int KindOf(CommandCode code) { return static_cast<int>(code % 16); }
constexpr int IndexOf(CommandCode code) { return static_cast<int>(code / 16); }
constexpr CommandCode QuickAmount(int i) { return 190 + 16 * i; }
constexpr int kFirstSuggestionIndex = 1000;
constexpr int kExtrasIndex = 1032;
constexpr int kQuickAmountFirstIndex = 11;
}  // namespace request_code

// The page of the consumption view and of the payment panel.
inline constexpr int kConsumptionPage = 1;
inline constexpr int kPaymentPage = 2;
inline constexpr int kMaxProductButtons = 56;

struct RequestWidgets {
  Botao* family_back = nullptr;
  Botao* family_forward = nullptr;
  std::vector<Botao*> families;
  Botao* subfamily_back = nullptr;
  Botao* subfamily_forward = nullptr;
  std::vector<Botao*> subfamilies;
  std::vector<Botao*> products;
  Botao* product_back = nullptr;
  Botao* product_forward = nullptr;
  CellRect grid_area;

  TextBox* request_total = nullptr;
  TextBox* consumption_total = nullptr;
  Lista* consumption = nullptr;
  Lista* request_list = nullptr;
  std::array<Botao*, kSuggestionSlots> suggestions{};
  Botao* extras = nullptr;

  Botao* request = nullptr;
  Botao* delete_line = nullptr;
  Botao* cancel = nullptr;
  Botao* offer = nullptr;
  Botao* transfer = nullptr;
  Botao* subtotal = nullptr;
  Botao* close = nullptr;
  Botao* toggle = nullptr;
  Botao* booking = nullptr;
  TextBox* quantity = nullptr;

  TextBox* paid = nullptr;
  TextBox* change = nullptr;
  Lista* payment_option = nullptr;
  ColorBox* swatch = nullptr;
  std::vector<Botao*> quick_amounts;  // The last is "Clear".
  std::vector<double> quick_values;
  int quick_currency = -1;  // The currency their captions were made for.
};

// The window's size for the screen: 60 x 69 turned, else 71 x 56.
CellRect RequestWindowPlace();

// Builds every widget for the state's modes and the screen's orientation.
RequestWidgets BuildRequestLayout(Window& window, const RequestState& state);

// Places `count` bar buttons evenly along the bar's row, with or without its page buttons.
void PlaceBarButtons(std::vector<Botao*>& buttons, int count, int row, bool with_page_buttons);
// Places the product buttons for the grid shape.
void PlaceProductGrid(RequestWidgets& widgets, const GridShape& shape);
// Recomputes the quick amounts' captions when the currency shown changed.
void RefreshQuickAmounts(RequestWidgets& widgets);
// Where the suggestion column puts button `k` when there is nothing to suggest.
CellRect DefaultSuggestionPlace(int k);
