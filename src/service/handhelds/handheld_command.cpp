/*
 * Takes one request from a hand-held through a chain of checks and hands it to the operation of
 * its letter. The employee is identified first, then the table is found, swapped for the
 * employee's own where self-consumption asks for it, and checked for access; a check that fails
 * answers the hand-held and ends the request. The file also holds the way out for answers, which
 * pass a single shared listener before the radio, and the turning of request codes into products
 * and order lines.
 */
#include "service/handhelds/handheld_command.h"

#include <algorithm>
#include <utility>

#include "service/handhelds/handheld_operation.h"
#include "service/lines/code_lists.h"
#include "service/tables/mesa.h"
#include "shop/access_rights.h"
#include "shop/product_utilities.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/people.h"

namespace {

bool IsLetter(const RadioRequest& request, HandheldLetter letter) {
  return request.letter == static_cast<int>(letter);
}

// The employee of the request, from the clock-in rows; nothing, with the hand-held told why, when
// the employee is not clocked in.
std::optional<int> IdentifyEmployee(const RadioRequest& request) {
  // With this key on, an order is booked on the employee in aux, and neither request.employee nor
  // the hand-held's own clock-in row is looked at.
  if (IsLetter(request, HandheldLetter::kOrder) && IsConfigOn(kOrderNamesEmployeeKey)) {
    const std::optional<ClockInRow> row = gtrlses.FindByKey(request.aux);
    if (!row || row->numero == 0) {
      RefuseHandheld("  Employee has    clocked-out.\aCOM");
      return std::nullopt;
    }
    return row->codigo;
  }
  // A request that names no employee falls back on the clock-in row that holds this hand-held.
  const std::optional<ClockInRow> row =
      request.employee != 0 ? gtrlses.FindByKey(request.employee)
                            : gtrlses.FindByFields(&ClockInRow::comando, request.handheld);
  // A row whose numero is 0 counts as not clocked in, just as a missing row does.
  if (!row || row->numero == 0) {
    RefuseHandheld("   Command not      connected\aCOM");
    return std::nullopt;
  }
  return row->codigo;
}

// The table that a request on a self-consumption table goes to: this one for an employee who may
// order on others', else the employee's own.
Mesa* SelfConsumptionTarget(Mesa& table, const EmployeeRow& employee) {
  // Null stands both for an employee without the right to self-consumption and for one whose own
  // table is not found; the caller gives one refusal for both.
  if (!IsOptionAllowedForLevel(employee.category, AccessOption::kSelfConsumption)) return nullptr;
  if (IsOptionAllowedForLevel(employee.category, AccessOption::kOthersSelfRequests)) return &table;
  return FindSelfConsumptionTable(employee.code);
}

// A static inside the function is built at the first call, so the listener can be set from any
// point of the program's start.
std::function<void(const RadioAnswer&)>& Listener() {
  static std::function<void(const RadioAnswer&)> listener;
  return listener;
}

}  // namespace

void AnswerHandheldText(const std::string& text, RadioResult result) {
  if (Listener()) Listener()({.text = text, .result = result});
  RadioTerminalWriteLine(text, result);
}

void TellHandheldNotStored() {
  AnswerHandheldText(RequestResultHandheldText(static_cast<int>(RequestResult::kNotStored)),
                     RadioResult::kRefused);
}

void SendHandheldData(ByteSpan block) {
  // The listener gets its own copy of the bytes, so it may keep them after the block is gone.
  if (Listener()) Listener()({.data = Bytes(block.begin(), block.end())});
  RadioTerminalSendData(block);
}

void SetHandheldAnswerListener(std::function<void(const RadioAnswer&)> listener) {
  Listener() = std::move(listener);
}

void HandheldItemsToProducts(std::span<RadioPair> items) {
  for (RadioPair& item : items) {
    // Code 0 is the request code of the products that have none.
    const int code = item.code > 0 ? FindSaleProductByRequestCode(item.code) : 0;
    const std::optional<ProductRow> product =
        code != 0 ? gtrlmart.FindByKey(code) : std::optional<ProductRow>();
    // An unknown item stays in the list as -1 instead of being dropped, so that it can still be
    // counted as invalid.
    if (!product) {
      item.code = -1;
      continue;
    }
    item.code = product->code;
    // For a product with a half dose, 92 becomes 2 of the half dose, while 90 stays 90 whole ones.
    // Without a half dose 92 stays 92.
    if (item.quantity > kHalfDoseQuantityBase && product->halfdose_code != 0) {
      // A half dose code that no product has makes the item invalid; the whole product is not
      // ordered in its place.
      item.code = gtrlmart.ExistsByKey(product->halfdose_code) ? product->halfdose_code : -1;
      item.quantity -= kHalfDoseQuantityBase;
    }
  }
}

