// Registering a request on a table: the lock is held by the caller, the table is opened when it is
// closed, the lines are applied and the total recomputed, and the area's sub-total or immediate
// close follows. Every refusal leaves the table, and the tables that automatic products come from,
// as they were.

#include <algorithm>

#include "core/clock.h"
#include "core/format.h"
#include "core/log.h"
#include "core/set.h"
#include "core/settings.h"
#include "network/document_counters.h"
#include "network/employees/clock_state.h"
#include "printing/production_planning.h"
#include "printing/request_origins.h"
#include "service/production/production_tickets.h"
#include "service/production/request_history.h"
#include "service/tables/automatic_products.h"
#include "service/tables/mesa.h"
#include "service/tables/simplified_invoice.h"
#include "shop/access_rights.h"
#include "shop/business_day.h"
#include "shop/day_stamp.h"
#include "shop/document_types.h"
#include "shop/fecho_mesa.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/orders.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/shared_values.h"

namespace {

// A request reads the session counter without raising it.
int SessionNumber() { return static_cast<int>(ReadCounterForCurrentSeries(kSessionCounter)); }

// 1 / the rate of the payment method, when it has one.
double CurrencyFactor(int payment_method) {
  const auto method = paymentmethod.FindByKey(payment_method);
  return method && method->rate > 1e-6 ? 1 / method->rate : 1;
}

std::optional<DeliveryOrderRow> PendingDelivery(int table_number) {
  for (const DeliveryOrderRow& row : gtrldlvr) {
    if (!row.lock && row.mesa == table_number) return row;
  }
  return std::nullopt;
}

bool LevelMay(int employee_code, AccessOption option) {
  const auto employee = gtrlmemp.FindByKey(employee_code);
  return employee && IsOptionAllowedForLevel(employee->category, option);
}

// A real request is stored with its table; a provisional one (the closing products of a close)
// is left to the close to store. A trial registers on a detached copy to show the customer what
// the request brings: its automatic products are checked but taken from no source table.
enum class Pass { kReal, kProvisional, kTrial };

// Stores the table with the request and the source tables with the lines taken from them, in one
// transaction, then lets the source tables go. When that fails, every one of them is as it was
// stored and the source tables are released unchanged.
bool StoreRequest(Mesa& table, ListaTransf& transfers, int employee_code) {
  std::vector<Mesa*> tables{&table};
  if (TakeFromSourceTables(transfers) == RequestResult::kOk) {
    for (const auto& [number, lines] : transfers.transfers) {
      if (Mesa* source = FindMesa(number)) tables.push_back(source);
    }
  }
  if (!StoreTables(tables)) {
    LogMessage(LogClass::kFlow, 1, "request on table %d not stored", table.number());
    ReleaseSourceTables(transfers);
    return false;
  }
  FinishSourceTables(transfers, employee_code);
  return true;
}

RequestResult Register(Mesa& table, ListaDetalhe& new_lines, int employee_code, int device,
                       int origin, int people, bool send_to_production, Pass pass,
                       TableEvents events = {}, ListaTransf* held_sources = nullptr) {
  // What a request that could not be stored puts back, so that it can be sent again.
  const ListaDetalhe request_before = new_lines;
  const DocumentHeaderRow opening_on_entry = table.opening;
  if (people > 0) table.opening.persons = people;
  const AreaRow area = table.Area();

  if (table.self_consumption) {
    employee_code = SelfConsumptionOwner(table);
    // The owner who clocked out finds the table in use.
    if (!IsEmployeeClockedIn(employee_code)) return RequestResult::kTableInUse;
    new_lines.SetEmployee(employee_code);
  }
  if (area.mloc_autf.Has(AreaOption::kTablesOccupiedOnceADay) &&
      table.State() == TableStatus::kUsedToday) {
    return RequestResult::kUsedToday;
  }
  if (!area.mloc_autf.Has(AreaOption::kDoNotGroupDetails)) new_lines.MergeEqualLines(MergeFlags{});
  new_lines.FlattenAddons();

  ListaTransf transfers;
  if (!table.is_open()) events.Set(TableEvent::kOpening);
  if (const RequestResult automatic = AddAutomaticProducts(
          events, new_lines, table.area(), employee_code, table, transfers,
          pass == Pass::kTrial ? SourceTables::kLookOnly : SourceTables::kLock);
      automatic != RequestResult::kOk) {
    return automatic;
  }

  // What a refused request puts back.
  const ListaDetalhe lines_before = table.lines;
  const DocumentHeaderRow opening_before = table.opening;
  const MesaState state_before = table.state;
  const bool opened_now = !table.is_open();
  if (opened_now && !table.Open(employee_code, people, 0)) {
    ReleaseSourceTables(transfers);
    new_lines = request_before;
    table.opening = opening_on_entry;
    return RequestResult::kNumberRefused;
  }
  const int session = SessionNumber();

  if (area.mloc_autf.Has(AreaOption::kDeliveryArea) && !table.detached) {
    if (auto delivery = PendingDelivery(table.number()); delivery && delivery->proc < 0) {
      static_cast<void>(gtrldlvr.Erase(*delivery));
      delivery->proc = table.opening.process;
      static_cast<void>(gtrldlvr.Insert(*delivery));
      table.opening.client_code = delivery->ccli;
    }
  }
  const double factor = CurrencyFactor(area.payment_type);
  const double total_before = opened_now ? 0 : table.total();

  const int next = table.lines.Number(1, table.opening.process);
  new_lines.Number(next, table.opening.process);
  const LineKind kind =
      table.self_consumption && LevelMay(employee_code, AccessOption::kSelfConsumption)
          ? LineKind::kSelfConsumption
          : LineKind::kSale;
  RequestTickets tickets;
  const RequestResult result = table.ApplyRequestLines(table.lines, new_lines, session,
                                                       static_cast<int>(kind), origin, tickets);
  if (result != RequestResult::kOk) {
    ReleaseSourceTables(transfers);
    // Not even the numbering of its lines changes, and a table that it opened is closed again
    // without counting as an opening of the day.
    table.lines = lines_before;
    table.opening = opening_before;
    table.state = state_before;
    return result;
  }
  table.RecomputeTotal();
  if (table.lines.empty()) {
    table.state.open = false;
    table.opening.client_code = kNoClient;
  }

  if (gtrlaccs.ExistsByFields(&AccessRightRow::access_id,
                              static_cast<int>(AccessOption::kRequestWithSubtotalPrinted),
                              &AccessRightRow::allow, 0)) {
    table.state.subtotal_printed = false;
  }
  const bool subtotal = area.mloc_autf.Has(AreaOption::kSubtotalOnRequest) &&
                        !area.mloc_aut2.Has(AreaOption2::kRefund);
  if (subtotal) table.state.subtotal_printed = true;
  table.UpdateTimeProduct();

  if (pass == Pass::kReal && !table.detached) {
    if (!StoreRequest(table, transfers, employee_code)) {
      new_lines = request_before;
      // A held table is back as it was stored; one that is not held forgets the request.
      if (table.lock_count != 1 || !table.held_image) {
        table.lines = lines_before;
        table.opening = opening_on_entry;
        table.state = state_before;
      }
      return RequestResult::kNotStored;
    }
  } else if (pass == Pass::kTrial) {
    ReleaseSourceTables(transfers);
  } else if (pass == Pass::kProvisional && held_sources != nullptr) {
    held_sources->Absorb(transfers);
  } else {
    static_cast<void>(ApplySourceTableTransfers(table, transfers, employee_code, false));
  }
  // The kitchen and the customer see only what is stored.
  if (send_to_production) table.SendRequestTickets(tickets, origin, factor);
  if (subtotal) {
    table.PrintConsultation(employee_code, origin, table.opening.client_code, GetLogicDate(),
                            table.AreaPrintMode(), table.total() - total_before, nullptr);
  }
  if (area.mloc_autf.Has(AreaOption::kRequestClosesTableOnTerminal) && !table.detached) {
    const FechoMesa record{.closing_emp = employee_code,
                           .origin = origin,
                           .device = device,
                           .doc_type = static_cast<int>(DocumentType::kSaleTicket),
                           .doc_imp = 0};
    static_cast<void>(table.CloseAsPaymentTable(record, 1));
  }
  return RequestResult::kOk;
}

}  // namespace

