/*
 * Turns key presses and bar codes into a request for one table, made by one employee. Digits
 * collect in a typed entry; a bound key runs a function that uses the entry as a table, employee,
 * product, quantity or price. Products become lines of the request, which is sent to the table as
 * an order or a cancellation and then cleared. Either a new line is being entered, with its
 * quantity and price waiting, or an existing row is selected, and most edits depend on which.
 * Changes are reported through optional hooks and the customer display.
 */
#include "service/keyboard/keyboard_request.h"

#include <cmath>

#include "core/format.h"
#include "core/set.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "network/employees/clock_state.h"
#include "network/employees/password_dialog.h"
#include "screen/display.h"
#include "screen/help.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "service/closing/offer_screen.h"
#include "service/closing/partial_payment_screen.h"
#include "service/closing/table_hold.h"
#include "service/closing/transfer_table_screen.h"
#include "service/customer_display.h"
#include "service/delivery.h"
#include "service/keyboard/family_product_picker_dialog.h"
#include "service/keyboard_requests_screen.h"
#include "service/product_price_dialog.h"
#include "service/request/scale_weight.h"
#include "service/rights/mode_access.h"
#include "service/screens_above.h"
#include "service/tables/mesa.h"
#include "shop/access_rights.h"
#include "shop/bar_codes.h"
#include "shop/employee_identification.h"
#include "shop/exclusions.h"
#include "shop/product_utilities.h"
#include "shop/toolbar_options.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/site.h"

namespace {

// Quantities and prices below this count as zero; a price answer below its negative means that
// none was given.
constexpr double kEpsilon = 1e-6;
constexpr double kHighestPrice = 1000000;
constexpr int kHelpTopic = 5065;
constexpr int kConsumptionPage = 8;

// Tells the main row's digits and point from other keys that type the same characters, since only
// the main row gives way to a binding.
bool IsMainRowKey(KeyCode code) {
  constexpr KeyCode kFirstDigit = 2;  // '1'
  constexpr KeyCode kLastDigit = 11;  // '0'
  constexpr KeyCode kMainPoint = 52;
  return (code >= kFirstDigit && code <= kLastDigit) || code == kMainPoint;
}

bool IsPriceFree(const ProductRow& product) {
  return product.change_sale_price && product.product_type != ProductType::kInformation;
}

// Bindings belong to this terminal. A row with the function kNone counts as no binding, so the key
// keeps its ordinary use.
std::optional<TerminalKeyRow> BindingOf(KeyCode code) {
  const auto row = gtrlttec.FindByKey(POSTO, static_cast<int>(code));
  if (!row || row->mtec_func == static_cast<int>(KeyFunction::kNone)) return std::nullopt;
  return row;
}

double ScaleWeightNow() {
  const ScaleWeightState& scale = ScaleState();
  return scale.weight_present ? scale.weight : 0;
}

}  // namespace

// Returns whether the key belongs to the entry, not whether the entry changed: a second point
// after "12.5" or a digit beyond the size limit is swallowed.
bool EditTypedEntry(std::string& typed, KeyEvent key) {
  if (key.code == key::kBackspace) {
    if (!typed.empty()) typed.pop_back();
    return true;
  }
  const char c = key.character;
  if (!(c >= '0' && c <= '9') && c != '.') return false;
  if (typed.size() >= kMaxTypedEntry) return true;
  if (c == '.' && typed.find('.') != std::string::npos) return true;
  typed.push_back(c);
  return true;
}

// With a function bound to the main row's 5, that key runs the function, while another key that
// types 5 still goes into the entry.
bool TypesIntoEntry(KeyEvent key, bool bound) {
  // A combination with Shift, Alt or Ctrl does not type, even if its character is a digit, so it
  // stays free for a binding.
  if ((key.code & (key::kShift | key::kAlt | key::kCtrl)) != 0) return false;
  const bool types = key.code == key::kBackspace ||
                     (key.character >= '0' && key.character <= '9') || key.character == '.';
  if (!types) return false;
  return !(bound && IsMainRowKey(key.code));
}

