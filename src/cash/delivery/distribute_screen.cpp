/*
 * Drives a window with two order lists, where the upper shows orders with no one assigned and the
 * lower those of the person selected in the persons list. `Run` is the loop: a button, the timer
 * or a change in the watched tables wakes it, one command is handled, and
 * `RefreshDistributeScreen` rebuilds both lists from `gtrldlvr`, so the lists hold no state beyond
 * selection and scroll position. An order's `entr` says who has it: 0 for no one, negative for a
 * group, positive for an employee. Actions find their order through the active list's code, and
 * the transfer dialog does the same work for a whole person at once.
 */
#include "cash/delivery/distribute_screen.h"

#include <algorithm>

#include "cash/closed_process.h"
#include "cash/daily_records.h"
#include "core/clock.h"
#include "core/format.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "network/document_counters.h"
#include "printing/request_origins.h"
#include "screen/card_read.h"
#include "screen/input.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "service/closing/payment_rules.h"
#include "service/delivery/client_information_screen.h"
#include "service/delivery/delivery_runs.h"
#include "service/delivery_orders.h"
#include "service/request/line_list_screen.h"
#include "service/screens_above.h"
#include "service/tables/mesa.h"
#include "shop/business_day.h"
#include "shop/document_types.h"
#include "shop/fecho_mesa.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/transaction.h"

namespace {

// Item codes of the order lists start at 30 for process 1, so they cannot be taken for one of
// these commands.
enum Command : CommandCode {
  kAssign = 1,
  kCloseTable = 3,
  kInformation = 4,
  kCloseRun = 5,
  kTransfer = 6,
  kUpperList = 7,
  kLowerList = 8,
  kPersons = 9,
};

// The minutes left and the urgency colours depend on the clock, so the lists are redrawn every 20
// seconds even when no order changes.
constexpr int kUpdateMs = 20000;
// Indexed directly by `DeliveryUrgency`, so its result has to stay within 0 to 2.
constexpr std::array<Colour, 3> kUrgencyColours = {0, 210, 180};

// The two lists' codes keep the whole process number: a 64-bit code does not overflow however
// large the time-based numbers grow.
constexpr CommandCode UpperCode(int process) { return CommandCode{process} * 16 + 15; }
// The low four bits tell the lists apart: process 5 is 95 in the upper list and 94 in the lower,
// and both divide back to 5.
constexpr CommandCode LowerCode(int process) { return CommandCode{process} * 16 + 14; }
// The division drops the list's mark, so this works for codes of either list, provided that the
// process number is positive.
constexpr int ProcessOfCode(CommandCode code) { return static_cast<int>(code / 16); }

// The persons list holds groups as -1 .. -26, which a list would take for "no selection": its items
// are coded above them.
constexpr CommandCode kPersonOffset = 32;
// With the offset of 32, group -26 becomes 6, group -1 becomes 31 and employee 7 becomes 39, all
// of them above zero.
constexpr CommandCode PersonItem(int person) { return person + kPersonOffset; }
// No selection gives 0, the same value as an order that has no one. Callers that must tell the two
// apart check `selected_index()` themselves.
int SelectedPersonOf(const Lista& list) {
  return list.selected_index() < 0 ? 0 : static_cast<int>(list.SelectedCode() - kPersonOffset);
}

// The lock is tested first, so an order that is both locked and prepared shows the lock mark.
std::string StateMark(const DeliveryOrderRow& order) {
  if (order.lock) return "@X";
  if (order.hora_p != 0) return "@b";
  return "  ";
}

// The time column is the whole minutes left until `hora`, rounded towards zero: 150 seconds ahead
// shows 2, 150 seconds late shows -2, and anything under a minute either way shows 0. A client
// that is not found gives empty fields, not a missing row.
std::string OrderText(const DeliveryOrderRow& order) {
  const ClientRow client = gtrlmcli.RowOrEmpty(order.ccli);
  const std::string fax = StrIsBlank(client.fax) ? "" : Format("[%s] ", client.fax);
  return Format("%s\t@%c\t%d\t%d\t%d\t%s%s %s", StateMark(order),
                UrgencyLetter(DeliveryUrgency(order)), order.mesa,
                static_cast<int>((order.hora - Now()) / 60), client.zone, fax, client.address,
                client.city);
}

// Groups are negative and 0 is no one, so neither can be named as the closer of a document.
bool IsEmployee(int code) { return code > 0; }

// Changes who closed a locked order's document, as its courier now is; the refusal is shown.
bool ChangeCloser(const DeliveryOrderRow& order, int employee) {
  // True here means that nothing stands in the way of reassigning: an order that is not locked has
  // no closer to change yet, and a group or no one leaves the closer as it was.
  if (!order.lock || !IsEmployee(employee)) return true;
  if (const std::optional<std::string> refusal =
          ChangeClosedProcess(order.proc, {.closing_employee = employee})) {
    ShowErrorDialog(ErrorType::kDatabase, *refusal);
    return false;
  }
  return true;
}

// The screen's state for one run. `mode` decides which order list the buttons act on, and which
// way the assign button moves an order.
struct DistributeScreen {
  explicit DistributeScreen(int employee_code) : employee(employee_code) {}

