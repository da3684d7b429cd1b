// The request screen: its entry checks, the wait for input and the dispatch of each command to its
// group, and the requests mode that runs it table after table.

#include "service/request_screen.h"

#include "core/log.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "devices/caller_id.h"
#include "devices/drawer_state.h"
#include "network/employees/clock_state.h"
#include "printing/request_origins.h"
#include "screen/card_read.h"
#include "screen/display.h"
#include "screen/input.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/text_box.h"
#include "screen/window.h"
#include "service/customer_display.h"
#include "service/keyboard_requests_screen.h"
#include "service/lines/promo_data.h"
#include "service/production/production_tickets.h"
#include "service/request/button_pages.h"
#include "service/request/line_list_screen.h"
#include "service/request/request_commands.h"
#include "service/request/scale_link_screen.h"
#include "service/reservations/daily_reservations.h"
#include "service/table_choice.h"
#include "service/table_map/shown_table_screen.h"
#include "service/tables/mesa.h"
#include "shop/access_rights.h"
#include "shop/area_options.h"
#include "shop/cashier_sessions.h"
#include "shop/employee_identification.h"
#include "shop/fecho_mesa.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/orders.h"
#include "tabledb/dictionary/people.h"

namespace {

using namespace request_code;

constexpr int kDefaultButtonsPerBar = 6;
constexpr int kSingleFamilyMaxProducts = 56;
constexpr int kSingleFamilyMinProducts = 12;

// True only from the end of the setup to the end of the wait loop in RunRequestScreen; a run
// refused at entry never raises it.
bool request_screen_open = false;

// A value below 1 would leave the bars without buttons: it counts as the default.
int ButtonsPerBar(std::string_view key) {
  const int value = GetConfigInt(key, kDefaultButtonsPerBar);
  return value < 1 ? kDefaultButtonsPerBar : value;
}

void PostRefreshOnSessions() { PostRefreshEvent(); }

bool Refuse(ErrorType type, std::string_view text) {
  ShowErrorDialog(type, text);
  return false;
}

// Steps 1 to 9 of the entry, which leave the table untouched when one refuses it.
bool PassesEntryChecks(RequestState& s) {
  const std::optional<EmployeeRow> employee = gtrlmemp.FindByKey(s.employee_code);
  if (!employee) return Refuse(ErrorType::kInternal, "Unknown employee");
  s.employee = *employee;
  const Mesa* table = s.table();
  if (table == nullptr) return Refuse(ErrorType::kInternal, "Unknown table");
  // The card series matters only while the table is closed; for an open one s.card_series stays
  // empty and neither refusal applies.
  if (!table->is_open()) {
    s.card_series = table->FindCardSeries();
    if (s.card_series && !s.card_series->active) {
      return Refuse(ErrorType::kInternal, "This card belongs to an inactive series.");
    }
    if (s.card_series && s.card_series->needs_activation) {
      return Refuse(ErrorType::kInternal, "This card needs to be manually activated before use.");
    }
  }
  if (gtrlexcl.ExistsByKey(0, ExclusionKind::kBlacklistedTable, s.table_number,
                           ExcludedEntity::kTable)) {
    return Refuse(ErrorType::kInternal, "This table is marked in the blacklist.");
  }
  if (WarnIfTerminalCashierClosed()) return false;
  const int cashier = GetEmployeeCashier(s.employee_code, &POSTO);
  if (cashier != 0 && !IsCashierAvailableToEmployee(s.employee_code, cashier, true)) return false;
  // An open table's 0 persons turns into kClientsUnknown, which lets the wait ask for the number
  // in areas that want it. A client handed in by the caller wins over the table's.
  if (table->is_open()) {
    s.clients = table->opening.persons == 0 ? kClientsUnknown : table->opening.persons;
    if (s.client == kNoClient) s.client = table->opening.client_code;
  }
  if (!IsEmployeeClockedIn(s.employee_code)) {
    return Refuse(ErrorType::kInternal, "Employee has clocked-out");
  }
  s.area = table->Area();
  s.modes = RequestModes::ForArea(s.area);
  if (s.area.mloc_autf.Has(AreaOption::kTablesOccupiedOnceADay) &&
      table->State() == TableStatus::kUsedToday) {
    return Refuse(ErrorType::kDatabase, "This table has been used today.");
  }
  return true;
}

// One family of one sub-family of 13 to 56 products fills one large grid.
bool UsesSingleFamilyLayout(const RequestState& s, const Mesa& table) {
  if (s.modes.big_list) return false;
  const std::vector<int> families = ListFamilyEntries(table, 0, BarLevel::kFamilies);
  if (families.size() != 1 || families[0] == kFastPagesEntry) return false;
  const std::vector<int> subfamilies =
      ListFamilyEntries(table, families[0], BarLevel::kSubfamilies);
  if (subfamilies.size() != 1) return false;
  const std::size_t products = ListProductEntries(table, subfamilies[0]).size();
  return products > kSingleFamilyMinProducts && products <= kSingleFamilyMaxProducts;
}

void AddEveryProductForTesting(RequestScreen& screen) {
  RequestState& s = screen.state;
  for (const ProductRow& product : gtrlmart) {
    if (product.product_type != ProductType::kNormal &&
        product.product_type != ProductType::kSeries) {
      continue;
    }
    if (IsPromotionMenu(product.code)) continue;
    AddProductInList(screen.widgets.request_list, s.lines, product.code, 1.0, product.price1,
                     s.employee_code, s.table(), false);
    QuickScheduler();
  }
}

// Splits the code into kind and index: kTransfer 26 = 1 x 16 + 10 is table command 1, kPanelToggle
// 174 = 10 x 16 + 14 is panel command 10, and kExtras 16523 = 1032 x 16 + 11 goes to
// OnProductButton as index 1032. Kinds without a case, such as kAddProduct, do nothing.
void Dispatch(RequestScreen& screen, CommandCode code) {
  RequestState& s = screen.state;
  // Negative codes such as kPaid have no handler here. The remainder keeps the sign in C++, so -16
  // would otherwise give kind 0 and pass for a list line.
  if (code < 0) return;
  const int kind = KindOf(code);
  const int index = IndexOf(code);
  switch (kind) {
    case kListLine: OnRequestLineSelected(screen); break;
    case kFamilyBack:
    case kFamilyForward:
    case kSubfamilyBack:
    case kSubfamilyForward:
    case kProductBack:
    case kProductForward:
    case kSubfamily:
    case kFamily: OnBarCommand(screen, code); break;
    case kDelete:
      if (!s.lines.empty()) DeleteRequestLine(screen);
      break;
    case kRequestKind: MakeRequest(screen); break;
    case kSubtotalKind: PrintRequestSubtotal(screen); break;
    case kTableCommand: OnTableCommand(screen, code); break;
    case kProduct: OnProductButton(screen, index); break;
    case kPanel: OnPanelCommand(screen, index); break;
    default: break;
  }
}

// Works off the queue that the command starts: a command may add others for the same pass.
void RunCommands(RequestScreen& screen, CommandCode code) {
  RequestState& s = screen.state;
  s.queue.push_back(code);
  s.handled_in_pass = 0;
  while (!s.queue.empty()) {
    const CommandCode next = s.queue.front();
    s.queue.pop_front();
    ++s.handled_in_pass;
    // The figures of a finished payment stay on the panel until the next command, which clears
    // them before it runs. The flag drops first, and Dispatch may raise it again.
    if (s.just_paid) {
      s.just_paid = false;
      ClearPaymentPanel(screen);
    }
    Dispatch(screen, next);
  }
  const Mesa* table = s.table();
  // While a pay-only table is still open, an exit requested during the pass is dropped, so by
  // itself it does not end the run.
  if (s.pay_only && table != nullptr && table->is_open()) ClearExitRequest();
}

bool ScreenShouldEnd(const RequestState& s) { return s.result != 0 || ExitRequested(); }

// One pass of the wait: the refreshes, then the wait itself and what came outside the buttons.
// Gives the command to work on, or none when the screen should end.
std::optional<CommandCode> WaitForCommand(RequestScreen& screen) {
  RequestState& s = screen.state;
  RequestWidgets& w = screen.widgets;
  for (;;) {
    // A card from an earlier turn is forgotten here, so CardReadReady() below speaks of this wait.
    ClearCardRead();
    CustomerDisplaySetRequestEmpty(s.lines.empty());
    RefreshTotals(screen);
    Mesa* table = s.table();
    if (table == nullptr) return std::nullopt;
    if (s.area.mloc_aut2.Has(AreaOption2::kDirectRequestPrinter) && !s.lines.empty()) {
      SendRequestToProduction(*table, s.lines, s.employee_code, s.origin, 1, 1.0, true, nullptr,
                              {});
    }
    RefreshQuickAmounts(w);
    if (!s.just_paid) RecomputeChange(screen);
    if (s.area.mloc_autf.Has(AreaOption::kPeopleWhenOpening) && s.clients == kClientsUnknown) {
      AskNumberOfClients(screen);
    }
    // A pending phone number acts as if the delivery client's button were pressed, through
    // kTransfer, without waiting. With lines typed or a delivery already on this table, the number
    // is dropped instead.
    if (s.modes.delivery && IsPendingPhoneNumberValid()) {
      if (!s.lines.empty() || gtrldlvr.ExistsByFields(&DeliveryOrderRow::mesa, s.table_number)) {
        ClearPendingPhoneNumber();
      } else {
        return kTransfer;
      }
    }
    if (DrawerState() &&
        !IsOptionAllowedForLevel(s.employee.category, AccessOption::kRequestWithDrawerOpen)) {
      // Leaving would drop the typed lines, so with lines present the employee needs the right to
      // cancel them.
      const bool may_cancel =
          s.lines.empty() ||
          IsOptionAllowedForLevel(s.employee.category, AccessOption::kCancelLines);
      if (WaitDrawerClosed(may_cancel)) {
        s.result = 1;
        return std::nullopt;
      }
    }
    screen.window.SetTitle(RequestWindowTitle(s));

    CommandCode code = kNoCommand;
    // A client handed in takes the place of the first wait: the code stays kNoCommand and the loop
    // comes round. Outside booking areas, or for an unknown client, only the flag is cleared.
    if (s.handed_client_pending) {
      s.handed_client_pending = false;
      if (s.modes.booking && gtrlmcli.ExistsByKey(s.client)) RunBookingClientRule(screen, s.client);
    } else {
      code = screen.window.Run({.exitable = s.lines.empty(), .pass = PassMode::kUnboundKeys});
    }
    // The table callback only raises the flag; the buttons are rebuilt here, once the window's
    // wait has returned, and not in the middle of it.
    if (s.table_changed) {
      s.table_changed = false;
      RebuildProducts(screen);
    }
    // Checked at entry too, but the cashier may close during the wait; result 1 then also ends
    // RequestsMode.
    if (WarnIfTerminalCashierClosed()) {
      s.result = 1;
      return std::nullopt;
    }
    if (code == kNoCommand && (CardReadReady() || KeyWaiting())) HandleInputOutsideButtons(screen);
    // Two codes are worked off here and do not reach the queue. For kOffer this holds only while
    // its button stands for the product by code; otherwise it goes on to Dispatch.
    if (code == kOffer && OfferButtonIsProductByCode(w)) {
      AddProductByCode(screen);
      code = kNoCommand;
    } else if (code == kBookingClient && s.modes.booking) {
      RunBookingClientRule(screen, 0);
      code = kNoCommand;
    }
    // Typed lines block the exit: it is refused with a message, or just a beep when the delete
    // button is disabled, and cleared so that the check at the end of the turn does not see it.
    if (!s.lines.empty()) {
      if (ExitRequested()) {
        if (w.delete_line->enabled()) {
          ShowErrorDialog(ErrorType::kAccess, "There are products left.");
        } else {
          Beep();
        }
        ClearExitRequest();
      }
      // This replaces whatever code the wait gave, so even a pressed button gives way to the
      // request or, in a pub, to the panel toggle.
      if (RefreshBurstRunning()) code = s.modes.pub ? kPanelToggle : kRequest;
    }
    if (!IsEmployeeClockedIn(s.employee_code)) {
      ShowErrorDialog(ErrorType::kAccess, "Employee has clocked-out");
      s.result = 1;
      return std::nullopt;
    }
    // A command goes before an exit request, which the main loop looks at after the command has
    // run. With neither, the next turn refreshes the screen.
    if (code != kNoCommand) return code;
    if (ScreenShouldEnd(s)) return std::nullopt;
  }
}

// A pay-only run whose table is still open ends with it paid as one document of the employee.
void CloseTableOfPayOnlyRun(RequestState& s) {
  Mesa* table = s.table();
  if (table == nullptr || !table->is_open()) return;
  table->lines.FreeLines();
  table->NumberSecondListLines();
  table->RecomputeTotal();
  FechoMesa record;
  record.closing_emp = s.employee_code;
  record.origin = s.origin;
  // A failed closing is only logged: the table stays open and the run still returns its result.
  if (!table->CloseAsPaymentTable(record, 0)) {
    LogMessage(LogClass::kFlow, 1, "the paid table %d stays open", s.table_number);
  }
}

}  // namespace