// The typed number picks within a run of codes that starts at the key's value: value 100 with 3
// typed gives 102, and with 1 or nothing typed gives 100.
int KeyRequestCode(int value, int typed) { return typed >= 1 ? value + typed - 1 : value; }

// The product's accounting type chooses which of the two limits applies, and a missing setting
// gives the default limit.
double ProductQuantityLimit(const ProductRow& product) {
  // The general definitions keep the limits as numbers in the key's text.
  return FindConfigNumber(product.accounting_type != 0 ? "QTMAXP" : "QTMAXN")
      .value_or(kDefaultQuantityLimit);
}

int ProductByRequestCode(int request_code) { return FindSaleProductByRequestCode(request_code); }

// MDEF holds a table number, 0 for none, or -1 for the first table in the current employee's
// group. If that table lies in a delivery area, a free table of the area is taken instead.
int DefaultTableOfTerminal() {
  int number = GetTerminalConfigInt("MDEF", 0);
  if (number == -1) {
    const auto employee = gtrlmemp.FindByKey(CurrentEmployee());
    const auto first = employee ? Set(employee->table_group).First() : std::nullopt;
    number = first.value_or(0);
  }
  const Mesa* table = FindMesa(number);
  if (table != nullptr && table->AreaFlags().Has(AreaOption::kDeliveryArea)) {
    return PickFreeTableOfArea(number);
  }
  // A number without a table is returned as it is; SelectKeyboardTable then refuses it with a
  // beep.
  return number;
}

// Only the number is kept and the table is looked up at each call, so the result can become null
// after a command and has to be tested again.
Mesa* KeyboardRequest::table() const { return FindMesa(table_number_); }

void KeyboardRequest::Start(int employee_code) {
  // The employee comes first, because the default table can depend on the employee and the access
  // checks for the table use it.
  if (employee_code != 0) SelectKeyboardEmployee(employee_code, false);
  ClearTyped();
  new_line_ = true;
  people_ = 1;
  delivery_client_ = kNoClient;
  quantity_ = 1;
  price_ = 0;
  // The lines must go before the default table is chosen, since a table cannot be changed while
  // the request has any.
  ClearRequest();
  if (const int number = DefaultTableOfTerminal(); number != 0) SelectKeyboardTable(number);
  Refresh();
}

void KeyboardRequest::Finish() {
  // Table 0 tells the listener that the table is left; table_number_ itself does not change here.
  if (hooks_.table_chosen) hooks_.table_chosen(0);
}

std::string KeyboardRequest::EmployeeText() const {
  if (!HasEmployee()) return {};
  return Format("%d %s", employee_.code, FoldText(employee_.internal_name));
}

double KeyboardRequest::TypedNumber() const { return ParseDouble(typed_); }

void KeyboardRequest::ClearTyped() {
  typed_.clear();
  ShowEntry();
}

void KeyboardRequest::ClearRequest() {
  request_.FreeLines();
  request_.Recompute();
  new_line_ = true;
  Refresh();
}

bool KeyboardRequest::NeedEmployee(std::string_view message) {
  if (HasEmployee()) return true;
  ShowErrorDialog(ErrorType::kAccess, message);
  return false;
}

bool KeyboardRequest::NeedTable(std::string_view message) {
  if (table() != nullptr) return true;
  ShowErrorDialog(ErrorType::kAccess, message);
  return false;
}

// Without an employee the refusal is about the missing employee, because the level to test comes
// from the employee's category.
bool KeyboardRequest::Allowed(AccessOption option, std::string_view refusal) {
  if (!NeedEmployee()) return false;
  if (IsOptionAllowedForLevel(employee_.category, option)) return true;
  ShowErrorDialog(ErrorType::kAccess, refusal);
  return false;
}

