// The request screen's commands that act on the table: the request itself, the immediate payment
// of counter-service areas, closing, the sub-total, transfers, tabs, cancellations and offers.

#include "core/format.h"
#include "core/log.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/translation.h"
#include "devices/caller_id.h"
#include "devices/drawer_state.h"
#include "payterm/loyalty/loyalty.h"
#include "printing/production_planning.h"
#include "screen/entry_dialog.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/color_box.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/text_box.h"
#include "screen/widgets/texto.h"
#include "screen/window.h"
#include "service/closing/cancel_lines_screen.h"
#include "service/closing/close_checks.h"
#include "service/closing/closing_rights.h"
#include "service/closing/offer_screen.h"
#include "service/closing/transfer_table_screen.h"
#include "service/customer_display.h"
#include "service/delivery.h"
#include "service/request/line_list_screen.h"
#include "service/request/pay_table_at_once.h"
#include "service/request/request_commands.h"
#include "service/request/table_names_screen.h"
#include "service/reservations/daily_reservations.h"
#include "service/table_map/shown_table_screen.h"
#include "service/tables/mesa.h"
#include "shop/access_rights.h"
#include "shop/area_options.h"
#include "shop/exclusions.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"

namespace {

using namespace request_code;

// The colours of the change field: the first while the amount covers what is owed or nothing is
// paid yet, the second when it falls short.
constexpr Colour kChangeOk = 215;
constexpr Colour kChangeShort = 194;
constexpr Colour kSwatchWithLines = 436;
constexpr Colour kSwatchEmpty = 471;
constexpr int kClientsDigits = 2;
// Steps of the loyalty system are queued offline: no error, the count is asked.
constexpr int kLoyaltyOffline = -3;

bool Allowed(const RequestState& state, AccessOption option) {
  return IsOptionAllowedForLevel(state.employee.category, option);
}

bool ToggleDown(const RequestScreen& screen) { return screen.widgets.toggle->down(); }

// Gets a client for the order and, when there is one, stamps the employee and the table on the
// lines of the request. Without a client it stops before that, and the pending phone number is not
// cleared here.
void AssignDeliveryClient(RequestScreen& screen) {
  RequestState& s = screen.state;
  Mesa* table = s.table();
  if (table == nullptr) return;
  const int client = DeliveryOrderForTable(s.lines, s.table_number);
  if (client == kNoClient) return;
  s.client = client;
  s.lines.ForEachLine([&](LineData& line) {
    line.employee_code = s.employee_code;
    line.table = s.table_number;
  });
  ClearPendingPhoneNumber();
}

// Settles the number of people once: a number already known is kept, so this can be called for
// each request. The loyalty system is asked only while the table has no lines. An answer of 4 is
// taken as it stands; one below zero leads to typing the number, after an error message unless the
// system is merely offline.
void AskPeopleForRequest(RequestScreen& screen, Mesa& table) {
  RequestState& s = screen.state;
  if (s.clients != kClientsUnknown) return;
  const bool loyalty = table.lines.empty() &&
                       GetAreaOptionValue(s.area.code, AreaSetting::kUseLoyaltySystem, 0) != 0 &&
                       GetAreaOptionValue(s.area.code, AreaSetting::kLoyaltyAsksPeople, 0) != 0;
  if (loyalty) {
    const int people = LoyaltyWalkIn(table.area(), table.number());
    if (people >= 0) {
      s.clients = people;
      return;
    }
    if (people != kLoyaltyOffline) {
      ShowErrorDialog(ErrorType::kNetwork, "Error connecting to loyalty server");
    }
    s.clients = std::max(0, AskInteger("# Clients", kClientsDigits));
  } else if (Mesa::NeedsPeopleCount(&table, s.lines)) {
    s.clients = std::max(0, AskInteger("# Clients", kClientsDigits));
  }
}

// Pays the table with the panel's amount and method, when the employee may close it here.
void PayImmediately(RequestScreen& screen) {
  RequestState& s = screen.state;
  RequestWidgets& w = screen.widgets;
  Mesa* table = s.table();
  if (table == nullptr) return;
  // Dropped before the payment, so the screen has no client afterwards, however the payment ends.
  // MakeRequest has already written the client to the table by then.
  s.client = kNoClient;
  // Without the rights that every close asks, the table is only released.
  const bool may_pay = ClosingRightsOf(*table, s.employee).close;
  if (may_pay) {
    const PaidAtOnce paid = PayTableAtOnce(
        *table, {.paid = w.paid->GetNumber(),
                 .employee_code = s.employee_code,
                 .origin = s.origin,
                 .payment_method = static_cast<int>(w.payment_option->SelectedCode()),
                 .purchase_reference = s.refund_reference,
                 .tax_number = s.refund_tax_number,
                 .related_process = s.refund_process});
    w.payment_option->SelectCode(s.area.payment_type);
    s.clients = kClientsUnknown;
    s.just_paid = true;
    w.change->SetNumber(paid.change);
    w.change->SetColour(kChangeOk);
    s.refund_reference.clear();
    s.refund_tax_number.clear();
    s.refund_process = 0;
  }
  // A table that stayed open (its fiscal data not given, its document refused) keeps lines that
  // were already sent to production: it is stored like any other.
  table = s.table();
  if (table == nullptr) return;
  // True has the table stored as it is let go: when it is still open, and also when no payment was
  // tried. A table that the payment closed gets false.
  table->Unlock(table->is_open() || !may_pay);
  if (table->is_open()) {
    // The toggle goes down before its command is queued, because ShowPageOfToggle reads the
    // toggle's position to choose the page. The table that stayed open then shows its consumption.
    w.toggle->SetDown(true);
    s.queue.push_back(kPanelToggle);
  }
}

// Whether the table command may run: an open table (a closed one for a delivery client or a
// tab), an employee who may work on it, and a total that is not negative.
bool MayActOnTable(const RequestState& state, const Mesa& table, CommandCode code) {
  const bool closed_allowed = code == kTransfer && (state.modes.delivery || state.modes.pub);
  if (!table.is_open() && !closed_allowed) return false;
  if (!table.EmployeeMayAccess(state.employee_code)) return false;
  // The margin absorbs rounding: a total of -0.0000005 counts as zero and passes, -0.01 does not.
  return state.TableTotal() >= -1e-6;
}

// Runs the table's own closing and then looks the table up again. The panel, the client and the
// number of people are reset only when that finds the table closed, so a close that was given up
// leaves them as they were.
void CloseTable(RequestScreen& screen, Mesa& table) {
  RequestState& s = screen.state;
  RequestWidgets& w = screen.widgets;
  // The display is told that the request is not empty while the close runs, and gets the real
  // state back straight after it, before any return.
  CustomerDisplaySetRequestEmpty(false);
  bool cancelled = false;
  double change = 0;
  const double value = table.CloseWithPayment(s.employee, false, &cancelled, &change);
  CustomerDisplaySetRequestEmpty(s.lines.empty());
  SetQuantityField(screen, 1);
  const Mesa* after = s.table();
  if (after == nullptr || after->is_open()) return;
  if (s.modes.payment_panel) {
    w.toggle->SetDown(false);
    ShowPageOfToggle(screen);
    // The amount shown as paid is rebuilt from the value and the change: 12.50 with a change of
    // 7.50 shows 20.00.
    w.paid->SetNumber(value + change);
    w.change->SetNumber(change);
    w.change->SetColour(kChangeOk);
    s.just_paid = true;
  }
  s.client = kNoClient;
  s.clients = kClientsUnknown;
}

// One button with three meanings, tried in this order: in delivery it assigns the client, in a pub
// a table without a name goes to the tabs, and otherwise lines are transferred. A pub's table that
// has a name therefore reaches the transfer screen.
void TransferOrTab(RequestScreen& screen, Mesa& table) {
  RequestState& s = screen.state;
  if (s.modes.delivery) {
    AssignDeliveryClient(screen);
    return;
  }
  if (s.modes.pub && table.name.empty()) {
    if (!s.lines.empty()) {
      // Lines still on the screen must be on the table before its bill can move to a tab, so the
      // request is queued ahead of a second transfer. If that request is refused, its lines are
      // still here when the transfer comes round again; the limit on commands in a pass keeps the
      // pair from being queued without end.
      if (s.handled_in_pass < kMaxCommandsInPass) {
        s.queue.push_back(kRequest);
        s.queue.push_back(kTransfer);
      }
      return;
    }
    const int chosen = TableNamesEditor(table, s.employee_code);
    // A positive number is the table that now holds the bill, and the screen follows it there. The
    // results 0 and -1 leave the screen where it is.
    if (chosen > 0 && chosen != s.table_number) MoveToTable(screen, chosen);
    return;
  }
  if (table.State() == TableStatus::kSubtotalPrinted &&
      !Allowed(s, AccessOption::kTransferWithSubtotalPrinted)) {
    ShowErrorDialog(ErrorType::kAccess, "This table is blocked.");
    return;
  }
  const int other = TransferTableScreen(table, s.employee);
  // A table that the transfer emptied is done with: the screen follows its lines to the other
  // table, unless the area asks for a new table after a close.
  const Mesa* left = s.table();
  if (other > 0 && other != s.table_number && left != nullptr && !left->is_open() &&
      FindMesa(other) != nullptr && !s.area.mloc_autf.Has(AreaOption::kAskNewTableAfterClosing)) {
    MoveToTable(screen, other);
  }
  ShowTableAndRequestOnDisplay(screen);
}

// Works on lines already stored on the table, not on those of the request being typed. The display
// is drawn again afterwards even when nothing was cancelled.
void CancelTableLines(RequestScreen& screen, Mesa& table) {
  const RequestState& s = screen.state;
  if (table.State() == TableStatus::kSubtotalPrinted &&
      !Allowed(s, AccessOption::kDeleteWithSubtotalPrinted)) {
    ShowErrorDialog(ErrorType::kAccess, "You can not cancel after printing a subtotal.");
    return;
  }
  CancelLinesScreen(table, s.employee_code);
  ShowTableAndRequestOnDisplay(screen);
}

}  // namespace

