#include "service/request/request_layout_screen.h"

#include <algorithm>

#include "core/format.h"
#include "core/money.h"
#include "screen/display.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/color_box.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/text_box.h"
#include "screen/window.h"
#include "shop/terminal_keys.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/params.h"

namespace {

using namespace request_code;

constexpr int kPageButtonWidth = 6;
constexpr Colour kSwatchEmpty = 471;

// The sizes that differ between the turned screen and the landscape one.
struct Metrics {
  bool turned;
  int width;        // W
  int bar_height;   // M
  int list_width;   // N
  int grid_height;  // R
  int list_height;  // H
};

Metrics ScreenMetrics() {
  if (PortraitScreen()) return {true, 60, 7, 25, 26, 16};
  return {false, 71, 6, 23, 24, 14};
}

// One row of the fixed table: the place on the turned screen and on the landscape one.
struct Place {
  CellRect turned;
  CellRect landscape;

  CellRect For(const Metrics& m) const { return m.turned ? turned : landscape; }
};

constexpr Place kRequestPlace{{26, 42, 8, 9}, {24, 38, 8, 8}};
constexpr Place kDeletePlace{{26, 53, 8, 9}, {24, 48, 8, 8}};
constexpr Place kProductBackPlace{{0, 63, 6, 6}, {65, 13, 6, 6}};
constexpr Place kQuantityPlace{{7, 63, 8, 0}, {65, 28, 6, 0}};
constexpr Place kPanelQuantityPlace{{35, 42, 14, 4}, {33, 38, 14, 4}};
constexpr Place kTogglePlace{{8, 63, 6, 6}, {65, 28, 6, 6}};
constexpr Place kBookingPlace{{28, 63, 6, 6}, {65, 36, 6, 6}};
constexpr Place kCancelPlace{{22, 63, 6, 6}, {65, 43, 6, 6}};
constexpr Place kOfferPlace{{16, 63, 6, 6}, {65, 50, 6, 6}};
constexpr Place kTransferPlace{{28, 63, 6, 6}, {65, 36, 6, 6}};
constexpr Place kSubtotalPlace{{36, 63, 8, 6}, {57, 48, 7, 8}};
constexpr Place kClosePlace{{45, 63, 8, 6}, {57, 38, 7, 8}};
constexpr Place kProductForwardPlace{{54, 63, 6, 6}, {65, 20, 6, 6}};
constexpr Place kPaidPlace{{35, 46, 14, 0}, {33, 42, 14, 0}};
constexpr Place kChangePlace{{35, 50, 14, 0}, {33, 46, 14, 0}};
constexpr Place kPaymentOptionPlace{{35, 54, 14, 6}, {33, 50, 14, 6}};
constexpr Place kSwatchPlace{{16, 63, 6, 6}, {65, 34, 6, 3}};
constexpr Place kExtrasPlace{{51, 36, 9, 5}, {55, 32, 9, 5}};
constexpr Place kQuickArea{{50, 42, 10, 18}, {48, 38, 23, 18}};

Botao& AddButton(Window& window, CellRect place, std::string_view caption, CommandCode code,
                 Icon icon, KeyFunction function = KeyFunction::kNone) {
  Botao& button = window.Add<Botao>(place, caption, code, ButtonFace{icon});
  if (function != KeyFunction::kNone) button.SetHotkey(GetTerminalKeyForFunction(function));
  return button;
}

TextBox& AddAmountField(Window& window, CellRect place, std::string_view caption, int caption_width,
                        CommandCode code = kNoCommand, bool editable = false) {
  return window.Add<TextBox>(CellSpan{place.x, place.y, place.width}, caption,
                             TextBoxOptions{.format = FieldFormat::kAmount,
                                            .editable = editable,
                                            .code = code,
                                            .max_length = 20,
                                            .caption_width = caption_width});
}

FontSize ButtonFont() {
  if (GetConfigInt("REQSML") != 0) return FontSize::kNormal;
  return CurrentScreenSetup().mode == ScreenMode::k320x240 ? FontSize::kThreeRows
                                                           : FontSize::kTwoRows;
}

// "TROCO%d", or "TRECO%d" while the euro is shown.
std::string QuickAmountKey(int n) {
  return Format(Money.shown == Currency::kEuro ? "TRECO%d" : "TROCO%d", n);
}

int QuickAmountColumns() {
  int highest = 0;
  for (int n = 3; n <= 8; ++n) {
    if (GetConfigInt(QuickAmountKey(n)) != 0) highest = n;
  }
  return highest / 3 + 1;
}

void AddQuickAmounts(Window& window, const Metrics& m, RequestWidgets& widgets) {
  const int columns = QuickAmountColumns();
  const CellRect area = kQuickArea.For(m);
  constexpr int kRows = 3;
  const int count = kRows * columns;
  for (int i = 0; i < count; ++i) {
    const int row = i / columns;
    const int column = i % columns;
    const int x0 = area.x + area.width * column / columns;
    const int x1 = area.x + area.width * (column + 1) / columns;
    const int y0 = area.y + area.height * row / kRows;
    const int y1 = area.y + area.height * (row + 1) / kRows;
    const bool last = i == count - 1;
    Botao& button = window.Add<Botao>(CellRect{x0, y0, x1 - x0, y1 - y0}, last ? "Clear" : "",
                                      last ? kClearPaid : QuickAmount(i));
    button.SetFont(FontSize::kTwoRows);
    widgets.quick_amounts.push_back(&button);
  }
  RefreshQuickAmounts(widgets);
}

}  // namespace