// Returns false on Escape alone, which ends the screen. Help and the typed entry come before the
// bindings, and the arrow and page keys move about only when no function is bound to them.
bool KeyboardRequest::HandleKey(KeyEvent key) {
  // The requests mode's own time-out starts to apply with the first key.
  if (first_key_) {
    first_key_ = false;
    InactivityTimeout = ModeInactivityTimeout(ToolbarChoice::kRequests);
  }
  if (key.code == key::kF1) {
    ShowHelp(kHelpTopic);
    return true;
  }
  const auto binding = BindingOf(key.code);
  if (TypesIntoEntry(key, binding.has_value())) {
    EditTypedEntry(typed_, key);
    ShowEntry();
    return true;
  }
  if (key.code == key::kEscape) {
    ToolbarResult = ToolbarChoice::kEscape;
    return false;
  }
  if (!binding) {
    switch (key.code) {
      case key::kUp: MoveSelection(-1); break;
      case key::kDown: MoveSelection(1); break;
      case key::kPageUp:
      case key::kPageDown:
        if (hooks_.scroll_table) {
          hooks_.scroll_table(key.code == key::kPageUp ? -kConsumptionPage : kConsumptionPage);
        }
        break;
      default: break;
    }
    return true;
  }
  RunFunction(static_cast<KeyFunction>(binding->mtec_func), binding->mtec_valo);
  return true;
}

// The line being entered acts as one more row below the last. With three rows, down from the third
// goes to the new line and up from there returns to the third; up from the first stays.
void KeyboardRequest::MoveSelection(int delta) {
  const std::vector<LineRow> rows = request_.Rows(false);
  if (request_.empty()) {
    new_line_ = true;
  } else if (new_line_) {
    // From the line being entered, up reaches the last row; down stays.
    if (delta < 0) {
      new_line_ = false;
      selection_ = rows.back();
    }
  } else {
    // A selection that is no longer among the rows gives the end position: down then goes to the
    // new line and up changes nothing.
    const auto selected = selection_ ? std::ranges::find(rows, *selection_) : rows.end();
    const int index = static_cast<int>(selected - rows.begin()) + delta;
    if (index >= static_cast<int>(rows.size())) {
      new_line_ = true;
    } else if (selected != rows.end() && index >= 0) {
      selection_ = rows[index];
    }
  }
  Refresh();
}

void KeyboardRequest::HandleBarCode(std::string_view code) {
  const BarCodeMatch match = FindProductByBarCode(code, true);
  if (match.product_code == 0) {
    ShowErrorDialog(ErrorType::kDatabase, "Unknown product");
    return;
  }
  // The quantity in the bar code must be set first, because adding the line uses the waiting
  // quantity and then puts it back to 1.
  if (match.quantity > kEpsilon) SetQuantity(match.quantity);
  AddKeyboardProduct(match.product_code);
}

// All refusals come before anything changes, so a refused choice leaves the former table selected.
// Number 0 passes and leaves no table. Lines already typed were priced for their table, so it
// cannot change under them.
bool KeyboardRequest::SelectKeyboardTable(int number) {
  if (!request_.empty()) {
    ShowErrorDialog(ErrorType::kAccess, "Cannot alter table with articles to request.");
    return false;
  }
  Mesa* chosen = nullptr;
  if (number != 0) {
    chosen = FindMesa(number);
    if (chosen == nullptr) {
      Beep();
      return false;
    }
    if (chosen->self_consumption &&
        !(HasEmployee() &&
          IsOptionAllowedForLevel(employee_.category, AccessOption::kOthersSelfRequests))) {
      // An employee without the right to others' self-consumption tables is given their own one,
      // whatever number was asked for.
      chosen = HasEmployee() ? FindSelfConsumptionTable(employee_.code) : nullptr;
      if (chosen == nullptr) {
        Beep();
        return false;
      }
    } else if (!Set(GetTerminalConfigText("LIMMES", "1:999999")).Contains(chosen->number()) ||
               (HasEmployee() && !chosen->EmployeeMayAccess(employee_.code))) {
      ShowErrorDialog(ErrorType::kAccess, "Cannot access this table.");
      return false;
    }
  }
  // The former table is reported as left before the new one is reported as chosen, even when both
  // are the same.
  Finish();
  table_name_.clear();
  if (chosen == nullptr || chosen->number() != table_number_) {
    // The client of a delivery belongs to its table.
    delivery_client_ = kNoClient;
  }
  table_number_ = chosen != nullptr ? chosen->number() : 0;
  if (chosen != nullptr) {
    if (hooks_.table_chosen) hooks_.table_chosen(chosen->number());
    table_name_ = chosen->DisplayName();
  }
  if (hooks_.changed) hooks_.changed(*this);
  ShowOnCustomerDisplay();
  return true;
}

