/*
 * Keeps the latest hand-held request in memory and turns an order into readable lines.
 * ShowRemoteCommand overwrites the single remembered request, then passes it to the display
 * function if one is set. DescribeRemoteOrder looks up the employee and the products only when it
 * is called. The request and the display function are function-local statics, created at first use
 * and shared by all callers.
 */
#include "service/handhelds/last_radio_request.h"

#include <algorithm>

#include "core/code_page.h"
#include "core/format.h"
#include "network/employees/clock_state.h"
#include "shop/product_utilities.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/people.h"

namespace {

std::optional<LastRadioRequest>& Last() {
  static std::optional<LastRadioRequest> last;
  return last;
}

std::function<void(const LastRadioRequest&)>& View() {
  static std::function<void(const LastRadioRequest&)> view;
  return view;
}

std::string OrderLine(const RadioPair& pair) {
  const std::optional<ProductRow> product =
      gtrlmart.FindByFields(&ProductRow::order_code, pair.code);
  if (!product) return Format("%d ----", pair.quantity);
  // The pair counts in the product's radio units: a quantity of 3 at a conversion of 0.5 is shown
  // as 1.5.
  return Format("%s %s", FormatProductQuantity(pair.quantity * product->radio_conversion, *product),
                product->short_name);
}

}  // namespace

const std::optional<LastRadioRequest>& LastShownRadioRequest() { return Last(); }

std::optional<RemoteOrderView> DescribeRemoteOrder(const LastRadioRequest& request) {
  if (request.header.letter != 'P') return std::nullopt;
  // This is the employee on the hand-held at the time of the call, who may differ from the one
  // when the request arrived.
  const std::optional<int> employee = EmployeeUsingHandheld(request.header.handheld);
  if (!employee) return std::nullopt;
  const std::optional<EmployeeRow> row = gtrlmemp.FindByKey(*employee);
  if (!row) return std::nullopt;
  RemoteOrderView view{.employee = *employee,
                       .employee_name = ToAscii(row->internal_name),
                       .table = request.header.table};
  for (const RadioPair& pair : request.pairs) view.lines.push_back(OrderLine(pair));
  return view;
}

void ShowRemoteCommand(const RadioRequest& header, RadioPairs pairs) {
  // Of 40 pairs the first 36 are kept. They are copied, because the pairs passed in are only a
  // view, while the header is taken over unchanged.
  const std::size_t kept = std::min(pairs.size(), kMostShownRadioPairs);
  Last() =
      LastRadioRequest{header, {pairs.begin(), pairs.begin() + static_cast<std::ptrdiff_t>(kept)}};
  // Called after the request is stored, so a display that reads LastShownRadioRequest sees this
  // same one.
  if (View()) View()(*Last());
}

void SetRemoteCommandView(std::function<void(const LastRadioRequest&)> show) {
  View() = std::move(show);
}