  int employee;
  Window window{{4, 2, 71, 56}, "Distribute"};
  Lista& upper = window.Add<Lista>({1, 1, 44, 20}, "\t\tN\tTime\tZone\tAddress", kUpperList);
  Lista& lower = window.Add<Lista>({1, 22, 44, 18}, "", kLowerList);
  Lista& persons = window.Add<Lista>({46, 1, 24, 24}, "", kPersons);
  Lista& details = window.Add<Lista>({1, 41, 22, 14}, "Details");
  TextBox& total = window.Add<TextBox>(
      {46, 26, 24}, "Total", TextBoxOptions{.format = FieldFormat::kAmount, .editable = false});
  Lista& information = window.Add<Lista>({24, 41, 21, 14}, "");
  Botao& assign =
      window.Add<Botao>(CellRect{46, 33, 11, 6}, "", kAssign, ButtonFace{Icon::kRight}, key::kF1);
  Botao& close_table = window.Add<Botao>(CellRect{58, 33, 12, 6}, "", kCloseTable,
                                         ButtonFace{Icon::kPayment}, key::kF2);
  Botao& info_button = window.Add<Botao>(CellRect{46, 40, 11, 6}, "", kInformation,
                                         ButtonFace{Icon::kInformation}, key::kF3);
  Botao& close_run = window.Add<Botao>(CellRect{58, 40, 12, 6}, "", kCloseRun,
                                       ButtonFace{Icon::kDelivery}, key::kF4);
  Botao& transfer =
      window.Add<Botao>(CellRect{46, 47, 11, 6}, "", kTransfer, ButtonFace{Icon::kTransfer});
  int mode = 0;  // 0 the upper list, 1 the lower one.

  int SelectedPerson() const { return SelectedPersonOf(persons); }
  // The row is read from the table by its process number on each call, so the caller gets its
  // present state, or nothing when it has been removed since the list was drawn.
  std::optional<DeliveryOrderRow> SelectedOrder() const {
    const Lista& active = mode == 0 ? upper : lower;
    if (active.SelectedCode() < 0) return std::nullopt;
    return gtrldlvr.FindByKey(ProcessOfCode(active.SelectedCode()));
  }

  // Rebuilds both lists in a fixed order: the persons first, because the lower list depends on who
  // is selected there, and the selected order and scroll positions before the lists are cleared,
  // because clearing loses them.
  void RefreshDistributeScreen(bool with_persons) {
    if (with_persons) FillDeliveryPersonsList(persons);
    std::vector<DeliveryOrderRow> orders;
    for (const DeliveryOrderRow& row : gtrldlvr) {
      // A process number below 1 would break the codes: -1 gives the upper code -1, which
      // `SelectedOrder` takes for no selection.
      if (row.proc > 0) orders.push_back(row);
    }
    // The sort is stable, so orders with the same time keep their order in the table and do not
    // swap places between refreshes.
    std::ranges::stable_sort(orders, {}, &DeliveryOrderRow::hora);
    const std::optional<DeliveryOrderRow> selected = SelectedOrder();
    const int upper_top = upper.TopRow(), lower_top = lower.TopRow();
    upper.Clear();
    lower.Clear();
    const int person = SelectedPerson();
    for (const DeliveryOrderRow& order : orders) {
      const Colour colour = kUrgencyColours[DeliveryUrgency(order)];
      // Orders of a person other than the selected one appear in neither list. With no one
      // selected `person` is 0, and since 0 is caught here first, the lower list stays empty.
      if (order.entr == 0) {
        upper.AddItem({.text = OrderText(order), .code = UpperCode(order.proc), .colour = colour});
      } else if (order.entr == person) {
        lower.AddItem({.text = OrderText(order), .code = LowerCode(order.proc), .colour = colour});
      }
    }
    upper.SetTopRow(upper_top);
    lower.SetTopRow(lower_top);
    // When the active list has run empty, as after its last order was assigned, the other one
    // takes over so that the buttons still have an order to act on.
    if (mode == 1 && lower.empty() && !upper.empty()) mode = 0;
    if (mode == 0 && upper.empty() && !lower.empty()) mode = 1;
    // The order is looked for in both lists because it may just have moved from one to the other.
    // The list that no longer has it falls back to its first row.
    if (selected) {
      if (!upper.SelectCode(UpperCode(selected->proc))) upper.SelectIndex(0);
      if (!lower.SelectCode(LowerCode(selected->proc))) lower.SelectIndex(0);
    }
    upper.SetScrollArrows(mode == 0);
    lower.SetScrollArrows(mode == 1);
    assign.SetColour(ButtonFace{mode == 0 ? Icon::kRight : Icon::kLeft});
    ShowSelected();
  }

