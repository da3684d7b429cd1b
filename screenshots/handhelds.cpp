// The windows of the radio hand-helds, with two waiters at work and the last order of one.

#include "cash/handhelds/employee_request_codes_screen.h"
#include "cash/handhelds/remote_messages_screen.h"
#include "screenshot.h"
#include "service/handhelds/last_radio_request.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/network.h"
#include "tabledb/dictionary/people.h"

namespace {

// Two windows are pictured here on the same pair of employees, whose rows and sessions TwoWaiters
// inserts before either window opens. Each body runs only when main finds its name on the command
// line, so the rows of one picture do not reach the other.
void TwoWaiters() {
  static_cast<void>(gtrlmemp.Insert({.code = 5, .name = "Eva Mota", .internal_name = "Eva"}));
  static_cast<void>(gtrlmemp.Insert({.code = 6, .name = "Rui Costa", .internal_name = "Rui"}));
  static_cast<void>(gtrlses.Insert({.codigo = 5, .comando = 7, .caixa = 1, .numero = 1}));
  static_cast<void>(gtrlses.Insert({.codigo = 6, .comando = 3, .caixa = 1, .numero = 2}));
  // Slot 1 goes to employee 6 alone; employee 5 is left without a row here.
  static_cast<void>(comempcode.Insert({.slot = 1, .employee = 6}));
}

const Screenshot kReceiver("receiver", [] {
  TwoWaiters();
  ProductRow coffee;
  coffee.code = 30;
  coffee.order_code = 11;
  coffee.short_name = coffee.name = "Coffee";
  coffee.radio_conversion = 1;
  static_cast<void>(gtrlmart.Insert(coffee));
  // The 11 is the coffee's order_code, not its code 30, and no product is inserted for 12.
  // pair_count below repeats the length of this list, so the two have to change together.
  const std::vector<RadioPair> pairs = {{11, 2}, {12, 1}};
  ShowRemoteCommand({.letter = 'P', .handheld = 7, .pair_count = 2, .table = 12}, pairs);
  RemoteMessagesScreen();
});

const Screenshot kRequestCodes("employee-request-codes", [] {
  TwoWaiters();
  EmployeeRequestCodesScreen();
});

}  // namespace