// The session and the screen take the new employee only after every check has passed; until then
// the former one stays.
bool KeyboardRequest::SelectKeyboardEmployee(int code, bool check_password) {
  const auto employee = gtrlmemp.FindByKey(code);
  if (!employee || !HasNoExclusionRow(code, POSTO)) {
    Beep();
    return false;
  }
  if (!IsEmployeeClockedIn(code)) {
    ShowErrorDialog(ErrorType::kAccess, "Must clock-in to make requests.");
    return false;
  }
  // As the requests mode's own login: a terminal without OPC3 asks it.
  const bool ask_password =
      check_password && ToolbarOptionHas(static_cast<int>(ToolbarChoice::kRequests),
                                         ToolbarOptionFlag::kAsksPassword);
  if (ask_password && PasswordDialog(code) != DecodeEmployeePin(employee->passwfo)) {
    ShowErrorDialog(ErrorType::kAccess, "Invalid password");
    return false;
  }
  // The table already selected must also suit the new employee, both by the employee's table group
  // and by the table's own access rule.
  if (const Mesa* current = table()) {
    if (!Set(employee->table_group).Contains(current->number())) {
      ShowErrorDialog(ErrorType::kAccess, "Access to this table is not allowed.");
      return false;
    }
    if (!current->EmployeeMayAccess(code)) {
      ShowErrorDialog(ErrorType::kAccess, "The table is blocked to this employee.");
      return false;
    }
  }
  employee_ = *employee;
  SetSessionEmployee(code, true);
  // A choice made without the password clears an earlier confirmation.
  EmployeeIdentityConfirmed = ask_password;
  if (hooks_.changed) hooks_.changed(*this);
  return true;
}

