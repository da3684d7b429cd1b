// The request screen's commands that put products into the request and take them out again, and
// the cards and keys that arrive while it waits.

#include <cmath>

#include "core/format.h"
#include "core/log.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/translation.h"
#include "screen/card_read.h"
#include "screen/display.h"
#include "screen/entry_dialog.h"
#include "screen/input.h"
#include "screen/message_dialog.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/text_box.h"
#include "screen/window.h"
#include "service/customer_display.h"
#include "service/lines/menu_regrouping.h"
#include "service/lines/promo_data.h"
#include "service/product_price_dialog.h"
#include "service/request/line_list_screen.h"
#include "service/request/product_entry_dialog.h"
#include "service/request/promotion_choice_dialog.h"
#include "service/request/request_commands.h"
#include "service/request/scale_weight.h"
#include "service/reservations/daily_reservations.h"
#include "service/tables/mesa.h"
#include "service/tables/request_employee.h"
#include "shop/access_rights.h"
#include "shop/area_options.h"
#include "shop/bar_codes.h"
#include "shop/employee_identification.h"
#include "shop/exclusions.h"
#include "shop/product_utilities.h"
#include "shop/terminal_keys.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"

namespace {

using namespace request_code;

constexpr int kMaxClientsDigits = 2;
constexpr int kSerialDigits = 9;
constexpr std::size_t kDescriptionLength = 13;
// Bar codes are in this set but not in the employee one: a bar code that names no client is tried
// as a product, never as an employee.
constexpr Flags<CardKind> kClientCardKinds{CardKind::kMagnetic, CardKind::kBarCode,
                                           CardKind::kOtherReader};
constexpr Flags<CardKind> kEmployeeCardKinds{CardKind::kMagnetic, CardKind::kOtherReader};

bool ScaleHasWeight() {
  const ScaleWeightState& scale = ScaleState();
  return scale.weight_present;
}

bool ExcludedHere(const ProductRow& product, int area) {
  return IsEmployeeOrProductExcluded(product.code, product.family_code, area, POSTO);
}

double QuantityField(const RequestScreen& screen) { return screen.widgets.quantity->GetNumber(); }

// The field rests at 1, so a typed 1 can't be told from an untouched field.
bool QuantityFieldChanged(const RequestScreen& screen) {
  return IsNonZeroAmount(QuantityField(screen) - 1);
}

void RefreshRequestList(RequestScreen& screen) {
  const Mesa* table = screen.state.table();
  ShowLinesInList(screen.widgets.request_list, screen.state.lines, table && table->Area().mloc_celm,
                  false);
}

// The quantity of a menu: counted from the scale or typed, whole and at least 1.
std::optional<double> MenuQuantity(RequestScreen& screen, const ProductRow& menu) {
  double quantity = 1;
  // With the field at 1 and nothing on the scale, no window opens and the menu counts once.
  if (QuantityFieldChanged(screen) || ScaleHasWeight()) {
    if (IsNonZeroAmount(menu.unit_weight)) {
      quantity = QuantityFromWeightDialog(menu.unit_weight, menu.net_weight);
      // A menu with a unit weight never gets a real count of 0 here: 0 means that the weighing was
      // given up or no weight lay there, and the menu isn't added.
      if (quantity == 0) return std::nullopt;
    } else {
      quantity = QuantityField(screen);
    }
  }
  // Menus aren't split: a typed 0.3 rounds to 0 and is raised to 1.
  quantity = RoundToWhole(quantity);
  return quantity < 1 ? 1 : quantity;
}

// The quantity of any other product, or none when the operator gave up.
std::optional<double> ProductQuantity(RequestScreen& screen, const ProductRow& product) {
  double quantity = 1;
  // Read once and kept, so that the decisions below agree even if the scale changes while a window
  // is open.
  const bool weighed = ScaleHasWeight();
  if (QuantityFieldChanged(screen) || weighed) {
    if (IsNonZeroAmount(product.unit_weight)) {
      quantity = QuantityFromWeightDialog(product.unit_weight, product.net_weight);
      if (quantity == 0) return std::nullopt;
    } else {
      // The container's weight comes off the field's value: 1.25 with a tare of 0.05 gives 1.2.
      quantity = QuantityField(screen) - product.net_weight;
    }
  }
  if (product.accounting_type != 0) {
    // A product not counted in units needs a real amount, so a quantity still at 1 is asked for.
    // If a weight is present, 1 is accepted as measured.
    if (!IsNonZeroAmount(quantity - 1) && !weighed) {
      quantity = AskAmount("Quantity", 6, 3);
      if (quantity < 1e-6) return std::nullopt;
    }
  } else if (weighed) {
    quantity = 1;
  }
  // Reached only when no question was given up; after a cancelled one the field keeps what the
  // operator had entered.
  SetQuantityField(screen, 1);
  // A tare above the entered amount, such as 0.02 less 0.05, leaves nothing to sell.
  if (quantity < 0) return std::nullopt;
  return quantity;
}

void AuditDeletion(const RequestState& state, const Mesa& table) {
  const AreaRow area = table.Area();
  LogMessage(LogClass::kControl, 2,
             "[AUTO] PRODUCT_DELETE, emp_code:%d, loc_codg:%d, table_code:%d [DESC] %s, %s:%s, "
             "%s:%s, %s:%s",
             state.employee_code, area.code, table.number(),
             TranslateText("Product delete\acontrol data"),
             TranslateText("employee name\acontrol data"), state.employee.internal_name,
             TranslateText("area name\acontrol data"), area.description,
             TranslateText("table name\acontrol data"), table.DisplayName());
}

// A read that names a client, when clients are read here at all.
std::optional<ClientRow> ClientOfCard(const RequestState& state) {
  const bool clients_read = state.modes.booking || ProgramSettings.GetInt("ClientOnRequests") != 0;
  // The area's client allocation setting turns card reading for clients off even while booking. A
  // read refused here isn't lost: HandleInputOutsideButtons goes on to try it as a product or an
  // employee.
  if (!clients_read ||
      GetAreaOptionValue(state.area.code, AreaSetting::kClientAllocation, 0) != 0 ||
      !CardReadFrom(kClientCardKinds)) {
    return std::nullopt;
  }
  return gtrlmcli.FindByFields(&ClientRow::card_number, CardReadNumber());
}

// Reading the card of the present client again changes nothing. A different client replaces the
// present one unless the area fixes the client once it is set. While booking, the reservation rule
// decides which client is kept and may add a product too.
void TakeClientCard(RequestScreen& screen, const ClientRow& client) {
  RequestState& s = screen.state;
  if (client.code == s.client) return;
  if (s.client != kNoClient &&
      GetAreaOptionValue(s.area.code, AreaSetting::kClientFixedWhenRequesting, 0) != 0) {
    ShowErrorDialog(ErrorType::kAccess, "Client already assigned.");
    return;
  }
  if (s.modes.booking) {
    RunBookingClientRule(screen, client.code);
  } else {
    s.client = client.code;
  }
}

void TakeBarCode(RequestScreen& screen) {
  const BarCodeMatch match = FindProductByBarCode(CardReadText(), true);
  if (match.product_code == 0) {
    ShowErrorDialog(ErrorType::kDatabase, "Unknown product");
    return;
  }
  const ProductRow product = gtrlmart.RowOrEmpty(match.product_code);
  // An excluded product is passed over without a message, unlike an unknown one.
  if (ExcludedHere(product, screen.state.area.code)) return;
  // A code without a quantity passes 0, which makes AddProductToRequest find the quantity from the
  // field, the scale or a question.
  AddProductToRequest(
      screen, {.product = match.product_code, .quantity = match.quantity, .serial = match.number});
}

void TakeEmployeeCard(RequestScreen& screen) {
  RequestState& s = screen.state;
  const int read = IdentifyEmployee();
  if (read <= 0) return;
  // Reading the card of the employee now at work hands the request back to the one who opened it.
  // If 7 opened it and 12 took over, a second read of 12 brings 7 back; a read of 7 while 7 is at
  // work does nothing.
  const int wanted = read == s.employee_code ? s.opened_by : read;
  if (wanted == s.employee_code) return;
  const Mesa* table = s.table();
  if (table == nullptr || table->self_consumption) return;
  // The switch can be refused; buttons and lines are touched only after it succeeds, so they never
  // show an employee who wasn't accepted.
  if (!SwitchRequestEmployee(&s.employee, &s.employee_code, wanted, *table)) return;
  EnableCommandButtons(screen);
  // The lines already in the request go over to the new employee too, and the list is redrawn to
  // match.
  s.lines.SetEmployee(s.employee_code);
  RefreshRequestList(screen);
}

// A key that the terminal binds to a function of this screen.
void TakeBoundKey(RequestScreen& screen, const TerminalKeyRow& binding) {
  RequestState& s = screen.state;
  switch (static_cast<KeyFunction>(binding.mtec_func)) {
    case KeyFunction::kProduct: {
      // The bound value is a request code here, not a product code, so it has to be looked up
      // first. Under kPayMethod the same field holds the code of an entry in the payment list.
      const int product = FindSaleProductByRequestCode(binding.mtec_valo);
      if (product != 0 && !ExcludedHere(gtrlmart.RowOrEmpty(product), s.area.code)) {
        AddProductToRequest(screen, {.product = product});
      }
      return;
    }
    case KeyFunction::kClearAll:
      // Emptying the request takes the right that deleting one line takes.
      if (!EmployeeMay(s.employee_code, AccessOption::kCancelLines)) {
        ShowErrorDialog(ErrorType::kAccess, "Permission not granted for this option");
        return;
      }
      s.lines.FreeLines();
      RefreshRequestList(screen);
      ShowRequestOnCustomerDisplay(screen, nullptr, true);
      return;
    case KeyFunction::kPayMethod:
      screen.widgets.payment_option->SelectCode(binding.mtec_valo);
      return;
    default: return;
  }
}

}  // namespace