  // Fills the details, the total and the client panel for the active list's order. The three are
  // cleared first, so with no order selected they stay empty and the total is 0.
  void ShowSelected() {
    details.Clear();
    information.Clear();
    total.SetNumber(0);
    const std::optional<DeliveryOrderRow> order = SelectedOrder();
    if (!order) return;
    const Mesa* table = FindMesa(order->mesa);
    // An order that is not locked still has its lines on the table. Those of a locked one are
    // loaded from the day's records by its process number, and its total stays at 0.
    if (table != nullptr && !order->lock) {
      ShowTableLines(&details, *table, false);
      if (table->is_open()) total.SetNumber(table->total());
    } else if (table != nullptr) {
      Mesa document;
      if (const auto records = OpenDailyRecords(GetLogicDate());
          records && records->LoadDocument(document, order->proc)) {
        ShowLinesInList(&details, document.lines, false, false);
      }
    }
    const std::optional<ClientRow> client = gtrlmcli.FindByKey(order->ccli);
    if (!client) {
      information.AddItem(TranslateText("Internal Error"), kNoCommand);
      information.AddItem(TranslateText("Invalid Client"), kNoCommand);
      return;
    }
    information.AddItem(client->name, kNoCommand);
    information.AddItem(client->phone, kNoCommand);
    information.AddItem(PaymentMethodName(order->mpag), kNoCommand);
    for (const std::string& text :
         {order->obsp, order->obsf, client->obs, client->city, client->postal_code}) {
      if (!StrIsBlank(text)) information.AddItem(text, kNoCommand);
    }
  }

  // Works in both directions: from the upper list the order goes to the selected person, from the
  // lower one it goes back to no one.
  void AssignDeliveryOrder() {
    const std::optional<DeliveryOrderRow> order = SelectedOrder();
    if (!order) return;
    const int courier = mode == 1 ? 0 : SelectedPerson();
    if (mode == 0 && persons.selected_index() < 0) return;
    // The document's closer is changed before the order, so a refusal leaves the order with
    // whoever had it.
    if (!ChangeCloser(*order, courier)) return;
    DeliveryOrderRow changed = *order;
    changed.entr = courier;
    Transaction transaction;
    // The commit is reached only when both the update and the save succeeded. A failure is not
    // reported here; the refresh that follows reads the table again.
    static_cast<void>(gtrldlvr.Update(changed) && gtrldlvr.Save() && transaction.Commit());
  }

  void CloseTable() {
    const std::optional<DeliveryOrderRow> order = SelectedOrder();
    if (!order || order->lock) return;
    Mesa* table = FindMesa(order->mesa);
    if (table == nullptr) return;
    // From the lower list the table is closed in the selected courier's name. From the upper list,
    // or when a group is selected, the closer is the employee who opened the screen.
    const int closer = mode == 1 && IsEmployee(SelectedPerson()) ? SelectedPerson() : employee;
    const std::optional<EmployeeRow> who = gtrlmemp.FindByKey(closer);
    if (!who) return;
    bool cancelled = false;
    table->CloseWithPayment(*who, false, &cancelled);
  }

  // Ends a courier's run: the locked orders of the courier get one new run number, while those
  // still open are left for a later run. The number is drawn only after the operator has
  // confirmed, and without one nothing is changed.
  void CloseRun() {
    const int courier = SelectedPerson();
    if (lower.empty() || !IsEmployee(courier)) return;
    const EmployeeRow who = gtrlmemp.RowOrEmpty(courier);
    if (!AskOkCancel(TranslateText("Are you sure you want to close the requests from %s",
                                   who.internal_name))) {
      return;
    }
    const std::optional<std::int64_t> run = GetCounterForCurrentSeries(kDeliveryRunCounter, 1);
    if (!run) return;
    Transaction transaction;
    // The orders are collected before any is updated, because each record also gets the size of
    // the run: with five orders of which three are locked, each of the three is given 3.
    std::vector<int> delivered;
    for (const DeliveryOrderRow& order : OrdersOf(courier)) {
      if (order.lock) delivered.push_back(order.proc);
    }
    for (const int process : delivered) {
      UpdateDeliveryOrderRecord(process, static_cast<int>(*run),
                                static_cast<int>(delivered.size()));
    }
    static_cast<void>(transaction.Commit());
  }

