// The waiter's payment screens and the screens that move a table's lines, on a bill of a small
// restaurant.

#include "shop/terminal_keys.h"
#include "screenshot.h"
#include "service/closing/cancel_lines_screen.h"
#include "service/closing/client_picker_dialog.h"
#include "shop/fecho_mesa.h"
#include "service/closing/multiple_close_screen.h"
#include "service/closing/offer_screen.h"
#include "service/closing/partial_payment_screen.h"
#include "service/closing/table_division_screen.h"
#include "service/closing/transfer_table_screen.h"
#include "service/closing/payment_screen.h"
#include "service/keyboard_requests_screen.h"
#include "service/tables/mesa.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"

namespace {

// One open table with a dinner on it is set up, and the screens that pay, divide, cancel or move
// its lines are opened on it. Dinner writes the area, tax, waiter and products, registers the
// table with AddMesa and returns a reference, so a screen works on the registered table and not on
// a copy. Pictures that take payment or divide the bill call AddMethods before it. The client
// picker needs no table and uses AddClients alone.
constexpr int kWaiter = 1;

void AddMethods() {
  const struct {
    int code;
    const char* name;
    const char* symbol;
  } methods[] = {{1, "Cash", "A"}, {2, "Card", "B"}, {3, "Cheque", "E"},
                 {4, "Voucher", "F"}, {5, "Meal card", "L"}};
  for (const auto& m : methods) {
    PaymentMethodRow method;
    method.code = m.code;
    // Each method is its own parent, so none is placed under another.
    method.parent = m.code;
    method.name = m.name;
    method.psymbol = m.symbol;
    method.rate = 1;
    method.forpay = true;
    paymentmethod.Insert(method);
  }
}

// Table 12 of the dining room, open with a dinner for four.
Mesa& Dinner() {
  // The range 1:40 takes in table 12 and also table 14 of the transfer picture; the waiter's
  // table_group below is the same range.
  gtrltloc.InsertOrUpdate(
      AreaRow{.code = 1, .description = "Dining room", .tables = "1:40", .price_type = 1,
              .payment_type = 1});
  // The tax is linked by code: the products have table_tax 2, which is this row, and the lines
  // carry its value, 23. A new rate has to be changed here and on the lines.
  gtrltprm.InsertOrUpdate(ParamRow{.param_type = "TIVA", .code = "2", .param_value = 23});
  EmployeeRow employee;
  employee.code = kWaiter;
  employee.name = employee.internal_name = "Ana";
  employee.table_group = "1:40";
  gtrlmemp.InsertOrUpdate(employee);
  const struct {
    int code;
    const char* name;
    double price;
    double quantity;
  } dishes[] = {{101, "Green soup", 3.50, 4},  {102, "Grilled cod", 14.90, 2},
                {103, "Steak", 16.50, 2},      {104, "House white", 12.00, 1},
                {105, "Espresso", 1.20, 4},    {106, "Lemonade", 2.50, 2}};
  auto table = std::make_unique<Mesa>();
  // Pictures are drawn without a server to lock tables with.
  table->Reset(12, 1, true);
  // The registry takes over the table, so from here on it is reached through the returned
  // reference and no longer through the moved pointer.
  Mesa& mesa = AddMesa(std::move(table));
  // The opening is written field by field, with no call to Open.
  mesa.state.open = true;
  mesa.opening.process = 2741;
  mesa.opening.persons = 4;
  mesa.opening.opening_emp = kWaiter;
  for (const auto& dish : dishes) {
    ProductRow product;
    product.code = product.order_code = dish.code;
    product.short_name = dish.name;
    product.price1 = dish.price;
    product.table_tax = 2;
    product.forsale = true;
    gtrlmart.InsertOrUpdate(product);
    LinhaDetalhe line = LinhaDetalhe::CreateForProduct(dish.code, dish.quantity, dish.price, kWaiter);
    // The line holds the rate itself, whereas the product holds only the code of the rate.
    line.tax = 23;
    mesa.lines.AppendAndRecompute(std::move(line));
  }
  // The table's total is worked out once, after the last line is in: 14.00 + 29.80 + 33.00 + 12.00
  // + 4.80 + 5.00 = 98.60.
  mesa.RecomputeTotal();
  return mesa;
}

void AddClients() {
  const struct {
    int code;
    const char* name;
  } clients[] = {{1, "Casa Lima, Lda"}, {2, "Maria Sousa"}, {3, "Joao Pereira"},
                 {4, "Hotel Avenida"}, {5, "Rui Costa"}};
  for (const auto& c : clients) {
    ClientRow client;
    client.code = c.code;
    client.name = c.name;
    gtrlmcli.InsertOrUpdate(client);
  }
  // Zones and tax rates share the parameter table and are told apart by param_type, so code 1 here
  // cannot be mistaken for a tax code.
  gtrltprm.InsertOrUpdate(ParamRow{.param_type = "ZONA", .code = "1", .description = "Centre"});
}

const Screenshot kPayment("payment", [] {
  AddMethods();
  Mesa& table = Dinner();
  // The screen gets an empty record to fill; the picture is taken at the first wait for input,
  // before anyone could read it.
  FechoMesa record;
  static_cast<void>(PaymentScreen(table, gtrlmemp.RowOrEmpty(kWaiter), record, {}));
});
const Screenshot kSplitPayment("split-payment", [] {
  AddMethods();
  Mesa& table = Dinner();
  FechoMesa record;
  static_cast<void>(SplitPaymentScreen(table, gtrlmemp.RowOrEmpty(kWaiter), record, {}));
});
// A part of a split bill paid in several lines: no division of the part.
const Screenshot kSplitPaymentOfAPart("split-payment-part", [] {
  AddMethods();
  Mesa& table = Dinner();
  FechoMesa record;
  static_cast<void>(SplitPaymentScreen(table, gtrlmemp.RowOrEmpty(kWaiter), record, {}, true));
});
const Screenshot kOffer("offer", [] { OfferScreen(Dinner(), kWaiter); });
const Screenshot kCancelLines("cancel-lines", [] { CancelLinesScreen(Dinner(), kWaiter); });
const Screenshot kClients("client-picker", [] {
  AddClients();
  ClientRow chosen;
  static_cast<void>(ClientPickerDialog(chosen));
});
const Screenshot kKeyboardRequests("keyboard-requests", [] {
  Dinner();
  // The six functions take the key codes 63 to 68 without a gap, though they are not listed in
  // that order.
  const std::pair<int, KeyFunction> keys[] = {
      {59 + 8, KeyFunction::kSubtotal},    {59 + 9, KeyFunction::kBill},
      {59 + 7, KeyFunction::kTransfers},   {59 + 6, KeyFunction::kViewRegisters},
      {59 + 5, KeyFunction::kPartialPayment}, {59 + 4, KeyFunction::kDiscount}};
  for (const auto& [key, function] : keys) {
    // The row stores the function as a plain number, hence the cast from the enumeration.
    gtrlttec.InsertOrUpdate({.mtec_post = 1, .mtec_codg = key, .mtec_func = static_cast<int>(function)});
  }
  gtrlsc01.InsertOrUpdate({1, "MDEF", "", 12});  // Terminal 1's default table.
  KeyboardRequestsScreen(0);
});

}  // namespace

namespace {

const Screenshot kPartialPayment("partial-payment", [] {
  AddMethods();
  static_cast<void>(PartialPaymentScreen(Dinner(), kWaiter, false));
});
const Screenshot kDivision("division", [] {
  AddMethods();
  static_cast<void>(TableDivisionScreen(Dinner(), 3, gtrlmemp.RowOrEmpty(kWaiter)));
});
const Screenshot kTableTransfer("table-transfer", [] {
  // This reference is still used after a second table is registered, so it relies on tables
  // keeping their address when the registry grows.
  Mesa& dinner = Dinner();
  auto empty = std::make_unique<Mesa>();
  // Table 14 is reset but not opened and gets no lines, so the screen shows six lines on one side
  // and none on the other.
  empty->Reset(14, 1, true);
  TransferBetweenTables(dinner, AddMesa(std::move(empty)), gtrlmemp.RowOrEmpty(kWaiter));
});
const Screenshot kMultipleClose("multiple-close", [] {
  // The returned reference is not needed, because the screen is handed only the waiter; what
  // counts is that the table is registered.
  Dinner();
  MultipleCloseScreen(kWaiter);
});

}  // namespace