int HandheldItemsToLines(std::vector<RadioPair> items, ListaDetalhe& lines, int employee,
                         const Mesa& table) {
  // The items came by value, so the caller's list keeps its request codes.
  HandheldItemsToProducts(items);
  std::vector<CodePair> pairs;
  pairs.reserve(items.size());
  for (const RadioPair& item : items) pairs.push_back({item.code, item.quantity});
  return BuildFromCodeList(lines, pairs, employee, table);
}

void HandleHandheldCommand(const RadioRequest& request, RadioPairs pairs) {
  // The count is held between 0 and the pairs really there: a pair_count of 5 with 3 pairs serves
  // 3, and a negative one serves none.
  const std::size_t count =
      std::min(pairs.size(), static_cast<std::size_t>(std::max(request.pair_count, 0)));
  const std::vector<RadioPair> items(pairs.begin(), pairs.begin() + count);

  const std::optional<int> employee_code = IdentifyEmployee(request);
  if (!employee_code) return;
  Mesa* table = FindMesa(request.table);
  if (table == nullptr) {
    RefuseHandheld("Tbl %3d does notexist.\aCOM", request.table);
    return;
  }
  const std::optional<EmployeeRow> employee = gtrlmemp.FindByKey(*employee_code);
  if (!employee) {
    RefuseHandheld("    Unknown         employee\aCOM");
    return;
  }

  // The operations get this copy, whose count and table number are those really served; the
  // request itself stays as it came.
  RadioRequest served = request;
  served.pair_count = static_cast<int>(items.size());
  if (table->self_consumption) {
    table = SelfConsumptionTarget(*table, *employee);
    // The employee's own table must itself be marked for self-consumption, or the request is
    // refused.
    if (table == nullptr || !table->self_consumption) {
      RefuseHandheld("Cannot request  self consumption\aCOM");
      return;
    }
    if (!IsLetter(request, HandheldLetter::kOrder) && !IsLetter(request, HandheldLetter::kCancel) &&
        !IsLetter(request, HandheldLetter::kEditedOrder)) {
      RefuseHandheld("Consump. table: Only requests.\aCOM");
      return;
    }
    served.table = table->number();
  }
  // From here on the checks look at the table that will be served, which may be the employee's own
  // and not the one asked for.
  if (table->is_open() && table->opening.opening_emp != employee->code &&
      !IsOptionAllowedForLevel(employee->category, AccessOption::kOtherEmployeesTables)) {
    RefuseHandheld("Tbl %3d occupiedby employee %d\aCOM", table->number(),
                   table->opening.opening_emp);
    return;
  }
  if (!table->EmployeeMayAccess(employee->code)) {
    RefuseHandheld("Cannot access   table %d.\aCOM", request.table);
    return;
  }

  const bool needs_items = IsLetter(request, HandheldLetter::kOrder) ||
                           IsLetter(request, HandheldLetter::kTransfer) ||
                           IsLetter(request, HandheldLetter::kPartialPayment);
  // Returns without any answer. A cancellation or an edited order without items still goes on to
  // its operation.
  if (needs_items && items.empty()) return;

  // There is no default case: a letter outside the enum does nothing and is not answered.
  switch (static_cast<HandheldLetter>(request.letter)) {
    case HandheldLetter::kOrder: HandheldOrderRequest(*table, served, items, employee->code); break;
    case HandheldLetter::kSubtotal:
      if (HandheldSubtotalAllowed(*table, served, employee->code)) {
        HandheldSubtotalRequest(*table, served, employee->code);
      }
      break;
    case HandheldLetter::kBill: HandheldBillRequest(*table, served, employee->code); break;
    case HandheldLetter::kPartialPayment:
      HandheldPartialPayment(*table, served, items, employee->code);
      break;
    case HandheldLetter::kCancel:
      // A single item of code 0 is no cancellation but asks for the table's order to edit; with a
      // second item beside it, the list is cancelled as usual.
      if (items.size() == 1 && items.front().code == 0) {
        RadioSendTableOrderForEdit(*table, served, employee->code);
      } else {
        HandheldCancelRequest(*table, served, items, employee->code);
      }
      break;
    case HandheldLetter::kEditedOrder:
      RadioApplyTableOrderEdit(*table, served, items, employee->code);
      break;
    case HandheldLetter::kTransfer:
      HandheldTransferRequest(*table, served, items, employee->code);
      break;
    case HandheldLetter::kDiscount: HandheldDiscountRequest(*table, served, employee->code); break;
  }
}