// Sets the buttons from the employee's rights, the area and the table. The order matters: the
// self-consumption and production buffer cases at the end override what the rights allowed, so a
// rule that enables a button has to come before them.
void EnableCommandButtons(RequestScreen& screen) {
  const RequestState& s = screen.state;
  RequestWidgets& w = screen.widgets;
  const Mesa* table = s.table();
  const bool manual_import =
      GetAreaOptionValue(s.area.code, AreaSetting::kManualInvoiceImport, 0) != 0;
  w.request->SetEnabled(Allowed(s, AccessOption::kMakeRequests));
  w.delete_line->SetEnabled(Allowed(s, AccessOption::kCancelLines));
  w.cancel->SetEnabled(Allowed(s, AccessOption::kDeleteRequests));
  w.close->Enable();
  w.subtotal->SetEnabled(Allowed(s, AccessOption::kPrintSubtotals) && !manual_import &&
                         !s.modes.refund);
  // In delivery this button assigns the client, so the right to order decides, and neither the
  // right to transfer nor the area's exclusion counts.
  bool transfer = s.modes.delivery ? Allowed(s, AccessOption::kOrder)
                                   : Allowed(s, AccessOption::kTransfers) &&
                                         !IsAccessExcluded(ExcludedAccess::kTransferProducts,
                                                           s.area.code, POSTO);
  w.transfer->SetEnabled(transfer && !manual_import);
  w.quantity->SetEnabled(!IsAccessExcluded(ExcludedAccess::kSetQuantity, s.area.code, POSTO));
  const bool self = table != nullptr && table->self_consumption;
  // Without the right to give discounts, or on a self-consumption table, the same button sells a
  // product by its code. OfferButtonIsProductByCode tells the two apart by the icon, so the icon
  // must change along with the caption.
  const bool offer = Allowed(s, AccessOption::kMakeDiscounts) && !self;
  w.offer->SetColour(ButtonFace{offer ? Icon::kOffer : Icon::kByCode});
  w.offer->SetCaption(offer ? "Offer" : "Product");
  // Zero is no buffer table; testing for it first keeps a table number of 0 from matching.
  const bool buffer =
      GetProductionBufferTable() != 0 && GetProductionBufferTable() == s.table_number;
  if (self || buffer) {
    w.close->Disable();
    w.transfer->Disable();
    w.subtotal->Disable();
  }
  // Only the offer is blocked on the buffer table. As the product button it stays usable there.
  if (buffer && offer) w.offer->Disable();
}