// A value stored with the key has priority over the typed number for tables, employees and
// products, so one key can stand for a fixed table or product.
void KeyboardRequest::RunFunction(KeyFunction function, int value) {
  // Codes are whole numbers: an entry of 12.7 counts as 12 here, while quantity and price read the
  // entry again with its fraction.
  const int typed = static_cast<int>(TypedNumber());
  switch (function) {
    case KeyFunction::kTable:
      // The entry is cleared only on success, so a refused number stays and can be corrected.
      if (SelectKeyboardTable(value != 0 ? value : typed)) ClearTyped();
      break;
    case KeyFunction::kEmployee:
      if (SelectKeyboardEmployee(value != 0 ? value : typed, true)) ClearTyped();
      break;
    case KeyFunction::kProduct: {
      int product = 0;
      if (value != 0) {
        product = ProductByRequestCode(KeyRequestCode(value, typed));
      } else if (const BarCodeMatch match = FindProductByBarCode(typed_, true);
                 !typed_.empty() && match.product_code != 0) {
        // A typed number is tried as a bar code before it is tried as a request code, and a bar
        // code can bring its own quantity.
        ClearTyped();
        if (match.quantity > kEpsilon) SetQuantity(match.quantity);
        product = match.product_code;
      } else if (!typed_.empty()) {
        product = ProductByRequestCode(typed);
      } else {
        // With nothing typed the product is chosen from a list, and leaving the list adds nothing.
        product = FamilyProductPicker(0, true, table());
        if (product == 0) break;
      }
      ClearTyped();
      // An unknown code arrives here as 0, which AddKeyboardProduct answers with a beep.
      AddKeyboardProduct(product);
      break;
    }
    case KeyFunction::kFamily: {
      const int product =
          value != 0 ? FamilyProductPicker(value, true, table()) : FamilyPicker(table());
      if (product != 0) AddKeyboardProduct(product);
      break;
    }
    case KeyFunction::kQuantity: {
      const Mesa* current = table();
      if (IsAccessExcluded(ExcludedAccess::kSetQuantity, current ? current->area() : 0, POSTO)) {
        Beep();
        break;
      }
      // An empty entry takes the weight on the scale. With no weight there the result is 0 and the
      // quantity stays as it was.
      const double quantity = typed_.empty() ? ScaleWeightNow() : TypedNumber();
      ClearTyped();
      if (quantity > kEpsilon) SetQuantity(quantity);
      break;
    }
    case KeyFunction::kClearLine:
      if (Allowed(AccessOption::kCancelLines, "Access to this option is not allowed.")) ClearLine();
      break;
    case KeyFunction::kClearAll:
      if (Allowed(AccessOption::kCancelLines, "Access to this option is not allowed.")) {
        ClearRequest();
      }
      break;
    case KeyFunction::kAsk:
    case KeyFunction::kPartialRequest:
    case KeyFunction::kCancel:
    case KeyFunction::kPartialCancellation: SendRequest(function); break;
    case KeyFunction::kSubtotal:
    case KeyFunction::kPartialSubtotal:
    case KeyFunction::kBill:
    case KeyFunction::kTransfers:
    case KeyFunction::kDiscount:
    case KeyFunction::kNumberOfPeople: TableCommand(function); break;
    case KeyFunction::kPrice: {
      const double price = TypedNumber();
      ClearTyped();
      SetPrice(price);
      break;
    }
    case KeyFunction::kViewRegisters:
      if (Allowed(AccessOption::kViewRegisters, "Access to this option is not allowed.")) {
        OpenScreen(kConsultRegistersScreen, employee_.code);
      }
      break;
    case KeyFunction::kPartialPayment: {
      if (!NeedTable()) break;
      Mesa& current = *table();
      // Paying before a subtotal was printed needs a right of its own, in addition to the right to
      // close tables.
      if (!current.state.subtotal_printed &&
          !Allowed(AccessOption::kCloseBeforeSubtotal,
                   "You can not close tables before print subtotal.")) {
        break;
      }
      if (!Allowed(AccessOption::kCloseTables, "You can not close tables.")) break;
      PartialPaymentScreen(current, employee_.code, true);
      break;
    }
    case KeyFunction::kClearEmployee:
      // Only the employee goes; the table and the typed lines stay for the next one.
      SetSessionEmployee(-1, true);
      EmployeeIdentityConfirmed = false;
      employee_ = EmployeeRow{};
      break;
    case KeyFunction::kDelivery: Delivery(); break;
    default: break;  // Drawer, invoice, change, receipt and payment keys do nothing here.
  }
  // Runs after refused functions too, which brings the selection and all displays back in step
  // with the request.
  Refresh();
}

// On the new line this resets what waits to be entered; on a selected row it takes away one unit,
// not the whole row.
void KeyboardRequest::ClearLine() {
  if (new_line_) {
    quantity_ = 1;
    price_ = 0;
  } else {
    request_.RemoveQuantity(selection_, 1.0, false);
    if (request_.empty()) new_line_ = true;
  }
}

