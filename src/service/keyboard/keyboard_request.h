#pragma once

// The state of the keyboard request screen and the rules of its keys, apart from the window: the
// typed entry, the line being entered or edited, the current table and employee, and the request.
// It holds no widget: the screen shows its values when its hooks tell it to.

#include <functional>
#include <optional>
#include <string>

#include "screen/keys.h"
#include "service/lines/lista_detalhe.h"
#include "shop/access_options.h"
#include "shop/terminal_keys.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/people.h"

class KeyboardRequest;
struct Mesa;

inline constexpr std::size_t kMaxTypedEntry = 20;
inline constexpr double kDefaultQuantityLimit = 9999;

// Adds a typed digit or '.' to the entry, or takes the last character off for backspace: digits
// and one point, at most 20 characters. False when the key types none of these.
bool EditTypedEntry(std::string& typed, KeyEvent key);

// Whether the key types into the entry rather than running a function: a digit, '.' or
// backspace without Shift, Alt or Ctrl, unless it is a main-row key that is bound.
bool TypesIntoEntry(KeyEvent key, bool bound);

// The request code that a "Product" key with a value asks for: value + typed - 1, or the value
// alone when nothing was typed.
int KeyRequestCode(int value, int typed);

// QTMAXN, or QTMAXP for a product sold in fractions; 9999 when it is absent.
double ProductQuantityLimit(const ProductRow& product);

// What the request tells its screen; each may be absent.
struct KeyboardRequestHooks {
  // The request, its selection, the quantity, the price, the table or the employee changed.
  std::function<void(const KeyboardRequest&)> changed;
  // The typed entry changed, or whether a new line is being entered.
  std::function<void(const KeyboardRequest&)> entry_changed;
  // The request went to the table, or to none (0), or to the same one again: the table's lines
  // and total show anew.
  std::function<void(int table_number)> table_chosen;
  // Page Up or Page Down: the table's lines scroll by so many rows.
  std::function<void(int rows)> scroll_table;
};

class KeyboardRequest {
 public:
  explicit KeyboardRequest(KeyboardRequestHooks hooks = {}) : hooks_(std::move(hooks)) {}

  // The start of the screen: the employee without a password, the default table.
  void Start(int employee_code);
  // The request leaves its table.
  void Finish();

  // One key. False when the screen should end (Escape).
  bool HandleKey(KeyEvent key);
  // A bar code read at the counter.
  void HandleBarCode(std::string_view code);

  bool SelectKeyboardTable(int number);
  bool SelectKeyboardEmployee(int code, bool check_password);
  void RunFunction(KeyFunction function, int value);
  void AddKeyboardProduct(int product_code);
  void SetQuantity(double quantity);
  void SetPrice(double price);
  // The row of the request that the operator touched.
  void SelectRow(const LineSelection& row) { selection_ = row; }

  const ListaDetalhe& request() const { return request_; }
  const std::string& typed() const { return typed_; }
  bool new_line() const { return new_line_; }
  double quantity() const { return quantity_; }
  double price() const { return price_; }
  int table_number() const { return table_number_; }
  int employee_code() const { return employee_.code; }
  int people() const { return people_; }
  int delivery_client() const { return delivery_client_; }
  // The selected row of the request, which a line being edited is.
  const LineSelection& selection() const { return selection_; }
  // The table's name as it was when the table was chosen; empty for none.
  const std::string& table_name() const { return table_name_; }
  // "code name", empty without an employee.
  std::string EmployeeText() const;
  Mesa* table() const;

 private:
  bool HasEmployee() const { return employee_.code != 0; }
  // The access option on the current employee's level; says "Must specify the employee." when
  // there is none.
  bool Allowed(AccessOption option, std::string_view refusal);
  bool NeedEmployee(std::string_view message = "Must specify the employee.");
  bool NeedTable(std::string_view message = "Must specify a table.");
  double TypedNumber() const;
  void ClearTyped();
  void ClearRequest();
  void MoveSelection(int delta);
  void SelectDefaultTable();
  void SendRequest(KeyFunction function);
  void TableCommand(KeyFunction function);
  void ClearLine();
  void Delivery();
  void Refresh();
  void ShowEntry();
  void ShowOnCustomerDisplay() const;
  LineData* SelectedPart();

  KeyboardRequestHooks hooks_;
  ListaDetalhe request_;
  LineSelection selection_;
  std::string table_name_;
  std::string typed_;
  bool new_line_ = true;
  int table_number_ = 0;
  EmployeeRow employee_;
  int people_ = 1;
  int delivery_client_ = kNoClient;
  double quantity_ = 1;
  double price_ = 0;
  bool first_key_ = true;
};
