/*
 * Shows who is active on the hand-helds and the last order received, and keeps both current while
 * the window is open. RemoteMessagesScreen draws the first contents itself, while ReceiverViews
 * registers callbacks that redraw the same widgets through FillActive and ShowOrder. The callbacks
 * refer to widgets that live on this function's stack, so they must be cleared before those
 * widgets go. The buttons open the request-code screen and the message screens.
 */
#include "cash/handhelds/remote_messages_screen.h"

#include "cash/handhelds/employee_request_codes_screen.h"
#include "core/format.h"
#include "core/settings.h"
#include "core/translation.h"
#include "network/remote_terminal_list.h"
#include "network/wan_messages_screen.h"
#include "screen/colour.h"
#include "screen/toolbar_result.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/text_box.h"
#include "screen/window.h"
#include "service/handhelds/last_radio_request.h"
#include "shop/access_rights.h"
#include "shop/employee_identification.h"
#include "tabledb/dictionary/network.h"

namespace {

// The lists answer their own codes, so that an item's code is never taken for a button's.
enum Command : CommandCode {
  kRemoteMessages = 1,
  kRequestCodes = 2,
  kActive = 3,
  kLastMessage = 4
};

// R, E, Name and Shift, in eighths of a cell.
const std::vector<ListColumn> kActiveColumns = {{0}, {4 * 8}, {9 * 8}, {22 * 8}};

// Holds references only, so a copy still reaches the same widgets and must not be used after they
// are gone.
struct ReceiverWidgets {
  Lista& active;
  Lista& last_message;
  TextBox& table;
  TextBox& employee;
};

void FillActive(Lista& active) {
  active.Clear();
  // The heading is an ordinary row with code 0; the rows below it carry their employee's code, by
  // which ShowOrder finds them.
  active.AddItem(TranslateText("R\tE\tName\tShift\aRemote terminal,Employee"), 0);
  for (const ActiveHandheld& row : ActiveHandhelds()) {
    active.AddItem(
        {.text = Format("%d\t%d\t%s\t%d", row.handheld, row.employee, row.name, row.shift),
         .code = row.employee,
         .colour = ColourToPaletteIndex(row.colour)});
  }
}

void ShowOrder(const ReceiverWidgets& widgets, const LastRadioRequest& request) {
  const std::optional<RemoteOrderView> order = DescribeRemoteOrder(request);
  // A request that cannot be described as an order leaves the one shown before in place.
  if (!order) return;
  widgets.last_message.Clear();
  for (const std::string& line : order->lines) widgets.last_message.AddItem(line, 0);
  widgets.active.SelectCode(order->employee);
  widgets.employee.SetText(order->employee_name);
  widgets.table.SetInt(order->table);
}

// Needs both a row in gtrltwan and the employee's right; otherwise the button is hidden.
bool OffersRemoteMessages() {
  return gtrltwan.size() != 0 && EmployeeMay(CurrentEmployee(), AccessOption::kRemoteNetworks);
}

// Keeps the screen's widgets reachable by the radio service while it is open.
class ReceiverViews {
 public:
  explicit ReceiverViews(const ReceiverWidgets& widgets) {
    // Binds to the list itself and not to the parameter, so it stays valid after the constructor
    // returns. The callback below copies the struct of references for the same reason.
    SetRemoteTerminalListView([&active = widgets.active] { FillActive(active); });
    SetRemoteCommandView(
        [widgets](const LastRadioRequest& request) { ShowOrder(widgets, request); });
  }
  // A copy's destructor would clear the callbacks while the first object still counts on them.
  ReceiverViews(const ReceiverViews&) = delete;
  ReceiverViews& operator=(const ReceiverViews&) = delete;
  ~ReceiverViews() {
    SetRemoteTerminalListView({});
    SetRemoteCommandView({});
  }
};

}  // namespace

void RemoteMessagesScreen() {
  Window window({0, 0, 61, 53}, "Receiver");
  window.Centre();
  Lista active(window, {1, 1, 28, 44}, "Active employees", kActive);
  active.SetColumns(kActiveColumns);
  active.SetFont(FontSize::kTwoRows);
  TextBox table(window, {30, 1, 9}, "Table\achair", {.editable = false});
  TextBox employee(window, {40, 1, 20}, "Employee", {.editable = false});
  Lista last_message(window, {30, 8, 30, 42}, "Last Message", kLastMessage);
  last_message.SetFont(FontSize::kThreeRows);
  Botao codes(window, {1, 46, 13, 6}, "Set employee\\codes", kRequestCodes);
  Botao messages(window, {15, 46, 14, 6},
                 IsServerTerminal() ? "Remote Messages" : "Send Remote\\Messages", kRemoteMessages);
  if (!OffersRemoteMessages()) messages.SetVisible(false);

  const ReceiverWidgets widgets{active, last_message, table, employee};
  // Declared after the widgets and therefore destroyed before them, so no callback is left that
  // points to a widget already gone.
  const ReceiverViews views(widgets);
  FillActive(active);
  // There may be no request to show yet; the order widgets then stay blank.
  if (const std::optional<LastRadioRequest>& last = LastShownRadioRequest()) {
    ShowOrder(widgets, *last);
  }

  for (;;) {
    const CommandCode pressed = window.Run({.exitable = true});
    // Tested before the code that Run returned, so leaving the window does not also run a button's
    // action.
    if (ExitRequested()) {
      ClearEscape();
      return;
    }
    switch (pressed) {
      case kRequestCodes: EmployeeRequestCodesScreen(); break;
      case kRemoteMessages:
        // The same test as for the button's label, so the text matches the screen it opens.
        if (IsServerTerminal()) {
          WanMessagesScreen();
        } else {
          WanTextMessageScreen();
        }
        break;
      // Choosing a row in either list ends here and does nothing.
      default: break;
    }
  }
}