bool OfferButtonIsProductByCode(const RequestWidgets& widgets) {
  return widgets.offer->face().icon == Icon::kByCode;
}

// The text of a card series takes precedence over the client's name, and a client without a row
// adds nothing. A table shown as "12" with the employee "Bar", in a refund without a client, gives
// "12 - Bar - (Refund)", the last word being translated.
std::string RequestWindowTitle(const RequestState& state) {
  const Mesa* table = state.table();
  std::string title =
      Format("%s - %s", table ? table->DisplayName() : std::string(), state.employee.internal_name);
  if (state.card_series && !StrTrim(state.card_series->obsreq).empty()) {
    title += Format(" - %s", state.card_series->obsreq);
  } else if (state.client != kNoClient) {
    if (const std::optional<ClientRow> client = gtrlmcli.FindByKey(state.client)) {
      title += Format(" - %s", client->name);
    }
  }
  if (state.modes.refund) title += Format(" - (%s)", TranslateText("Refund"));
  return title;
}

// Reads the toggle instead of taking a page, so a caller that wants a certain page sets the toggle
// first, as CloseTable does.
void ShowPageOfToggle(RequestScreen& screen) {
  const bool down = ToggleDown(screen);
  screen.window.ShowPage(down ? kConsumptionPage : kPaymentPage);
  // It names the view that it leads to.
  screen.widgets.toggle->SetCaption(down ? "Payment" : "Table");
}