CellRect RequestWindowPlace() {
  const Metrics m = ScreenMetrics();
  return m.turned ? CellRect{0, 0, 60, 69} : CellRect{0, 0, 71, 56};
}

CellRect DefaultSuggestionPlace(int k) {
  return PortraitScreen() ? CellRect{51, 15 + 6 * k, 9, 21} : CellRect{55, 13 + 6 * k, 9, 19};
}

void PlaceBarButtons(std::vector<Botao*>& buttons, int count, int row, bool with_page_buttons) {
  const Metrics m = ScreenMetrics();
  const int left = with_page_buttons ? kPageButtonWidth : 0;
  const int span = m.width - 2 * left;
  for (int k = 0; k < static_cast<int>(buttons.size()); ++k) {
    if (k >= count) {
      buttons[k]->SetVisible(false);
      continue;
    }
    const int x0 = left + span * k / count;
    const int x1 = left + span * (k + 1) / count;
    buttons[k]->SetGeometry({x0, row, x1 - x0, m.bar_height});
    buttons[k]->SetVisible(true);
  }
}

void PlaceProductGrid(RequestWidgets& widgets, const GridShape& shape) {
  const CellRect area = widgets.grid_area;
  for (int i = 0; i < static_cast<int>(widgets.products.size()); ++i) {
    Botao& button = *widgets.products[i];
    if (i >= shape.buttons) {
      button.SetVisible(false);
      continue;
    }
    const int row = i / shape.columns;
    const int column = i % shape.columns;
    const int x0 = area.x + area.width * column / shape.columns;
    const int x1 = area.x + area.width * (column + 1) / shape.columns;
    const int y0 = area.y + area.height * row / shape.rows;
    const int y1 = area.y + area.height * (row + 1) / shape.rows;
    button.SetGeometry({x0, y0, x1 - x0, y1 - y0});
  }
}

void RefreshQuickAmounts(RequestWidgets& widgets) {
  const int currency = static_cast<int>(Money.shown);
  if (widgets.quick_currency == currency) return;
  widgets.quick_currency = currency;
  widgets.quick_values.clear();
  for (int i = 0; i + 1 < static_cast<int>(widgets.quick_amounts.size()); ++i) {
    double amount = GetConfigInt(QuickAmountKey(i + 1));
    // The keys hold amounts of the currency shown; the panel adds them in the base currency.
    if (Money.shown != Money.base) {
      amount = Money.base == Currency::kEuro ? amount / Money.exchange_rate
                                             : amount * Money.exchange_rate;
    }
    widgets.quick_values.push_back(amount);
    widgets.quick_amounts[i]->SetCaption(FormatShownMoney(amount));
  }
}