// Writes the serial into the '#' places from right to left, one digit each. "No ###" with 42 gives
// "No 042"; with 1234 it gives "No 234", as digits without a place are dropped. Text without '#'
// comes back unchanged. The serial must not be negative, since its remainders would not be digits.
std::string FillSerialDigits(std::string_view description, int serial) {
  std::string filled(description);
  int rest = serial;
  for (std::size_t i = filled.size(); i-- > 0;) {
    if (filled[i] != '#') continue;
    filled[i] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  return filled;
}

void SetQuantityField(RequestScreen& screen, double quantity) {
  // Whole quantities show without decimals, others with three: 2 shows as 2, and 1.25 as 1.250.
  const bool whole = !IsNonZeroAmount(quantity - RoundToWhole(quantity));
  screen.widgets.quantity->SetNumber(quantity, whole ? 0 : 3);
}

// Rebuilds the display's list from nothing: the table's lines first, then the request's, sent once
// at the end. `changed` is the line to point out, and null when there is none; `cancelled` shows a
// notice instead.
void ShowRequestOnCustomerDisplay(const RequestScreen& screen, const LinhaDetalhe* changed,
                                  bool cancelled) {
  const RequestState& s = screen.state;
  const Mesa* table = s.table();
  CustomerDisplayClearList(true);
  if (table != nullptr) table->lines.CopyToDisplayList();
  s.lines.CopyToDisplayList();
  // In this mode the display gets neither the table's name nor a running total.
  if (s.modes.safe_take_away) {
    if (cancelled) {
      CustomerDisplayShowItem(0, TranslateText("Canceled"), 0, false, {}, 0, false);
    } else if (changed != nullptr) {
      changed->ShowOnCustomerDisplay(nullptr, 0);
    }
  } else {
    // The request isn't part of the table yet, so both sums are needed for what the customer will
    // owe.
    const double total = s.lines.TotalValue() + s.TableTotal();
    CustomerDisplaySetTotal(total);
    // A line that is still there goes before the cancel notice, as it can show what remains of it.
    if (changed != nullptr) {
      changed->ShowOnCustomerDisplay(table, total);
    } else if (cancelled) {
      CustomerDisplayShowItem(0, TranslateText("Canceled"), 0, false,
                              table != nullptr ? table->DisplayName() : std::string(), total, true);
    }
  }
  CustomerDisplaySendList();
}

// Gathers quantity, price, serial and description before it touches the lines, so giving up at one
// of those questions adds nothing. Promotion menus take a path of their own that ends early. A
// quantity of 0 in `addition` means that none was given, and a negative serial that there is none.
void AddProductToRequest(RequestScreen& screen, ProductAddition addition) {
  RequestState& s = screen.state;
  Mesa* table = s.table();
  if (table == nullptr) return;
  // While booking, the reservation decides first: it may replace the product and sets quantity and
  // price, so the questions below are skipped for those values.
  if (s.modes.booking && IsBookingProduct(addition.product)) {
    double price = 0;
    int product = addition.product;
    const int quantity =
        HandleReservationProduct(product, price, s.lines, s.reservations, *table, s.employee_code);
    if (quantity <= 0 || product == 0) {
      // The reservation code was handed the lines and may have changed them even when it yields
      // nothing to add, so the list is drawn again.
      RefreshRequestList(screen);
      return;
    }
    addition.product = product;
    addition.quantity = quantity;
    addition.price = price;
  }
  const std::optional<ProductRow> product = gtrlmart.FindByKey(addition.product);
  if (!product) return;

  if (IsPromotionMenu(product->code)) {
    double quantity = addition.quantity;
    if (!IsNonZeroAmount(quantity)) {
      const std::optional<double> counted = MenuQuantity(screen, *product);
      if (!counted) return;
      quantity = *counted;
    }
    // MenuQuantity may have waited in a window, so the pointer taken at the start is no longer
    // relied on.
    table = s.table();
    if (table == nullptr) return;
    AddPromotionMenuToRequest(product->code, s.employee_code, s.lines, screen.widgets.request_list,
                              *table, quantity);
    SetQuantityField(screen, 1);
    const LinhaDetalhe* added = s.lines.empty() ? nullptr : &s.lines.lines.back();
    ShowRequestOnCustomerDisplay(screen, added, false);
    return;
  }

  double quantity = addition.quantity;
  if (!IsNonZeroAmount(quantity)) {
    const std::optional<double> typed = ProductQuantity(screen, *product);
    if (!typed) return;
    quantity = *typed;
  }
  double price = 0;
  // Prices at or below -5e11 count as not given, and the table's own price is used.
  if (addition.price && *addition.price > -5e11) {
    price = *addition.price;
  } else {
    price = table->ProductPrice(s.employee_code, product->code);
    // The operator is asked only when no price was handed in; a price settled by a reservation
    // isn't open to change here.
    if (product->change_sale_price && product->product_type != ProductType::kInformation) {
      price = AskProductPrice(price, s.area.code, *product);
      // Zero is a valid price; only a clearly negative answer ends the addition.
      if (price < -1e-6) return;
    }
  }
  int serial = addition.serial;
  // A serial read from a bar code is used as it is. The question comes only when there is none,
  // and an answer below 1 gives up.
  if (product->product_type == ProductType::kSeries && serial < 0) {
    serial = AskInteger("Serial Number", kSerialDigits);
    if (serial < 1) return;
  }
  std::optional<std::string> description;
  if (product->product_type == ProductType::kInformation && product->change_sale_price) {
    description = AskText("Description", kDescriptionLength, product->short_name);
  }
  // The questions above waited: the table is looked up again.
  table = s.table();
  if (table == nullptr) return;
  const bool merge = !s.area.mloc_autf.Has(AreaOption::kDoNotGroupDetails);
  const std::optional<int> index =
      AddProductInList(screen.widgets.request_list, s.lines, product->code, quantity, price,
                       s.employee_code, table, merge, description ? &*description : nullptr);
  if (!index) {
    // The list refused the product: the beep is the only sign, and the scale's weight stays for
    // the next try.
    Beep();
    return;
  }
  if (serial >= 0) {
    // The list was drawn before the serial was filled in, so it is drawn again, and the row is
    // selected anew because the redraw replaces the rows.
    LinhaDetalhe& line = s.lines.lines[*index];
    line.order_code = serial;
    line.description = FillSerialDigits(line.description, serial);
    RefreshRequestList(screen);
    SelectLineRow(screen.widgets.request_list, s.lines.RowOfLine(*index, 0));
  }
  s.last_product = product->code;
  ShowRequestOnCustomerDisplay(screen, &s.lines.lines[*index], false);
  // The weight was taken by this line: the next product waits for a new one.
  SetScaleWeightQuantity(0);
  // Comes last because regrouping works on the lines themselves, and `index` is not used after it.
  if (s.area.mloc_autf.Has(AreaOption::kSmartPromotionFit) &&
      GetAreaOptionValue(s.area.code, AreaSetting::kFitBeforeRequesting, 0) != 0) {
    RegroupMenusAndPromotions(s.lines, table);
    RefreshRequestList(screen);
  }
}

// One index covers three ranges: the buttons of the product page, the suggestion slots and the
// extras button. Each branch either finds a product or returns, and the common end adds it.
void OnProductButton(RequestScreen& screen, int index) {
  RequestState& s = screen.state;
  int product = 0;
  if (index < kFirstSuggestionIndex) {
    // With 5 rows of 4 columns, button 3 on page 2 is position 2 * 5 * 4 + 3 = 43.
    const int position = s.product_page * s.grid.rows * s.grid.columns + index;
    if (position < 0 || position >= static_cast<int>(s.products.size())) return;
    product = s.products[position];
    // Only a product from the page refills the column; choosing a suggestion leaves it, so several
    // can be taken in a row.
    if (s.extras_shown) ShowSuggestions(product, screen.widgets.suggestions, s.suggestions);
  } else if (index < kFirstSuggestionIndex + kSuggestionSlots) {
    product = s.suggestions[index - kFirstSuggestionIndex];
    if (product == kNoSuggestion) return;
  } else if (index == kExtrasIndex) {
    ScaleWeightState& scale = ScaleState();
    // The callback that shows the weight is taken out while the extras window is open, so a new
    // weight can't reach the field behind it. It must go back before the early return, or a
    // cancelled choice would leave the field cut off from the scale.
    std::function<void(double)> field = std::move(scale.show_quantity);
    scale.show_quantity = nullptr;
    const std::optional<int> chosen = ExtrasScreen(s.last_product, s.area.code);
    scale.show_quantity = std::move(field);
    if (!chosen) return;
    product = *chosen;
  } else {
    return;
  }
  s.last_product = product;
  AddProductToRequest(screen, {.product = product});
}

void OnRequestLineSelected(RequestScreen& screen) {
  RequestState& s = screen.state;
  const std::optional<int> line =
      s.lines.SelectedLine(SelectedLineRow(screen.widgets.request_list, s.lines));
  if (!line) return;
  const int product = s.lines.lines[*line].product_code;
  // Suggestions are worked out again only when the selected line holds a different product.
  if (s.extras_shown && product != s.last_product) {
    ShowSuggestions(product, screen.widgets.suggestions, s.suggestions);
  }
  s.last_product = product;
}

// Takes the quantity in the field off the selected line, so the resting value of 1 removes one
// unit.
void DeleteRequestLine(RequestScreen& screen) {
  RequestState& s = screen.state;
  Mesa* table = s.table();
  if (table == nullptr || s.lines.empty()) return;
  Lista* list = screen.widgets.request_list;
  const std::optional<int> selected = s.lines.SelectedLine(SelectedLineRow(list, s.lines));
  const bool whole_units =
      !selected || gtrlmart.RowOrEmpty(s.lines.lines[*selected].product_code).accounting_type == 0;
  double quantity = QuantityField(screen);
  // Counted products lose whole units and at least one: 0.4 removes 1. Others may lose a fraction,
  // and a negative entry becomes 0.
  quantity = whole_units ? std::max(1.0, RoundToWhole(quantity)) : std::max(0.0, quantity);
  // Logged before the lines change.
  AuditDeletion(s, *table);
  const std::optional<int> left = RemoveQuantityInList(
      list, s.lines, quantity, s.area.mloc_autf.Has(AreaOption::kSmartPromotionFit));
  // The prices in a promotion hang together, so when part of one is left, the request is priced
  // again against the table.
  if (left && s.lines.lines[*left].promotion != 0) {
    s.lines.RepriceToTable(s.employee_code, *table);
    RefreshRequestList(screen);
  }
  SetQuantityField(screen, 1);
  // Without a line left, the customer sees the cancel notice; otherwise the line with its
  // remaining quantity.
  ShowRequestOnCustomerDisplay(screen, left ? &s.lines.lines[*left] : nullptr, !left);
}

void AddProductByCode(RequestScreen& screen) {
  const std::optional<ProductChoice> choice = ProductByCodeDialog(screen.state.area.code);
  if (choice && choice->product != 0) {
    AddProductToRequest(screen, {.product = choice->product, .quantity = choice->quantity});
  }
}

void RunBookingClientRule(RequestScreen& screen, int client) {
  RequestState& s = screen.state;
  const int product = ResolveReservationClient(client, s.lines, s.reservations);
  // The client is taken from the reservations rather than from the argument, as the rule has the
  // last word on who it is.
  s.client = s.reservations.client;
  if (product != 0) AddProductToRequest(screen, {.product = product});
}

// A card read goes before keys and is handled in a fixed order: client, product bar code,
// employee. It is cleared whether or not it was of use, so that the same read isn't handled again
// on the next call.
void HandleInputOutsideButtons(RequestScreen& screen) {
  RequestState& s = screen.state;
  if (CardReadReady()) {
    if (const std::optional<ClientRow> client = ClientOfCard(s)) {
      TakeClientCard(screen, *client);
    } else if (CardReadFrom(CardKind::kBarCode)) {
      TakeBarCode(screen);
    } else if (CardReadFrom(kEmployeeCardKinds)) {
      TakeEmployeeCard(screen);
    }
    ClearCardRead();
    return;
  }
  const std::optional<KeyEvent> key = PeepKey();
  // With an empty request and an exit under way, the key is left in the queue.
  if (!key || (s.lines.empty() && ExitRequested())) return;
  const std::optional<TerminalKeyRow> binding = gtrlttec.FindByKey(POSTO, key->code);
  if (!binding) {
    if (key->character >= '0' && key->character <= '9') {
      // The digit has only been looked at, not taken, so it is still waiting when the dialog's
      // code field opens and becomes its first character.
      AddProductByCode(screen);
    } else {
      // An unbound key must be taken out, or each later look would find it again.
      GetKey();
    }
    return;
  }
  // Taken before the action runs, because the action may open a window that would otherwise read
  // this key.
  GetKey();
  TakeBoundKey(screen, *binding);
}

// There is no way out without a count: a refused warning, a zero where the area doesn't allow it
// and a negative answer all lead back to the question.
void AskNumberOfClients(RequestScreen& screen) {
  RequestState& s = screen.state;
  screen.window.show();
  while (s.clients == kClientsUnknown) {
    const int typed = AskInteger("# Clients", kMaxClientsDigits);
    const int warn = ProgramSettings.GetInt("WarnClients");
    // A limit of 0 turns the warning off. With a limit of 20, 21 asks for confirmation and 20
    // doesn't.
    if (warn != 0 && warn < typed &&
        !AskOkCancel(TranslateText("Are you sure you want to set %d clients?", typed))) {
      continue;
    }
    if (typed == 0 && !s.area.mloc_autf.Has(AreaOption::kZeroPersonsAllowed)) continue;
    if (typed < 0) continue;
    s.clients = typed;
  }
}