void ClearPaymentPanel(RequestScreen& screen) {
  screen.widgets.paid->SetNumber(0);
  screen.widgets.change->SetNumber(0);
  screen.widgets.change->SetColour(kChangeOk);
}

// The swatch speaks of the lines already on the table, while the total is that of the request not
// yet sent.
void RefreshTotals(RequestScreen& screen) {
  const RequestState& s = screen.state;
  const Mesa* table = s.table();
  const bool has_lines = table != nullptr && !table->lines.empty();
  screen.widgets.swatch->SetColour(has_lines ? kSwatchWithLines : kSwatchEmpty);
  screen.widgets.request_total->SetNumber(s.lines.TotalValue());
}

// A request is normally stored and paid in one step, so both it and the table are owed. In a safe
// take-away the request is stored first and paid later, so only the table counts. With 8 on the
// table, 4 in the request and 10 paid, the change is -2 in the first case and 2 in the second.
void RecomputeChange(RequestScreen& screen) {
  RequestState& s = screen.state;
  RequestWidgets& w = screen.widgets;
  if (!s.modes.payment_panel) return;
  const double paid = w.paid->GetNumber();
  const double owed =
      s.modes.safe_take_away ? s.TableTotal() : s.lines.TotalValue() + s.TableTotal();
  const double change = paid - owed;
  // Nothing paid yet is no shortfall to point at.
  const bool nothing_paid = !IsNonZeroAmount(paid);
  // With 12 owed and nothing paid, the change of -12 shows as 0. A negative total keeps its
  // change: -5 owed shows 5 to give back.
  const double shown = nothing_paid && change < 0 ? 0 : change;
  w.change->SetColour(change >= 0 || nothing_paid ? kChangeOk : kChangeShort);
  w.change->SetNumber(shown);
  if (s.modes.safe_take_away) {
    const Mesa* table = s.table();
    const bool has_lines = table != nullptr && !table->lines.empty();
    // The consumption total shows once the table has lines, the quantity field only while it has
    // none, so the two are not visible together.
    w.consumption_total->SetVisible(has_lines);
    w.quantity->SetVisible(!has_lines && !s.modes.booking);
    // The customer follows what is owed and what comes back as it is typed.
    if (has_lines) ShowTotalAndChangeOnDisplay(*table, owed, shown, &s.lines);
  }
}

void ShowTableAndRequestOnDisplay(const RequestScreen& screen) {
  const RequestState& s = screen.state;
  // A safe take-away's display keeps the total and change that its payment panel shows.
  if (const Mesa* table = s.table()) {
    table->ShowOnCustomerDisplay(&s.lines, true, s.modes.safe_take_away);
  } else {
    ShowTablesOnCustomerDisplay({}, &s.lines, true, s.modes.safe_take_away);
  }
}