// Checks employee, right and table, then holds the table while the lines are handed over. Only a
// hold that fails or lines that could not be stored leave the request as typed; after any other
// outcome, refusals included, it is cleared.
void KeyboardRequest::SendRequest(KeyFunction function) {
  const bool cancellation =
      function == KeyFunction::kCancel || function == KeyFunction::kPartialCancellation;
  if (!NeedEmployee()) return;
  if (cancellation) {
    if (!Allowed(AccessOption::kDeleteRequests, "Not permitted to cancel requests.")) return;
  } else if (!Allowed(AccessOption::kMakeRequests, "Access to this option is not allowed.")) {
    return;
  }
  if (!NeedTable()) return;
  Mesa* current = table();
  {
    // The hold lasts to the end of this block, so the table is released before the next one is
    // chosen below.
    TableHold hold(*current);
    if (!hold.held()) return;
    // An empty request hands nothing over but still goes on to the choice of the next table.
    if (!request_.empty()) {
      if (cancellation) {
        if (current->State() == TableStatus::kSubtotalPrinted &&
            !IsOptionAllowedForLevel(employee_.category,
                                     AccessOption::kDeleteWithSubtotalPrinted)) {
          ShowErrorDialog(ErrorType::kAccess, "You can not cancel after printing a subtotal.");
        } else if (const int refused = current->CancelLines(request_, employee_.code,
                                                            ThisTerminalOrigin(), true, 0, "");
                   refused == kCancellationNotStored) {
          // Nothing of it is on the table: the typed cancellation stays, to be sent again.
          QueueErrorDialog(
              ErrorType::kFile,
              TranslateText("The cancellation was not stored: the table is as it was."));
          Beep();
          return;
        } else if (refused != 0) {
          ShowErrorDialog(ErrorType::kDatabase, "Invalid articles exist in cancelation.");
        }
      } else if (current->State() == TableStatus::kSubtotalPrinted &&
                 !IsOptionAllowedForLevel(employee_.category,
                                          AccessOption::kRequestWithSubtotalPrinted)) {
        ShowErrorDialog(ErrorType::kAccess, "This table is blocked.");
      } else {
        const RequestResult result =
            current->AddRequestRedirect(request_, employee_.code, 0, ThisTerminalOrigin(), 0, true);
        if (IsNotStored(result)) {
          // Nothing of it is on the table: the typed request stays, to be sent again.
          QueueErrorDialog(ErrorType::kFile, RequestResultText(result));
          Beep();
          return;
        }
        // Other results than kOk are shown, yet the lines count as handed over and are cleared
        // below.
        if (result != RequestResult::kOk) {
          QueueErrorDialog(ErrorType::kAccess, RequestResultText(result));
          Beep();
        }
        // A table opened here has nobody yet: it takes the people typed.
        if (current->opening.persons <= 1 && people_ != 1) current->opening.persons = people_;
        // The discounts come after the request, since it may be what opened the table.
        if (delivery_client_ != kNoClient) current->ApplyClientDiscounts(delivery_client_);
        people_ = 1;
      }
    }
  }
  // This must come before the choice of a table, which is refused while the request has lines.
  ClearRequest();
  const bool delivery = current->AreaFlags().Has(AreaOption::kDeliveryArea);
  // The partial functions stay on the table so that more can be asked for. A full order goes to
  // the default table or, in a delivery area, to a free table of that area.
  if (!delivery && (function == KeyFunction::kAsk || function == KeyFunction::kCancel)) {
    SelectDefaultTable();
  } else if (delivery && function == KeyFunction::kAsk) {
    SelectKeyboardTable(PickFreeTableOfArea(current->number()));
  }
}

void KeyboardRequest::SelectDefaultTable() { SelectKeyboardTable(DefaultTableOfTerminal()); }