RequestResult Mesa::AddRequest(ListaDetalhe& new_lines, int employee_code, int device, int origin,
                               int people, bool send_to_production, RequestStorage storage,
                               ListaTransf* held_sources) {
  return Register(*this, new_lines, employee_code, device, origin, people, send_to_production,
                  storage == RequestStorage::kStored ? Pass::kReal : Pass::kProvisional, {},
                  held_sources);
}

RequestResult Mesa::AddRequestRedirect(ListaDetalhe& new_lines, int employee_code, int device,
                                       int origin, int people, bool send_to_production) {
  if (!IsEmployeeClockedIn(employee_code)) return RequestResult::kClockedOut;
  const AreaRow area = Area();
  Mesa* receiving = this;
  if (area.mloc_autf.Has(AreaOption::kAllocateTablesDynamically) &&
      Set(area.tables).First() == number()) {
    receiving = FindFreeTableInSet(area.tables, employee_code,
                                   area.mloc_autf.Has(AreaOption::kCircularAllocation));
    if (!receiving) receiving = this;
  }
  if (receiving == this) {
    return AddRequest(new_lines, employee_code, device, origin, people, send_to_production);
  }
  if (receiving->RetryLockWhileShort(0) != 0) return RequestResult::kTableInUse;

  if (auto delivery = PendingDelivery(number()); delivery && delivery->proc < 0) {
    delivery->mesa = receiving->number();
    static_cast<void>(gtrldlvr.InsertOrUpdate(*delivery));
  }

  // The customer's note shows what this request brings to the table that receives it.
  Mesa copy;
  copy.Reset(receiving->number(), 0, true);
  copy.opening = receiving->opening;
  copy.state = receiving->state;
  copy.state.area = this->area();
  ListaDetalhe trial = new_lines;
  const RequestResult tried =
      Register(copy, trial, employee_code, device, origin, people, false, Pass::kTrial);
  if (tried != RequestResult::kOk) {
    receiving->Unlock(false);
    return tried;
  }
  const RequestResult result =
      receiving->AddRequest(new_lines, employee_code, device, origin, people, send_to_production);
  // The note leaves only for a request that is stored.
  if (result == RequestResult::kOk) {
    trial.FoldAddons();
    copy.PrintConsultation(employee_code, origin, opening.client_code, GetLogicDate(),
                           AreaPrintMode(), 0, &trial);
  }
  copy.Clear();
  receiving = FindMesa(copy.number());
  if (receiving == nullptr) return result;
  if (result == RequestResult::kOk) receiving->state.subtotal_printed = true;
  receiving->Unlock(true);
  return result;
}