// The number of people belonged to the table being left, so it has to be asked again. A table
// pointer taken before this call still means the old table; callers look it up again.
void MoveToTable(RequestScreen& screen, int table_number) {
  RequestState& s = screen.state;
  s.table_number = table_number;
  s.clients = kClientsUnknown;
  screen.consumption.Show(table_number);
}

// Sends the request to the table and, with the payment page up, pays it in the same step. Checks
// and questions that can refuse the request come before the lock, storing and paying after it. The
// table is looked up again after steps that ask the employee or send something, and a null result
// ends the request.
void MakeRequest(RequestScreen& screen) {
  RequestState& s = screen.state;
  RequestWidgets& w = screen.widgets;
  Mesa* table = s.table();
  if (table == nullptr) return;
  const bool take_away = s.area.mloc_autf.Has(AreaOption::kTakeAway) || s.modes.safe_take_away;
  if (take_away && s.lines.TotalValue() < -1e-6) return;
  // A client not yet assigned is asked for here. When none is chosen, the request still goes on
  // without one.
  if (s.modes.delivery && s.client == kNoClient) {
    AssignDeliveryClient(screen);
    if ((table = s.table()) == nullptr) return;
  }
  const bool has_lines = !s.lines.empty();
  // An empty request passes only in a safe take-away whose table has lines: there it stands for
  // the payment of what was stored before.
  if (!has_lines && !(s.modes.safe_take_away && !table->lines.empty())) return;
  if (s.modes.refund) {
    if (CheckRefundAgainstPurchase(*table, s.lines, s.refund_reference, s.refund_tax_number,
                                   s.refund_process) < 0) {
      return;
    }
    if ((table = s.table()) == nullptr) return;
  }
  // A remote order that gives 1 normally ends here, with nothing stored on the local table. A
  // DELKEP other than 0 makes it go on and be stored like a local request too.
  if (s.modes.delivery && s.client != kNoClient &&
      SendDeliveryRequestRemotely(s.client, s.table_number, s.lines) == 1) {
    ShowLinesInList(w.request_list, s.lines, false, false);
    if (GetConfigInt("DELKEP") == 0 || (table = s.table()) == nullptr) return;
  }
  const double grand_total = s.lines.TotalValue() + s.TableTotal();
  // The amount is demanded only if this very request is going to be paid: the panel is in use, its
  // payment page is up, and a safe take-away has no new lines to store. With 12.00 due, 11.99 is
  // refused and 12.00 passes.
  const bool must_type_paid = s.area.mloc_autf.Has(AreaOption::kMustTypeValuePaid) &&
                              s.modes.payment_panel && !ToggleDown(screen) &&
                              (!s.modes.safe_take_away || !has_lines);
  if (must_type_paid && w.paid->GetNumber() < grand_total - 1e-6) {
    ShowWarningDialog("Must type in the value paid by the costumer");
    return;
  }
  if (table->State() == TableStatus::kSubtotalPrinted &&
      !Allowed(s, AccessOption::kRequestWithSubtotalPrinted)) {
    ShowErrorDialog(ErrorType::kAccess, "This table is blocked.");
    return;
  }
  // The store of the reservations is chosen before anything is sent: a choice that is cancelled
  // sends nothing, so that no reservation is billed without being recorded.
  std::optional<int> reservation_store;
  if (s.modes.booking) {
    reservation_store = PrepareDailyReservation(s.lines, s.reservations);
    // The preparation can take the use of a reservation off the request, so the list is drawn
    // again before going on.
    ShowLinesInList(w.request_list, s.lines, false, false);
    if (!reservation_store) return;
    if ((table = s.table()) == nullptr) return;
  }
  // The questions above are asked without this lock, but those about people and the name come
  // while it is held. A path that leaves from here on with the table still there has to unlock it,
  // as the refused request below does.
  if (table->RetryLockWhileShort(1) != 0) {
    LogMessage(LogClass::kFlow, 1, "table %d in use on another terminal: request refused",
               table->number());
    ShowErrorDialog(ErrorType::kTableInUse, "Table being used by another terminal.");
    return;
  }
  table = s.table();
  if (table == nullptr) return;
  if (s.client != kNoClient) table->opening.client_code = s.client;
  // A safe take-away is not paid in the step that stores its lines: a later request without lines
  // pays them.
  const bool pays_now = s.modes.payment_panel && !s.modes.safe_take_away && !ToggleDown(screen);
  if (has_lines || !s.modes.safe_take_away) {
    AskPeopleForRequest(screen, *table);
    if (GetAreaOptionValue(s.area.code, AreaSetting::kSetTableNameWhenRequesting, 0) != 0) {
      // The present name is offered only while the table is open; a closed one starts blank. The
      // answer replaces the name even when it is empty.
      const std::string name = AskText("Name", static_cast<int>(kTableNameSize - 1),
                                       table->is_open() ? table->name : std::string());
      if ((table = s.table()) == nullptr) return;
      table->name = name.substr(0, kTableNameSize - 1);
    }
    if ((table = s.table()) == nullptr) return;
    // The request takes the lines: what was ordered with what is ranked from a copy.
    const ListaDetalhe requested = s.lines;
    // The number of people can still be unknown here, and the maximum keeps a negative value from
    // being passed on.
    const RequestResult result = table->AddRequestRedirect(
        s.lines, s.employee_code, 0, s.origin, std::max(0, s.clients), s.first_request_done);
    if (IsNotStored(result)) {
      // Nothing of it is on the table: the lines stay on the screen, to be sent again.
      ShowErrorDialog(ErrorType::kFile, RequestResultText(result));
      if ((table = s.table()) != nullptr) table->Unlock(true);
      return;
    }
    // Results that stored nothing have returned above. Any other result counts as the first
    // request done, and the code goes on to the payment and empties the request even when it is
    // not kOk.
    s.first_request_done = true;
    if (result == RequestResult::kOk) {
      requested.RankAssociations();
      LogMessage(LogClass::kFlow, 1, "request on table %d: %d lines, %s", table->number(),
                 requested.size(), FormatMoney(table->total()));
    }
    // Reservations are written only after a request that went through whole, from the copy of its
    // lines. A failure to write them is reported but does not take the request back.
    if (result != RequestResult::kOk) {
      ShowErrorDialog(ErrorType::kAccess, RequestResultText(result));
    } else if (reservation_store &&
               !WriteDailyReservations(requested, s.reservations, *reservation_store)) {
      ShowErrorDialog(ErrorType::kFile, "The reservations of the request could not be stored.");
    }
    if ((table = s.table()) == nullptr) return;
    // Discounts go on before the payment below, so that the table is paid at its discounted value.
    if (s.client != kNoClient || s.card_series) table->ApplyClientDiscounts(s.client);
    if (pays_now) {
      PayImmediately(screen);
    } else {
      table->Unlock(true);
    }
    s.lines.FreeLines();
    ShowLinesInList(w.request_list, s.lines, false, false);
    SetQuantityField(screen, 1);
  } else if (ToggleDown(screen)) {
    // A safe take-away without new lines, on the consumption page: there is nothing to store or
    // pay, so only the lock is given back.
    table->Unlock(true);
  } else {
    // The same case on the payment page: the lines stored earlier are paid now. PayImmediately
    // unlocks the table itself.
    PayImmediately(screen);
  }
  // The client belonged to the order just handled, so the screen drops it and moves on to a table
  // for the next one.
  if (s.modes.delivery) {
    s.client = kNoClient;
    MoveToTable(screen, PickFreeTableOfArea(s.table_number));
  }
  const Mesa* after = s.table();
  const bool closed = after != nullptr && !after->is_open();
  // The first option needs the table to be closed; the second applies to any request that gets
  // this far.
  if ((closed && s.area.mloc_autf.Has(AreaOption::kAskNewTableAfterClosing)) ||
      s.area.mloc_autf.Has(AreaOption::kAskNewTableAfterRequest)) {
    ToolbarResult = ToolbarChoice::kEscape;
  }
}