void KeyboardRequest::TableCommand(KeyFunction function) {
  if (!NeedEmployee() || !NeedTable()) return;
  Mesa& current = *table();
  if (current.self_consumption) {
    ShowErrorDialog(ErrorType::kAccess, "On self-request tables you can only request or cancel.");
    return;
  }
  switch (function) {
    case KeyFunction::kSubtotal:
    case KeyFunction::kPartialSubtotal:
      if (!Allowed(AccessOption::kPrintSubtotals, "Access to this option is not allowed.")) return;
      current.PrintSubtotal(employee_.code, false, ThisTerminalOrigin());
      break;
    case KeyFunction::kBill: {
      if (!current.state.subtotal_printed &&
          !Allowed(AccessOption::kCloseBeforeSubtotal,
                   "You can not close tables before print subtotal.")) {
        return;
      }
      if (!Allowed(AccessOption::kCloseTables, "You can not close tables.")) return;
      bool cancelled = true;
      current.CloseWithPayment(employee_, false, &cancelled);
      break;
    }
    case KeyFunction::kTransfers:
      if (!Allowed(AccessOption::kTransfers, "Access to this option is not allowed.")) return;
      TransferTableScreen(current, employee_);
      break;
    case KeyFunction::kDiscount:
      if (!Allowed(AccessOption::kMakeDiscounts, "Access to this option is not allowed.")) return;
      OfferScreen(current, employee_.code);
      break;
    case KeyFunction::kNumberOfPeople:
      // The number waits in people_ until a request is sent. An entry of 4.5 gives 4, and anything
      // below 1 is ignored.
      if (TypedNumber() >= 1) people_ = static_cast<int>(TypedNumber());
      ClearTyped();
      return;
    default: return;
  }
  // The command may have closed or moved the table, so it is looked up again and `current` is not
  // used any more.
  Mesa* after = table();
  // While the table is still open only the full subtotal leaves it; a partial subtotal, a discount
  // or an abandoned bill stays.
  if (after != nullptr && after->is_open() && function != KeyFunction::kSubtotal) return;
  SelectDefaultTable();
}

void KeyboardRequest::Delivery() {
  if (!NeedEmployee() || !NeedTable()) return;
  Mesa& current = *table();
  if (!current.AreaFlags().Has(AreaOption::kDeliveryArea)) return;
  const int client = DeliveryOrderForTable(request_, current.number());
  // The table is tested again because the delivery dialog ran in between.
  if (client == kNoClient || table() == nullptr) return;
  // The lines carry no client: the table's opening takes it with the discounts.
  request_.ForEachLine([&](LineData& part) {
    part.employee_code = employee_.code;
    part.table = current.number();
  });
  // Kept until SendRequest applies this client's discounts; choosing another table forgets it.
  delivery_client_ = client;
}

// Null while a new line is being entered. The pointer leads into the request, so it must not be
// kept across changes to the lines.
LineData* KeyboardRequest::SelectedPart() {
  if (new_line_) return nullptr;
  return selection_ ? request_.Part(*selection_) : nullptr;
}

// Replaces the product of the selected row when both products have the same type, and otherwise
// adds a line with the waiting quantity and price. Without a table there is neither a price nor an
// area to test exclusions with, so it is required first.
void KeyboardRequest::AddKeyboardProduct(int product_code) {
  Mesa* current = table();
  if (current == nullptr) {
    ShowErrorDialog(ErrorType::kAccess, "Must specify one table.");
    return;
  }
  const auto product = gtrlmart.FindByKey(product_code);
  if (product_code == 0 || !product ||
      IsEmployeeOrProductExcluded(product_code, product->family_code, current->area(), POSTO)) {
    Beep();
    return;
  }
  const double limit = ProductQuantityLimit(*product);
  const double table_price = current->ProductPrice(employee_.code, product_code);
  const auto selected = request_.SelectedLine(selection_);
  if (!new_line_ && selected) {
    LinhaDetalhe& line = request_.lines[*selected];
    const auto old = gtrlmart.FindByKey(line.product_code);
    if (old && old->product_type == product->product_type) {
      line.order_code = product->order_code;
      line.product_code = product_code;
      // Cut to one character less than the size of the description.
      line.description = product->short_name.substr(0, kDescriptionSize - 1);
      // A price already on the line survives only if the new product lets its price be changed.
      if (line.base_price < kEpsilon || !product->change_sale_price) line.base_price = table_price;
      if (IsPriceFree(*product) && line.base_price < kEpsilon && table_price < kEpsilon) {
        const double asked = AskProductPrice(line.base_price, current->area(), *product);
        // Leaving the price dialog keeps the replaced line at its old price, whereas a new line is
        // given up in the same case.
        if (asked > -kEpsilon) line.base_price = asked;
      }
      request_.Recompute();
      Refresh();
      return;
    }
  }
  // The product's net_weight is taken off what was entered: 1.25 with a net_weight of 0.05 gives
  // 1.20, and that is compared with the limit.
  const double quantity_asked = quantity_ - product->net_weight;
  if (quantity_asked > limit) {
    Beep();
    return;
  }
  // A typed price holds if the product allows changes. With no price typed the table's price is
  // used, and only a price-free product that has none there asks for one.
  double unit_price = price_;
  if (IsPriceFree(*product) && price_ < kEpsilon && table_price < kEpsilon) {
    unit_price = AskProductPrice(0, current->area(), *product);
    if (unit_price < -kEpsilon) return;  // No price, no line.
  } else if (price_ < kEpsilon || !product->change_sale_price) {
    unit_price = table_price;
  }
  // For accounting type 0, a weight on the scale makes the line one unit, even when 3 was typed.
  const double quantity =
      product->accounting_type == 0 && ScaleWeightNow() > kEpsilon ? 1 : quantity_asked;
  request_.AddProduct(product_code, quantity, unit_price, employee_.code, selection_, current,
                      true);
  // These belong to one line only; the next starts again with quantity 1 and no typed price.
  quantity_ = 1;
  price_ = 0;
  Refresh();
}