bool RequestScreenIsOpen() { return request_screen_open; }

int RunRequestScreen(int table_number, int employee_code, int client_code,
                     const ListaDetalhe* initial_lines, bool pay_only) {
  RequestState s;
  s.table_number = table_number;
  s.employee_code = employee_code;
  s.opened_by = employee_code;
  s.client = client_code;
  s.handed_client_pending = client_code != kNoClient;
  s.pay_only = pay_only && initial_lines != nullptr;
  CustomerDisplayClearList(true);
  // A refusal returns 0, the same as an ordinary way out, and resets the customer display as the
  // other early returns do.
  if (!PassesEntryChecks(s)) {
    CustomerDisplaySetRequestEmpty(true);
    return 0;
  }
  Mesa* table = s.table();
  // Needs the modes and area from the entry checks, and must precede the page size and the layout,
  // which depend on it.
  s.modes.single_family = UsesSingleFamilyLayout(s, *table);
  s.families.per_page = ButtonsPerBar("JPNBFM");
  s.subfamilies.per_page = ButtonsPerBar("JPNBSF");
  s.show_request_code = GetConfigInt("MCPBOT") != 0;
  s.products_per_page = s.modes.single_family                    ? kMaxProductButtons
                        : (s.modes.big_list && PortraitScreen()) ? 12
                                                                 : 24;
  s.families.codes = ListFamilyEntries(*table, 0, BarLevel::kFamilies);

  // The window owns the widgets, so it is declared before the scale link and the other locals that
  // point to them. Locals go in reverse order: the scale gives up the quantity field while that
  // field still exists.
  Window window(RequestWindowPlace(), RequestWindowTitle(s));
  // The turned screen is as wide as the screen's grid: the frame's sides lie just off it.
  if (PortraitScreen()) {
    window.Move({-1, 0}, false);
    window.Resize(RequestWindowPlace().width, RequestWindowPlace().height);
  }
  RequestWidgets widgets = BuildRequestLayout(window, s);
  // The scale's readings show in the quantity field while the screen runs.
  const ScaleLink scale_link(widgets.quantity, 0, 0);
  ShownTable consumption(widgets.consumption, widgets.consumption_total);
  RequestScreen screen{s, widgets, window, consumption};
  EnableCommandButtons(screen);
  s.origin = FindOriginForTerminal(false, POSTO);

  // The checks that may refuse the table come before anything changes it.
  if (s.families.codes.empty()) {
    ShowErrorDialog(ErrorType::kDatabase, "No defined families");
    CustomerDisplaySetRequestEmpty(true);
    return 0;
  }
  if (table->LockStatus() == 1) {
    ShowErrorDialog(ErrorType::kTableInUse, "Table being used by another terminal.");
    CustomerDisplaySetRequestEmpty(true);
    return 0;
  }
  if (s.pay_only && !table->Open(s.employee_code, 0, 0)) {
    CustomerDisplaySetRequestEmpty(true);
    return 0;
  }
  if (s.pay_only) {
    // The lines go straight onto the table and s.lines stays empty, so there is nothing to request
    // and the request's controls are disabled.
    table->lines.CopyFrom(*initial_lines);
    table->NumberSecondListLines();
    table->RecomputeTotal();
    for (Grob* disabled :
         std::initializer_list<Grob*>{widgets.request, widgets.delete_line, widgets.cancel,
                                      widgets.transfer, widgets.offer, widgets.request_list}) {
      disabled->Disable();
    }
  } else if (initial_lines != nullptr) {
    // Handed-in lines are still to be requested, so they start as typed ones and block the exit
    // like them.
    s.lines.CopyFrom(*initial_lines);
    s.first_request_done = false;
    ShowLinesInList(widgets.request_list, s.lines, false, false);
  }
  consumption.Show(table->number());
  if (ProgramSettings.GetInt("TESTREQUEST") != 0) AddEveryProductForTesting(screen);
  // Registered after the last early return, so only the end of the function has to remove the
  // callbacks.
  gtrlses.SetChangeCallback(PostRefreshOnSessions);
  // Here the table number is looked up as a client's card: table 1207 picks the client whose
  // card_number is 1207, who replaces the one from the caller or the table.
  if (GetAreaOptionValue(s.area.code, AreaSetting::kTableNumberIsClientCard, 0) != 0) {
    if (const std::optional<ClientRow> client = gtrlmcli.FindByFields(
            &ClientRow::card_number, static_cast<std::int64_t>(table_number))) {
      table->opening.client_code = client->code;
      s.client = client->code;
    }
  }
  // The lambda holds a reference to the local s and must be cleared before the function returns.
  // It reacts to any table with automatic products, not just the one shown.
  SetTableChangedCallback([&s](int changed) {
    if (gtrltaut.ExistsByFields(&AutoProductRow::table_id, changed)) {
      s.table_changed = true;
      PostRefreshEvent();
    }
  });
  request_screen_open = true;

  LoadBars(screen);
  // Areas with a payment panel start on it, except a pub whose table is already open, which starts
  // on the consumption.
  const bool panel_first = s.modes.payment_panel && !(s.modes.pub && table->is_open());
  widgets.toggle->SetDown(!panel_first);
  ShowPageOfToggle(screen);
  window.show();

  while (const std::optional<CommandCode> code = WaitForCommand(screen)) {
    RunCommands(screen, *code);
    if (ScreenShouldEnd(s)) {
      // Lines still present keep the screen alive after a mere exit request; a result other than 0
      // ends the run even so.
      if (!s.lines.empty() && s.result == 0) {
        if (!widgets.delete_line->enabled()) Beep();
        ClearExitRequest();
        continue;
      }
      break;
    }
  }

  request_screen_open = false;
  StoreBarPositions(screen);
  SetTableChangedCallback({});
  gtrlses.RemoveChangeCallback(PostRefreshOnSessions);
  consumption.Leave();
  if (s.pay_only) CloseTableOfPayOnlyRun(s);
  CustomerDisplaySetRequestEmpty(true);
  return s.result;
}

void RequestsMode() {
  if (IsConfigOn("PEDTEC")) {
    KeyboardRequestsScreen(CurrentEmployee());
    return;
  }
  for (;;) {
    int auto_pick = 1;
    int client = kNoClient;
    const int table = ChooseTable(CurrentEmployee(), false, &auto_pick, &client);
    if (table <= 0 || ExitRequested()) return;
    // Only result 0, which refusals at entry also give, gets as far as choosing another table.
    if (RunRequestScreen(table, CurrentEmployee(), client, nullptr, false) != 0) return;
    // Back from a table that was picked alone would pick it again at once.
    if (auto_pick != 0) return;
    if (ToolbarResult != ToolbarChoice::kEscape) return;
    // Without this, the exit request that closed the last table would end the loop at the next
    // table choice.
    ClearExitRequest();
  }
}