// Runs a command on what the table already holds and then draws its lines from a new lookup,
// because the command may have closed the table or, in TransferOrTab, moved the screen to another
// one. Other commands leave without drawing.
void OnTableCommand(RequestScreen& screen, CommandCode code) {
  RequestState& s = screen.state;
  Mesa* table = s.table();
  if (table == nullptr || !MayActOnTable(s, *table, code)) return;
  switch (code) {
    case kClose: CloseTable(screen, *table); break;
    case kTransfer: TransferOrTab(screen, *table); break;
    case kCancel: CancelTableLines(screen, *table); break;
    case kOffer:
      OfferScreen(*table, s.employee_code);
      ShowTableAndRequestOnDisplay(screen);
      break;
    default: return;
  }
  const Mesa* after = s.table();
  if (after == nullptr) return;
  ShowTableLines(screen.widgets.consumption, *after, false);
  if (!after->is_open() && s.area.mloc_autf.Has(AreaOption::kAskNewTableAfterClosing)) {
    ToolbarResult = ToolbarChoice::kEscape;
  }
}

void PrintRequestSubtotal(RequestScreen& screen) {
  RequestState& s = screen.state;
  Mesa* table = s.table();
  if (table == nullptr) return;
  if (s.area.mloc_aut2.Has(AreaOption2::kSelectiveSubtotal)) {
    SelectiveSubtotalScreen(*table, s.employee_code);
  } else {
    table->PrintSubtotal(s.employee_code, false, s.origin);
  }
}