void KeyboardRequest::SetQuantity(double quantity) {
  if (quantity < kEpsilon) return;
  if (new_line_) {
    // The product is not known yet, so only a quantity above both limits is refused. With limits
    // 50 and 200, 100 passes here and AddKeyboardProduct refuses it for a product limited to 50.
    if (quantity > FindConfigNumber("QTMAXN").value_or(kDefaultQuantityLimit) &&
        quantity > FindConfigNumber("QTMAXP").value_or(kDefaultQuantityLimit)) {
      Beep();
    } else {
      quantity_ = quantity;
    }
  } else if (LineData* part = SelectedPart()) {
    const auto product = gtrlmart.FindByKey(part->product_code);
    // A row whose product is no longer in the catalogue has no limit to compare with.
    if (product && quantity > ProductQuantityLimit(*product)) {
      Beep();
    } else {
      part->qnt = quantity;
      request_.Recompute();
    }
  }
  Refresh();
}

// The highest price is itself refused. On a new line a price of 0 means none typed, so the table's
// price applies again.
void KeyboardRequest::SetPrice(double price) {
  if (price >= kHighestPrice) {
    Beep();
    return;
  }
  if (new_line_) {
    price_ = price;
  } else if (LineData* part = SelectedPart()) {
    const auto product = gtrlmart.FindByKey(part->product_code);
    // An existing row takes a new price only when its product is known and price-free.
    if (product && IsPriceFree(*product)) {
      part->base_price = price;
      request_.Recompute();
    } else {
      Beep();
    }
  }
  Refresh();
}

void KeyboardRequest::ShowEntry() {
  if (hooks_.entry_changed) hooks_.entry_changed(*this);
}

// Has to run after each change to the lines: it first makes the selection name an existing row and
// only then calls the hooks and the display, which rely on it.
void KeyboardRequest::Refresh() {
  // A request emptied keeps no selection, as its list has none; otherwise the row stays, or the
  // last row is selected.
  if (request_.empty()) {
    selection_.reset();
  } else if (!selection_ || !request_.HasRow(*selection_)) {
    selection_ = request_.Rows(false).back();
  }
  if (hooks_.changed) hooks_.changed(*this);
  ShowEntry();
  ShowOnCustomerDisplay();
}

void KeyboardRequest::ShowOnCustomerDisplay() const {
  const Mesa* current = table();
  // The total shown is the table's plus the unsent request's: 20 on an open table and 5 typed show
  // 25. A table that is not open adds nothing.
  const double table_total = current != nullptr && current->is_open() ? current->total() : 0;
  const double total = request_.TotalValue() + table_total;
  const auto selected = request_.SelectedLine(selection_);
  if (!new_line_ && selected) {
    request_.lines[*selected].ShowOnCustomerDisplay(current, total);
    return;
  }
  // The line being entered, as far as it is known.
  LinhaDetalhe entered;
  entered.qnt = quantity_;
  entered.base_price = price_;
  entered.ShowOnCustomerDisplay(current, total);
}