  // A bar-code read of a table whose order is not prepared marks it prepared now.
  void TakeRead() {
    const int number = ParseInt(CardReadText());
    ClearCardRead();
    for (DeliveryOrderRow order : gtrldlvr.Rows()) {
      // Orders already prepared are passed over, so a second read of the same table marks its next
      // unprepared order, if it has one, and keeps the first one's time.
      if (order.mesa != number || order.hora_p != 0) continue;
      order.hora_p = Now();
      Transaction transaction;
      static_cast<void>(gtrldlvr.Update(order) && gtrldlvr.Save() && transaction.Commit());
      return;
    }
  }

  // Runs until the program asks the screen to end; no command of its own leaves the loop. The
  // callbacks only set flags and post a refresh event, and the work is done here, between two
  // waits of the window.
  void Run() {
    window.Centre();
    bool table_changed = false;
    SchedulerTask update(
        "Delivery Screen Update",
        [] {
          PostRefreshEvent();
          return true;
        },
        {}, kUpdateMs);
    const TableWatch orders_watch = gtrldlvr.Watch([] { PostRefreshEvent(); });
    bool sessions_changed = false;
    const TableWatch sessions_watch = gtrlses.Watch([&sessions_changed] {
      sessions_changed = true;
      PostRefreshEvent();
    });
    SetTableChangedCallback([&table_changed](int) {
      table_changed = true;
      PostRefreshEvent();
    });
    RefreshDistributeScreen(true);
    while (!ExitRequested()) {
      const CommandCode command = window.Run();
      if (ExitRequested()) break;
      switch (command) {
        case kUpperList: mode = 0; break;
        case kLowerList: mode = 1; break;
        case kPersons: break;
        case kAssign: AssignDeliveryOrder(); break;
        case kCloseTable: CloseTable(); break;
        case kInformation:
          if (const auto order = SelectedOrder(); order && !order->lock) {
            ClientInformationScreen(order->mesa, order->ccli, nullptr);
          }
          break;
        case kCloseRun: CloseRun(); break;
        case kTransfer: TransferOrdersDialog(SelectedPerson(), employee); break;
        // Wake-ups that carry none of the commands above end here, which is where a finished card
        // read is picked up.
        default:
          if (CardReadReady()) TakeRead();
          break;
      }
      // The persons are left alone only when a table change was the sole cause. A command, a
      // change of sessions or the timer by itself refills them too.
      const bool persons_too = command != kNoCommand || sessions_changed || !table_changed;
      // Cleared before the refresh, so that a change signalled while the lists are being rebuilt
      // is kept for the next round.
      sessions_changed = table_changed = false;
      RefreshDistributeScreen(persons_too);
    }
    // The callback refers to the local `table_changed`, so it has to be removed before this
    // function returns.
    SetTableChangedCallback({});
  }
};

// Closes the tables of the orders as payment documents in the closer's name; false, with the
// operator told, when one of them could not be locked, and then none is closed.
void CloseOrdersTables(std::vector<DeliveryOrderRow> orders, int closer) {
  // Locking in ascending table number makes terminals that close overlapping sets meet at the same
  // table first, instead of each holding one that the other needs.
  std::ranges::sort(orders, {}, &DeliveryOrderRow::mesa);
  std::vector<int> locked;
  // Each table is looked up again, and one that is gone or no longer locked is skipped, so this
  // serves both after a refusal and after the closing.
  const auto release = [&] {
    for (const int number : locked) {
      if (Mesa* table = FindMesa(number); table != nullptr && table->lock_count > 0) {
        static_cast<void>(table->Unlock(true));
      }
    }
  };
  // All the locks are taken in a pass of their own, so a table in use is found before the first
  // one has been closed.
  for (const DeliveryOrderRow& order : orders) {
    Mesa* table = FindMesa(order.mesa);
    if (table == nullptr) continue;
    if (table->RetryLockWhileShort(1) != 0) {
      ShowErrorDialog(ErrorType::kTableInUse, "Table being used by another terminal.");
      release();
      return;
    }
    locked.push_back(order.mesa);
  }
  for (const DeliveryOrderRow& order : orders) {
    Mesa* table = FindMesa(order.mesa);
    // A table may be closed by now, for example by an earlier order in the list that belongs to
    // the same table.
    if (table == nullptr || !table->is_open()) continue;
    const ClientRow client = gtrlmcli.RowOrEmpty(order.ccli);
    FechoMesa record{.closing_emp = closer,
                     .origin = FindOriginForTerminal(false, POSTO),
                     .doc_type = static_cast<int>(DocumentType::kSaleTicket)};
    record.payments.push_back(
        {.amount = table->total(),
         .method = 1,
         .client = order.ccli,
         .dscr = TranslateText("Payment table %d\aLEN 18", order.mesa).substr(0, 18),
         .nif = client.tax_number.substr(0, 32)});
    static_cast<void>(table->CloseAsPaymentTable(record, 1));
  }
  release();
}

const ScreenRegistration kRegistration{kDistributeScreen, DeliveryDistributeScreen};

}  // namespace