// Tells the panel's buttons apart by index: the toggle, the clear button, then the quick amounts,
// which add to what is already typed. An index outside the quick values does nothing.
void OnPanelCommand(RequestScreen& screen, int index) {
  RequestState& s = screen.state;
  RequestWidgets& w = screen.widgets;
  constexpr int kToggleIndex = IndexOf(kPanelToggle);
  constexpr int kClearIndex = IndexOf(kClearPaid);
  if (index == kToggleIndex) {
    ShowPageOfToggle(screen);
    if (!s.modes.safe_take_away) w.paid->SetNumber(0);
    // In a pub the toggle also sends the waiting request. The page has already changed, so
    // MakeRequest goes by the new position: it can pay at once when the payment page has come up,
    // and only stores when the consumption page has.
    if (s.modes.pub && !s.lines.empty()) MakeRequest(screen);
    return;
  }
  if (index == kClearIndex) {
    w.paid->SetNumber(0);
    return;
  }
  const int quick = index - kQuickAmountFirstIndex;
  if (quick < 0 || quick >= static_cast<int>(w.quick_values.size())) return;
  w.paid->SetNumber(w.paid->GetNumber() + w.quick_values[quick]);
  // Where the area wants it, reaching the amount due sends the request. With 12.00 due, pressing 5
  // leaves -7.00 and does nothing more; pressing 10 after it makes 15.00 paid, a change of 3.00
  // and a queued request. The margin lets an exact 12.00 through despite rounding.
  const double change = w.paid->GetNumber() - (s.lines.TotalValue() + s.TableTotal());
  if (GetAreaOptionValue(s.area.code, AreaSetting::kCloseWhenPaidEnough, 0) != 0 &&
      change > -1e-6) {
    w.change->SetNumber(change);
    w.change->SetColour(kChangeOk);
    s.queue.push_back(kRequest);
  }
}

// Holds the employee in a dialog until the drawer reads closed or the wait is cancelled, and
// returns true only for a cancel. The drawer is read before the window first runs, so one already
// closed returns false without waiting.
bool WaitDrawerClosed(bool may_cancel) {
  // The cancel button ends at row 11, so the window is 12 high with it. Without it the window
  // shrinks to 5 and the button, still created, is hidden.
  Window window({17, 18, 40, may_cancel ? 12 : 5}, "Open Drawer");
  window.Add<Texto>(CellPoint{1, 1}, "Please close the drawer to continue",
                    TextoOptions{.font = FontSize::kTwoRows, .colour = 255, .width = 38});
  Botao& cancel = window.Add<Botao>(CellRect{29, 5, 10, 6}, "Cancel", 2, ButtonFace{Icon::kCancel},
                                    key::kEscape);
  cancel.SetVisible(may_cancel);
  bool cancelled = false;
  while (DrawerState() && !cancelled) {
    const CommandCode pressed = window.Run();
    cancelled = pressed == 2;
  }
  // An exit asked for during the wait is dropped here, so that it does not carry over to the
  // caller.
  ClearExitRequest();
  return cancelled;
}