RequestWidgets BuildRequestLayout(Window& window, const RequestState& state) {
  const Metrics m = ScreenMetrics();
  const RequestModes& modes = state.modes;
  const bool panel = modes.payment_panel;
  const bool single = modes.single_family;
  const FontSize font = ButtonFont();
  RequestWidgets w;

  // The bars.
  const int bar_buttons = std::max(state.families.per_page, state.subfamilies.per_page);
  if (!single) {
    w.family_back =
        &AddButton(window, {0, 0, kPageButtonWidth, m.bar_height}, "", kFamilyBack, Icon::kLeft);
    w.family_forward =
        &AddButton(window, {m.width - kPageButtonWidth, 0, kPageButtonWidth, m.bar_height}, "",
                   kFamilyForward, Icon::kRight);
    w.subfamily_back = &AddButton(window, {0, m.bar_height, kPageButtonWidth, m.bar_height}, "",
                                  kSubfamilyBack, Icon::kLeft);
    w.subfamily_forward = &AddButton(
        window, {m.width - kPageButtonWidth, m.bar_height, kPageButtonWidth, m.bar_height}, "",
        kSubfamilyForward, Icon::kRight);
    for (int k = 0; k < bar_buttons; ++k) {
      Botao& family = window.Add<Botao>(CellRect{0, 0, 1, 1}, "", Make(k, kFamily));
      family.SetMode(ButtonMode::kLatching);
      family.SetFont(font);
      w.families.push_back(&family);
      Botao& subfamily =
          window.Add<Botao>(CellRect{0, m.bar_height, 1, 1}, "", Make(k, kSubfamily));
      subfamily.SetMode(ButtonMode::kLatching);
      subfamily.SetFont(font);
      w.subfamilies.push_back(&subfamily);
    }
  }

  // The product grid.
  const int top = 2 * m.bar_height + 1;
  if (single) {
    // On the turned screen the grid also takes the rows that the bars leave.
    w.grid_area = {0, 0, m.width, m.turned ? 2 * m.bar_height + m.grid_height : 37};
  } else {
    int width = m.turned ? 60 : 64;
    int x = 0;
    if (state.extras_shown) width -= 9;
    if (modes.big_list) {
      width -= m.list_width + 1;
      x = m.list_width + 1;
    }
    w.grid_area = {x, top, width, m.grid_height};
  }
  for (int k = 0; k < kMaxProductButtons; ++k) {
    Botao& product = window.Add<Botao>(CellRect{0, top, 1, 1}, "", Make(k, kProduct));
    product.SetFont(font);
    product.SetVisible(false);
    w.products.push_back(&product);
  }

  // The totals and the lists.
  const int totals_row = 2 * m.bar_height + m.grid_height + 2;
  const int lists_row = 2 * m.bar_height + m.grid_height + 6;
  const int grow = modes.big_list ? m.grid_height + 1 : (modes.safe_take_away ? 4 : 0);
  w.request_total = &AddAmountField(
      window, {0, totals_row - (modes.big_list ? grow : 0), m.list_width, 0}, "Request", 9);
  if (modes.safe_take_away) w.request_total->SetVisible(false);
  w.request_list = &window.Add<Lista>(
      CellRect{0, lists_row - grow, m.list_width, m.list_height + grow}, "", Make(0, kListLine));
  w.request_list->SetStyle(ListStyle::kAmounts);
  w.request_list->SetCodeOnNoChange(true);
  if (modes.safe_take_away) {
    w.consumption_total = &AddAmountField(window, kPanelQuantityPlace.For(m), "Consumption", 5);
  } else {
    w.consumption_total =
        &AddAmountField(window, {m.list_width + 10, totals_row, m.list_width, 0}, "Consumption", 7);
  }
  w.consumption =
      &window.Add<Lista>(CellRect{m.list_width + 10, lists_row, m.list_width, m.list_height}, "");
  w.consumption->SetStyle(ListStyle::kAmounts);

  // The suggestion column.
  for (int k = 0; k < kSuggestionSlots; ++k) {
    Botao& suggestion = window.Add<Botao>(DefaultSuggestionPlace(k), "", kNoCommand);
    suggestion.SetVisible(false);
    w.suggestions[k] = &suggestion;
  }
  w.extras = &AddButton(window, kExtrasPlace.For(m), "Extras", kExtras, Icon::kExtras);
  w.extras->SetVisible(false);

  // The commands.
  w.request = &AddButton(window, kRequestPlace.For(m), "Request", kRequest, Icon::kRequest,
                         KeyFunction::kAsk);
  w.delete_line = &AddButton(window, kDeletePlace.For(m), "Delete", kDeleteLine, Icon::kDeleteLine,
                             KeyFunction::kClearLine);
  w.product_back = &AddButton(window, kProductBackPlace.For(m), "", kProductBack, Icon::kLeft);
  w.product_forward =
      &AddButton(window, kProductForwardPlace.For(m), "", kProductForward, Icon::kRight);
  const CellRect quantity_place = panel ? kPanelQuantityPlace.For(m) : kQuantityPlace.For(m);
  w.quantity = &window.Add<TextBox>(
      CellSpan{quantity_place.x, quantity_place.y, quantity_place.width}, panel ? "Quantity" : "Qt",
      TextBoxOptions{.format = FieldFormat::kNumber,
                     .code = kNoCommand,
                     .hotkey = GetTerminalKeyForFunction(KeyFunction::kQuantity),
                     .max_length = 8,
                     .caption_width = panel ? 9 : 0,
                     .decimals = 3,
                     .text = "1"});
  w.toggle = &AddButton(window, kTogglePlace.For(m), "", kPanelToggle, Icon::kPayment);
  w.toggle->SetMode(ButtonMode::kToggle);
  const CellRect booking_place = panel ? kPanelQuantityPlace.For(m) : kBookingPlace.For(m);
  w.booking = &AddButton(window, booking_place, "Client", kBookingClient, Icon::kEdit);
  CellRect cancel_place = kCancelPlace.For(m);
  CellRect transfer_place = kTransferPlace.For(m);
  if (single && !m.turned) {
    cancel_place.y = 44;
    transfer_place.y = 38;
  }
  w.cancel = &AddButton(window, cancel_place, "Cancel", kCancel, Icon::kCancelLines);
  w.offer =
      &AddButton(window, kOfferPlace.For(m), "Offer", kOffer, Icon::kOffer, KeyFunction::kDiscount);
  if (modes.delivery) {
    w.transfer = &AddButton(window, transfer_place, "Delivery", kTransfer, Icon::kDelivery,
                            KeyFunction::kDelivery);
  } else {
    w.transfer = &AddButton(window, transfer_place, modes.pub ? "Tab" : "Transfer", kTransfer,
                            Icon::kTransfer, KeyFunction::kTransfers);
  }
  w.subtotal = &AddButton(window, kSubtotalPlace.For(m), "Sub-total", kSubtotal, Icon::kPrint,
                          KeyFunction::kSubtotal);
  w.close =
      &AddButton(window, kClosePlace.For(m), "Close", kClose, Icon::kClose, KeyFunction::kBill);
  for (Botao* button : {w.request, w.delete_line, w.cancel, w.offer, w.transfer, w.subtotal,
                        w.close, w.booking, w.toggle}) {
    button->SetFont(FontSize::kSmall);
  }

  // The payment panel.
  w.paid = &AddAmountField(window, kPaidPlace.For(m), "Paid", 5, kPaid, true);
  w.paid->SetHotkey(GetTerminalKeyForFunction(KeyFunction::kChange));
  w.change = &AddAmountField(window, kChangePlace.For(m), "Change", 5);
  const bool face_values = gtrltprm.ExistsByKey(std::string("FCVL"));
  w.paid->SetFaceValues(face_values);
  w.change->SetFaceValues(face_values);
  w.payment_option = &window.Add<Lista>(kPaymentOptionPlace.For(m), "Payment Option", 0);
  for (const PaymentMethodRow& method : paymentmethod) {
    if (method.forpay && !method.deleted) w.payment_option->AddItem(method.name, method.code);
  }
  w.payment_option->SelectCode(state.area.payment_type);
  const CellRect swatch = kSwatchPlace.For(m);
  w.swatch = &window.Add<ColorBox>(CellPoint{swatch.x, swatch.y}, kSwatchEmpty,
                                   ColorBoxOptions{.height = swatch.height});
  AddQuickAmounts(window, m, w);

  // Pages: the consumption view and the payment panel.
  window.AssignPage(kConsumptionPage, {w.offer, w.consumption});
  if (!modes.safe_take_away) window.AssignPage(kConsumptionPage, {w.consumption_total});
  if (!m.turned) window.AssignPage(kConsumptionPage, {w.close, w.transfer, w.cancel, w.subtotal});
  window.AssignPage(kPaymentPage, {w.payment_option, w.paid, w.change, w.swatch});
  for (Botao* button : w.quick_amounts) button->SetPage(kPaymentPage);
  if (panel) {
    w.booking->SetPage(kPaymentPage);
    if (!modes.safe_take_away) w.quantity->SetPage(kPaymentPage);
    if (modes.safe_take_away) w.consumption_total->SetPage(kPaymentPage);
  }

  // What the modes show.
  w.toggle->SetVisible(panel && !modes.refund);
  if (modes.booking) {
    if (panel) {
      w.quantity->SetVisible(false);
    } else {
      w.transfer->SetVisible(false);
    }
  } else {
    w.booking->SetVisible(false);
  }
  if (single) {
    for (Grob* hidden : std::initializer_list<Grob*>{w.product_back, w.product_forward, w.toggle,
                                                     w.booking, w.swatch}) {
      hidden->SetVisible(false);
    }
    if (!panel) w.quantity->SetVisible(false);
  }
  return w;
}