// Keeps the selection and scroll position over a refill, and selects the first person when nothing
// is selected afterwards, so that a filled list has a person to act on.
void FillDeliveryPersonsList(Lista& list) {
  const ListPosition position = list.SavePosition();
  list.Clear();
  for (const DeliveryPerson& person : DeliveryPersons()) {
    list.AddItem(person.text, PersonItem(person.code));
  }
  list.RestorePosition(position);
  if (list.selected_index() < 0 && !list.empty()) list.SelectIndex(0);
}

void DeliveryDistributeScreen(int employee_code) {
  DistributeScreen screen(employee_code);
  screen.Run();
}

// Asks for the source and the destination, then moves the source's orders in one transaction and,
// if asked, closes their tables afterwards. Cancelling, or a request to exit, leaves before
// anything is changed.
void TransferOrdersDialog(int source, int employee_code) {
  enum : CommandCode {
    kTransferOnly = 1,
    kTransferAndClose = 2,
    kCancelTransfer = 3,
    kFrom = 31,
    kTo = 47
  };
  Window window({15, 10, 50, 36}, "Transfer Orders");
  window.Centre();
  Lista& from = window.Add<Lista>({1, 1, 24, 27}, "Transfer from", kFrom);
  Lista& to = window.Add<Lista>({25, 1, 24, 27}, "to\afrom", kTo);
  FillDeliveryPersonsList(from);
  FillDeliveryPersonsList(to);
  from.SelectCode(PersonItem(source));
  window.Add<Botao>(CellRect{1, 29, 15, 6}, "Transfer", kTransferOnly, ButtonFace{Icon::kTransfer},
                    key::kEnter);
  window.Add<Botao>(CellRect{17, 29, 16, 6}, "Transfer\\and close", kTransferAndClose,
                    ButtonFace{Icon::kClose});
  window.Add<CancelButton>({38, 29}, kCancelTransfer).SetHotkey(key::kEscape);
  CommandCode pressed = kNoCommand;
  while (pressed != kTransferOnly && pressed != kTransferAndClose && pressed != kCancelTransfer) {
    pressed = window.Run();
    if (ExitRequested()) return;
  }
  if (pressed == kCancelTransfer) return;
  const int s = SelectedPersonOf(from);
  const int d = SelectedPersonOf(to);
  // Read after the dialog is answered, so orders that arrived while it was open are moved too.
  const std::vector<DeliveryOrderRow> orders = OrdersOf(s);
  // Picked out before the move, because afterwards they could not be told from orders that the
  // destination already had.
  std::vector<DeliveryOrderRow> open_orders;
  for (const DeliveryOrderRow& order : orders) {
    if (!order.lock) open_orders.push_back(order);
  }
  // With the same person on both sides there is nothing to move, but closing that person's open
  // tables is still a valid request.
  if (d == s && (pressed == kTransferOnly || open_orders.empty())) return;
  {
    Transaction transaction;
    for (DeliveryOrderRow order : orders) {
      // A refused order stays where it is and the others go on. Only locked orders can be refused,
      // so none of them is among `open_orders`.
      if (!ChangeCloser(order, d)) continue;
      order.entr = d;
      static_cast<void>(gtrldlvr.Update(order));
    }
    static_cast<void>(gtrldlvr.Save() && transaction.Commit());
  }
  if (pressed == kTransferAndClose)
    CloseOrdersTables(open_orders, IsEmployee(d) ? d : employee_code);
  PostRefreshEvent();
}