Mesa* FindFreeTableInSet(const std::string& tables, int employee_code, bool fewest_uses) {
  const Set members(tables);
  const auto entry = members.First();
  if (!entry) return nullptr;
  Mesa* last_accessible = nullptr;
  Mesa* first_candidate = nullptr;
  Mesa* least_opened = nullptr;
  for (auto member = members.Next(*entry); member; member = members.Next(*member)) {
    if (*member > kHighestTableNumber) break;
    Mesa* table = FindMesa(*member);
    if (!table || !table->EmployeeMayAccess(employee_code)) continue;
    last_accessible = table;
    if (table->is_open()) continue;
    if (table->AreaFlags().Has(AreaOption::kTablesOccupiedOnceADay) &&
        table->State() == TableStatus::kUsedToday) {
      continue;
    }
    if (!first_candidate) first_candidate = table;
    if (!least_opened || table->state.times_opened < least_opened->state.times_opened) {
      least_opened = table;
    }
  }
  Mesa* chosen = fewest_uses ? least_opened : first_candidate;
  return chosen ? chosen : last_accessible;
}

int Mesa::CancelLines(const ListaDetalhe& to_cancel, int employee_code, int origin, bool waste,
                      int device, std::string_view reason) {
  const int session = SessionNumber();
  const DayAndTime now = GetNowSplit();
  const std::string time = Format("%02d:%02d", now.time.hour, now.time.minute);

  ListaDetalhe remaining = lines;
  ListaDetalhe cancelled = to_cancel;
  if (const int missing = remaining.TakeMatchingLines(cancelled, true, true); missing != 0) {
    return missing;
  }
  // What a cancellation that could not be stored puts back on a table that is not held.
  const ListaDetalhe lines_before = lines;
  const ListaDetalhe cancellations_before = cancellations;
  const bool keep_employee = IsConfigOn("ANULPD");
  lines.FreeLines();
  lines.AppendListAndRecompute(remaining);

  ListaDetalhe given = to_cancel;
  if (given.HasPromotionLines()) {
    for (LinhaDetalhe& line : lines.lines) {
      if (line.promotion != 0) line.RepriceMenu(PriceLevel());
    }
    lines.Recompute();
  }
  given.FlattenAddons();

  const LineKind kind = waste ? LineKind::kCancellationWithWaste : LineKind::kCancellation;
  for (const LinhaDetalhe& line : given.lines) {
    LinhaDetalhe copy = line.Clone();
    copy.operation = static_cast<int>(LineKind::kNone);
    cancellations.AppendAndRecompute(std::move(copy));
    LinhaDetalhe cancellation = line.Clone();
    cancellation.operation = static_cast<int>(kind);
    cancellation.relation_time = line.operation_time;
    cancellation.operation_time = time;
    if (!keep_employee) cancellation.employee_code = employee_code;
    cancellation.abs_number = session;
    cancellations.AppendAndRecompute(std::move(cancellation));
  }

  RecomputeTotal();
  NumberSecondListLines();
  // The kitchen hears of a cancellation only once it is stored.
  if (Mesa* const self = this; !detached && !StoreTables({&self, 1})) {
    if (lock_count != 1 || !held_image) {
      lines = lines_before;
      cancellations = cancellations_before;
      RecomputeTotal();
    }
    return kCancellationNotStored;
  }
  const double factor = CurrencyFactor(AreaPrintMode());
  ListaDetalhe production = to_cancel;
  ProductionHandleClientRequest(production, number(), static_cast<int>(kind));
  SendRequestToProduction(*this, production, employee_code, origin, static_cast<int>(kind), factor,
                          false, nullptr, reason);

  const AreaRow area = Area();
  if (lines.empty()) {
    const FechoMesa record{.closing_emp = employee_code, .origin = origin, .device = device};
    static_cast<void>(CloseAsPaymentTable(record, 0));
  } else if (area.mloc_autf.Has(AreaOption::kSubtotalOnCancellation) &&
             !area.mloc_aut2.Has(AreaOption2::kRefund)) {
    PrintConsultation(employee_code, origin, opening.client_code, GetLogicDate(), AreaPrintMode(),
                      0, nullptr);
  }
  if (!is_open()) {
    for (const DeliveryOrderRow& row : gtrldlvr.RowsWithKey(opening.process)) {
      static_cast<void>(gtrldlvr.Erase(row));
    }
  }
  if (GetProductionBufferTable() == 0 || GetProductionBufferTable() != number()) {
    RecordRequestHistory(*this, static_cast<int>(AuxDocType::kCancellation), employee_code, origin,
                         to_cancel, nullptr, reason);
  }
  return 0;
}

void AddDailyProductsToOpenTables() {
  // Remembers the business date whose products were added.
  constexpr std::string_view kDoneFor = "AUTODAYPRODUCTS";
  const DayNumber today = GetLogicDate();
  if (GetSharedInt(kDoneFor) == today) return;
  LogMessage(LogClass::kFlow, 2, "Automatic Open Day Products Process");
  ForEachMesa([](Mesa& table) {
    if (!table.is_open() || table.detached) return;
    constexpr int kNewDayRules = 300;
    if (gtrltaut.RowsWithKey(table.area() + kNewDayRules).empty()) return;
    if (table.RetryLockWhileShort(0) != 0) return;
    ListaDetalhe request;
    const RequestResult result =
        Register(table, request, table.opening.opening_emp, 0, FindOriginForTerminal(false, POSTO),
                 0, true, Pass::kReal, TableEvents{TableEvent::kNewBusinessDay});
    table.Unlock(result == RequestResult::kOk);
  });
  SetSharedInt(kDoneFor, today, Broadcast::kYes);
}
