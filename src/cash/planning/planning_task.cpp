/*
 * Drives the planning as a state machine over one shared Planning record: idle, theoretical run
 * sent, its answer read, real run sent, and idle again. A scheduler task steps through the states
 * and leaves whenever the optimiser's reply is not there yet, while ProdPlanSetState records a new
 * state and sends the runs. An answer is parsed into an OptimisationRun, turned into orders or
 * recommendations of a batch size, stored in prodevents and, in the real view, sent to the buffer
 * table. Ids are taken before an edit session opens, and printing waits for the commit. The same
 * path can replay a given day on a simulated clock.
 */
#include "cash/planning/planning_task.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <limits>

#include "cash/daily_records_cache.h"
#include "cash/planning/consumption_prediction.h"
#include "cash/planning/number_of_copies_dialog.h"
#include "cash/planning/optimiser_link.h"
#include "cash/planning/planned_requests.h"
#include "cash/planning/planning_settings.h"
#include "core/clock.h"
#include "core/file.h"
#include "core/format.h"
#include "core/log.h"
#include "core/money.h"
#include "core/program_end.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "printing/document_print_record.h"
#include "printing/production_planning.h"
#include "printing/request_origins.h"
#include "screen/window_stack.h"
#include "service/lines/lista_detalhe.h"
#include "service/production/production_tickets.h"
#include "service/tables/mesa.h"
#include "shop/business_day.h"
#include "shop/day_close_participants.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/edit_session.h"

namespace {

// The state that the whole planning shares. last_time is when the state was last set, and the idle
// wait and the slowness message both count from it. day_start, clock and end matter in a
// simulation alone, and a date of 0 means that planning was not started here.
struct Planning {
  int interval = 60;
  DayNumber date = 0;
  PlanningState state = PlanningState::kIdle;
  Seconds last_time = 0;
  bool buzz = false;
  bool simulation = false;
  Seconds day_start = 0;
  Seconds clock = 0;
  Seconds end = 0;
  bool running = false;
  bool slowness_told = false;
  SchedulerTask task;
};

Planning& State() {
  static Planning planning;
  return planning;
}

int MaxEventId() {
  // Takes the last row's id, which is the highest one as long as prodevents keeps its rows in id
  // order.
  return prodevents.empty() ? 0 : prodevents.GetRowCopyAt(prodevents.size() - 1).id;
}

// The id of a new event, from the server's counter of prodevents: the server's planning and a
// Production Manager on another terminal that record an event at once take two ids, where the
// highest id plus one would give both the same. Nothing, already told, when the server could not
// keep the counter. Taken outside an edit session, as it may wait for the server.
std::optional<int> NewEventId() { return prodevents.NewKey(); }

// A simulation has the whole day's requests in the table from the start, so those later than the
// simulated clock must not count yet.
bool IsRealEventNow(const ProductionEventRow& event) {
  return !event.theoretical && (!State().simulation || event.stamp <= PlanningNow());
}

// Where orders are printed and whose prices they carry. With table null, prices come from the
// article's price1 and SendToBuffer sends nothing, while events are still stored.
struct BufferTable {
  int employee = 1;
  Mesa* table = nullptr;

  double Price(int product) const {
    return table ? table->ProductPrice(employee, product) : gtrlmart.RowOrEmpty(product).price1;
  }
  void AddLine(ListaDetalhe& list, int product, int quantity) const {
    LineSelection selection;
    static_cast<void>(
        list.AddProduct(product, quantity, Price(product), employee, selection, table, false));
  }
};

BufferTable FindBufferTable() {
  const int number = GetProductionBufferTable();
  return {.employee = PlanningEmployee(), .table = number != 0 ? FindMesa(number) : nullptr};
}

int ThisTerminalOrigin() { return FindOriginForTerminal(false, POSTO); }

void SendToBuffer(const BufferTable& buffer, ListaDetalhe& lines, RequestKind kind,
                  const DocumentPrintRecord* record = nullptr) {
  if (buffer.table == nullptr || lines.empty()) return;
  SendRequestToProduction(*buffer.table, lines, buffer.employee, ThisTerminalOrigin(),
                          static_cast<int>(kind), 1.0, false, record, {});
}

// Sums the order rows of the product whose stamps lie in [from, to).
long long OrderedWithin(const OptimisationRun& run, int product, Seconds from, Seconds to) {
  long long sum = 0;
  for (const ProductionEventRow& order : run.orders) {
    if (order.product == product && order.stamp >= from && order.stamp < to) sum += order.quantity;
  }
  return sum;
}

// Empties prodevents, recorded events included, and fills it with the replayed day's demand. Ids
// begin at 1, because MaxEventId gives 0 for the empty table. A minute with demand gets two rows,
// one theoretical and one real, so that both runs see the same requests: a demand of 2 at minute
// 600 gives two rows of quantity 2 stamped day_start + 36000.
void SeedSimulationEvents() {
  Planning& planning = State();
  EditSession edit(prodevents);
  prodevents.Clear();
  int id = MaxEventId();
  for (const int product : PlannedProducts()) {
    MinuteSeries demand{};
    static_cast<void>(DayHistogram(planning.date, demand, product));
    for (int minute = 0; minute < kMinutesPerDay; ++minute) {
      if (demand[minute] == 0) continue;
      for (const bool theoretical : {false, true}) {
        static_cast<void>(prodevents.Insert({.id = ++id,
                                             .theoretical = theoretical,
                                             .ev_type = ProductionEventType::kRequest,
                                             .stamp = planning.day_start + 60 * minute,
                                             .product = product,
                                             .quantity = RoundToInt(demand[minute])}));
      }
    }
  }
  static_cast<void>(edit.Commit());
}

void StartSimulation(std::string_view date) {
  Planning& planning = State();
  planning.simulation = true;
  planning.date = ParseIsoDate(date);
  planning.day_start = DayNumberToSeconds(planning.date);
  // The replay runs from 10:00 to 26:00, which is 02:00 of the next day; WriteSimulationResults
  // closes its curves at that same hour 26.
  planning.clock = planning.day_start + 36000;
  planning.end = planning.day_start + 93600;
  planning.interval = 57;
  // Must come after date and day_start are set, since the seeded rows are looked up and stamped
  // with them.
  SeedSimulationEvents();
}

// Selling goes on whatever the optimiser does; the log says when it keeps the planning waiting.
void TellSlowOptimiser(Planning& planning) {
  // Told once per state, as ProdPlanSetState clears the flag again.
  if (planning.slowness_told || PlanningNow() < planning.last_time + planning.interval) return;
  planning.slowness_told = true;
  LogMessage(LogClass::kNet, 1, "The production planning optimiser has not answered for %d s",
             static_cast<int>(PlanningNow() - planning.last_time));
}

const DayCloseParticipant kStopPlanning{DayCloseStage::kTerminalsTold, "Production planning",
                                        [](const DayClose&) {
                                          StopProductionPlanning();
                                          return true;
                                        }};

}  // namespace

Seconds PlanningNow() { return State().simulation ? State().clock : Now(); }

// On a terminal that has not started the planning the date is still 0, and the current business
// date stands in.
DayNumber PlanningDate() {
  const DayNumber date = State().date;
  return date != 0 ? date : GetLogicDate();
}

PlanningState CurrentPlanningState() { return State().state; }

bool IsPlanningSimulation() { return State().simulation; }

// Nothing means that the product is not planned, which keeps it apart from a planned product whose
// expiry is 0.
std::optional<int> PlannedProductExpiry(int product_code) {
  if (!IsPlannedProduct(product_code)) return std::nullopt;
  return prodproduct.RowOrEmpty(product_code).expire;
}

void StartProductionPlanning() {
  if (!IsServerTerminal()) return;
  Planning& planning = State();
  if (ProgramSettings.Exists("ProdPlanSimulation")) {
    StartSimulation(ProgramSettings.GetString("ProdPlanSimulation"));
  } else {
    planning.interval = 60;
    // Read once: the planning keeps this date until it is started again, even when GetLogicDate
    // moves on.
    planning.date = GetLogicDate();
  }
  planning.task = SchedulerTask("production planning", ProductionPlanningTask, {},
                                planning.simulation ? 1 : 5000);
  WatchPlanningEvents();
  // Live, this starts the wait of one full interval before the first run. In a simulation it also
  // moves the clock from 36000 to 36057 seconds of the day while last_time stays at 36000, so the
  // first pass finds the wait over.
  ProdPlanSetState(PlanningState::kIdle);
}

void StopProductionPlanning() {
  if (!IsServerTerminal()) return;
  // The task goes first, so that no later pass looks for a reply on the closed link.
  State().task.Remove();
  CloseOptimiserLink();
}

// One pass goes as far as it can: an answer that is already there leads straight on to the next
// state, and a missing one ends the pass with the state kept for the next. A live pass that reads
// the real answer ends in the idle case, where the new wait has just begun.
bool ProductionPlanningTask() {
  Planning& planning = State();
  if (planning.simulation) {
    const Seconds of_day = planning.clock % kSecondsPerDay;
    SetScreenCornerText(Format("%02d:%02d:%02d", of_day / 3600, of_day / 60 % 60, of_day % 60));
  }
  LogMessage(LogClass::kDebug, 10, "ProductionPlanningTask %d", static_cast<int>(planning.state));
  // ProdPlanBuzz and OptimiseRealRunNow call this function directly, so it can be entered while a
  // pass is still at work. The flag turns such a call away, and each way out below has to clear it
  // or planning would stop for good.
  if (!IsProductionPlanningActive() || planning.running) return false;
  planning.running = true;
  for (;;) {
    const bool sent = planning.state == PlanningState::kTheoreticalSent ||
                      planning.state == PlanningState::kRealSent;
    if (sent && OptimiserAddressUnknown()) {
      // As when the address is no address at all: nothing was sent, and the next pass tries again.
      planning.state = PlanningState::kIdle;
      break;
    }
    switch (planning.state) {
      case PlanningState::kIdle:
        // A buzz skips the rest of the wait. It is cleared before the run is sent, so one that
        // arrives during the run is kept for the next.
        if (!planning.buzz && PlanningNow() < planning.last_time + planning.interval) {
          planning.running = false;
          return false;
        }
        planning.buzz = false;
        ProdPlanSetState(PlanningState::kTheoreticalSent);
        // Back at idle means that the run could not be sent. Going round again here could retry
        // without a pause if another buzz came in.
        if (planning.state == PlanningState::kIdle) {
          planning.running = false;
          return true;
        }
        continue;
      case PlanningState::kTheoreticalSent:
        if (!OptimiserReplied()) {
          TellSlowOptimiser(planning);
          break;
        }
        BuildProdOrdersFromOpt(kTheoreticalView);
        ProdPlanSetState(PlanningState::kTheoreticalRead);
        // A replay takes one answer per pass, whereas the live planning goes straight on to the
        // real run.
        if (planning.simulation) break;
        continue;
      case PlanningState::kTheoreticalRead: ProdPlanSetState(PlanningState::kRealSent); continue;
      case PlanningState::kRealSent:
        if (!OptimiserReplied()) {
          TellSlowOptimiser(planning);
          break;
        }
        BuildProdOrdersFromOpt(kRealView);
        ProdPlanSetState(PlanningState::kIdle);
        // The clock has already moved on by an interval, so going round again would send the next
        // run within this pass, even after the replay has reached its end.
        if (planning.simulation) break;
        continue;
    }
    break;
  }
  planning.running = false;
  return true;
}

// Enters a state and does the work that belongs to it: the two sent states send their run to the
// optimiser, and idle moves the simulated clock on. The state may therefore differ from the one
// asked for when this returns, and callers must look at it again.
void ProdPlanSetState(PlanningState state) {
  Planning& planning = State();
  planning.last_time = PlanningNow();
  planning.state = state;
  planning.slowness_told = false;
  LogMessage(LogClass::kDebug, 10, "ProdPlanSetState %d", static_cast<int>(state));
  if (state == PlanningState::kTheoreticalSent || state == PlanningState::kRealSent) {
    const int view = state == PlanningState::kTheoreticalSent ? kTheoreticalView : kRealView;
    // Set directly and not through this function, so last_time keeps the time of the failed
    // attempt and the next one waits an interval from there.
    if (OptimizeNow(planning.last_time, view) == -1) planning.state = PlanningState::kIdle;
  } else if (state == PlanningState::kIdle && planning.simulation) {
    // last_time was taken above, before the clock moves. The idle wait is thus over at once, and
    // the replay runs as fast as the answers come.
    planning.clock += planning.interval;
    if (planning.clock >= planning.end) {
      WriteSimulationResults();
      ShutdownProgram();
    }
  }
}

// When a pass is at work, a reply is awaited or planning is switched off, the call starts nothing
// new, but the flag stays set and the next idle state acts on it.
void ProdPlanBuzz() {
  LogMessage(LogClass::kDebug, 10, "ProdPlanBuzz");
  State().buzz = true;
  ProductionPlanningTask();
}

void OptimiseRealRunNow() {
  if (!IsServerTerminal()) {
    RequestPlanningOptimisation();
    return;
  }
  // Goes straight to the real run, without a theoretical one before it. The call to the task then
  // takes the answer if it is already there.
  ProdPlanSetState(PlanningState::kRealSent);
  ProductionPlanningTask();
}

// Turns the optimiser's current reply into events. An empty reply is logged and still goes through
// the steps below: a product without orders then gets a recommendation of 0 in the real view and
// nothing in the theoretical one. The ids counted from MaxEventId are provisional, as
// AddPrintEvents replaces them.
void BuildProdOrdersFromOpt(int view) {
  LogMessage(LogClass::kDebug, 10, "BuildProdOrdersFromOpt %d", view);
  OptimisationRun run{.view = view, .now = PlanningNow(), .event_counter = MaxEventId()};
  const std::string& reply = OptimiserReply();
  if (reply.empty()) {
    LogMessage(LogClass::kNet, 1, "The production planning optimiser gave no answer");
  }
  // The parser gives the position of the next line, and nothing once it is done.
  std::optional<std::size_t> position = 0;
  while (position) position = ParseOptimiserReplyLine(run, reply, *position);
  for (const int product : PlannedProducts()) BuildDiscreteProdOrders(product, run);
  AddPrintEvents(run.new_events, view);
}

// Turns the optimiser's orders for one product, counted in thousandths, into one batch. Nothing is
// made unless at least 1000, one whole unit, is ordered at the current slot's start; the amount
// then follows the orders of the coming half of the shelf life and is fitted to a batch size of
// prodgroup. Example: expire 3600 gives a quarter of 900 s. With m = 4000 in the first quarter and
// a = 9000 in both, d is 5000 and r 1.25, so q = 4000 + 5000 * 0.25 / 0.5 = 6500, which is 6
// units.
void BuildDiscreteProdOrders(int product, OptimisationRun& run) {
  LogMessage(LogClass::kDebug, 10, "BuildDiscreteProdOrders %d", product);
  const TimeSlots& slots = ModelSlots();
  if (slots.t.empty()) return;
  const Seconds start = slots.t[slots.current];
  // A window of one second picks the orders stamped exactly at the slot's start.
  const long long now_ordered = OrderedWithin(run, product, start, start + 1);
  int chosen = 0;
  if (now_ordered >= 1000) {
    const int quarter = prodproduct.RowOrEmpty(product).expire / 4;
    int units = 0;
    // With an expire below 4 there is no quarter to measure. units stays 0, and the smallest batch
    // size is chosen, or 0 when the product has none.
    if (quarter != 0) {
      const double m = static_cast<double>(OrderedWithin(run, product, start, start + quarter));
      const double a = static_cast<double>(OrderedWithin(run, product, start, start + 2 * quarter));
      const double d = a - m;
      // m covers the slot's start too, so it holds the 1000 or more of now_ordered and is not 0
      // while order quantities are not negative.
      const double r = d / m;
      double base = std::min(d, m);
      // Falling orders are carried on downwards: m = 5000 and d = 4000 give 3000. What is ordered
      // right now is the lower limit, so a now_ordered of 3500 raises that to 3500, or 3 units.
      if (m > d) base = 2 * d - m;
      if (static_cast<double>(now_ordered) > base) base = static_cast<double>(now_ordered);
      int q = 0;
      if (r > 1.5) {
        q = RoundToInt(a);
      } else if (r >= 1) {
        // Slides from base at r = 1 up to a at r = 1.5, so the amount does not jump where the
        // branches meet.
        q = RoundToInt(base + (a - base) * (r - 1) / 0.5);
      } else {
        q = RoundToInt(base);
      }
      units = q / 1000;
    }
    chosen = units;
    int best_distance = 0;
    bool first = true;
    for (const ProductionGroupRow& group : prodgroup.RowsWithKey(product)) {
      // A unit short weighs three times as much as a unit too many. For 6 units, a batch of 8 has
      // distance 2 and a batch of 4 has 6, so 8 is chosen. On a tie the group that comes first
      // stays.
      const int distance =
          units < group.quantity ? group.quantity - units : 3 * (units - group.quantity);
      if (first || distance < best_distance) {
        chosen = group.quantity;
        best_distance = distance;
        first = false;
      }
    }
  } else if (run.view == kTheoreticalView) {
    return;
  }
  // A theoretical order of 0 is dropped, but in the real view the 0 goes on, so that it replaces a
  // recommendation that no longer holds.
  if (chosen == 0 && run.view == kTheoreticalView) return;
  run.new_events.push_back({.id = ++run.event_counter,
                            .theoretical = run.view == kTheoreticalView,
                            .ev_type = run.view == kTheoreticalView
                                           ? ProductionEventType::kProductionOrder
                                           : ProductionEventType::kRecommendation,
                            .stamp = run.now,
                            .product = product,
                            .quantity = chosen,
                            .engine = true});
}

// Works in three steps that must keep their order: ids, then one edit session for all rows, then
// the printing. The list is changed on the way, as its events receive their final ids and the
// view's theoretical flag.
void AddPrintEvents(std::vector<ProductionEventRow>& events, int view) {
  LogMessage(LogClass::kDebug, 10, "AddPrintEvents %d", view);
  if (events.empty()) return;
  const BufferTable buffer = FindBufferTable();
  ListaDetalhe orders;
  ListaDetalhe cancellations;
  bool stored = false;
  // Each event that adds a row takes its id before the rows are written; a recommendation that
  // replaces the product's one keeps that one's id.
  for (ProductionEventRow& event : events) {
    if (event.ev_type == ProductionEventType::kRecommendation) {
      const std::optional<ProductionEventRow> previous = prodevents.FindByFields(
          &ProductionEventRow::ev_type, ProductionEventType::kRecommendation,
          &ProductionEventRow::product, event.product);
      if (previous) {
        // An id of 0 marks a recommendation whose quantity has not changed, and the loop below
        // passes over it.
        event.id = previous->quantity == event.quantity ? 0 : previous->id;
        continue;
      }
    }
    const std::optional<int> id = NewEventId();
    // Without an id, none of the events is stored or printed.
    if (!id) return;
    event.id = *id;
  }
  {
    EditSession edit(prodevents);
    for (ProductionEventRow& event : events) {
      if (event.id == 0) continue;  // The same recommendation again.
      // Lines are just collected here. A recommendation falls to the default case: it is stored
      // but not printed.
      if (view == kRealView) {
        switch (event.ev_type) {
          case ProductionEventType::kProductionOrder:
            buffer.AddLine(orders, event.product, event.quantity);
            break;
          case ProductionEventType::kWaste:
          case ProductionEventType::kRequestCancellation:
          case ProductionEventType::kOrderCancellation:
            buffer.AddLine(cancellations, event.product, event.quantity);
            break;
          default: break;
        }
      }
      event.theoretical = view == kTheoreticalView;
      static_cast<void>(prodevents.InsertOrUpdate(event));
    }
    stored = edit.Commit();
  }
  if (view == kRealView && stored) {
    SendToBuffer(buffer, orders, RequestKind::kRequest);
    SendToBuffer(buffer, cancellations, RequestKind::kCancellationWithWaste);
  }
}

bool InsertWasteEvent(int product, int quantity, int view) {
  LogMessage(LogClass::kDebug, 10, "InsertWasteEvent %d", view);
  // Taken before the edit session opens, as NewEventId may wait for the server.
  const std::optional<int> id = NewEventId();
  if (!id) return false;
  EditSession edit(prodevents);
  static_cast<void>(prodevents.Insert({.id = *id,
                                       .theoretical = view == kTheoreticalView,
                                       .ev_type = ProductionEventType::kWaste,
                                       .stamp = PlanningNow(),
                                       .product = product,
                                       .quantity = quantity}));
  return edit.Commit();
}

// Works on the difference between the old and the new quantity, and that difference is what gets
// printed: 8 changed to 11 prints an order for 3, and 8 changed to 6 a cancellation of 2. The
// caller's event is updated once the change is stored, so a failure on the way leaves its id and
// quantity as they were.
void UpdatePrintEvent(ProductionEventRow& event, int quantity) {
  LogMessage(LogClass::kDebug, 10, "UpdatePrintEvent");
  const BufferTable buffer = FindBufferTable();
  const int delta = quantity - event.quantity;
  if (delta == 0) return;
  // Throwing a batch away leaves its order row alone and records its whole quantity as waste.
  // PlannedStock then counts an order of 8 less a waste of 8, which is 0; lowering the row as well
  // would take the batch off twice.
  if (delta < 0 && quantity == 0 && !InsertWasteEvent(event.product, event.quantity, kRealView)) {
    return;
  }
  ListaDetalhe line;
  buffer.AddLine(line, event.product, std::abs(delta));
  if (quantity != 0) {
    const std::optional<int> id = event.id != 0 ? event.id : NewEventId();
    if (!id) return;
    EditSession edit(prodevents);
    ProductionEventRow stored = event;
    if (event.id != 0) {
      // The difference is applied to the row as it stands now, so a change stored elsewhere is
      // kept: if the row has gone from 8 to 10 meanwhile, changing 8 to 9 here stores 11.
      stored = prodevents.FindByKey(event.id).value_or(event);
    } else {
      stored.id = *id;
      stored.quantity = 0;
    }
    stored.quantity += delta;
    static_cast<void>(prodevents.InsertOrUpdate(stored));
    // The kitchen makes only what the planning knows of.
    if (!edit.Commit()) return;
    // With the id set, a later change of the same batch updates this row and does not add another.
    event.id = stored.id;
  }
  event.quantity = quantity;
  // The change counts even without a buffer table; there is just nothing to print, and the number
  // of copies is not asked.
  if (buffer.table == nullptr) return;
  DocumentPrintRecord record;
  // The moment when the batch should be ready: its order time plus the product's production time.
  record.production = static_cast<int>(event.stamp + GetProductionTime(event.product));
  if (delta < 0) {
    ListaDetalhe decrease = line;
    SendToBuffer(buffer, decrease,
                 quantity == 0 ? RequestKind::kCancellationWithWaste : RequestKind::kCancellation,
                 &record);
    return;
  }
  // Asked after the change is stored, so an answer of 0 prints nothing but leaves the new quantity
  // in place.
  const int copies = AskNumberOfCopies();
  for (int copy = 0; copy < copies; ++copy) {
    ListaDetalhe increase = line;
    SendToBuffer(buffer, increase, RequestKind::kRequest, &record);
  }
}

// The stamp is cut down to the full minute, and products that have a snapshot for that minute are
// passed over, so calling this again within the minute adds no second row. The rows are gathered
// first because their ids must be taken before the edit session opens.
void WriteDemandSnapshots(Seconds time) {
  const Seconds minute = time - time % 60;
  std::vector<ProductionEventRow> snapshots;
  for (const int product : PlannedProducts()) {
    const ProductPrediction* prediction = FindPrediction(product);
    if (prediction == nullptr || !HasCustomerDemand(product)) continue;
    if (prodevents.ExistsByFields(
            &ProductionEventRow::stamp, minute, &ProductionEventRow::ev_type,
            ProductionEventType::kDemandSnapshot, &ProductionEventRow::product, product,
            &ProductionEventRow::theoretical, false, &ProductionEventRow::engine, true)) {
      continue;
    }
    const std::optional<int> id = NewEventId();
    if (!id) return;
    // The minute of the day as an index: a time of 10:07:42 is cut to 10:07:00 and gives 607.
    const int of_day = static_cast<int>((minute / 60) % kMinutesPerDay);
    snapshots.push_back({.id = *id,
                         .ev_type = ProductionEventType::kDemandSnapshot,
                         .stamp = minute,
                         .product = product,
                         .quantity = RoundToInt(prediction->day_prediction[of_day] * 60 * 100),
                         .engine = true});
  }
  EditSession edit(prodevents);
  for (const ProductionEventRow& snapshot : snapshots) {
    static_cast<void>(prodevents.Insert(snapshot));
  }
  static_cast<void>(edit.Commit());
}

// Adds up in 64 bits, as an order's quantity times a chain's quantity may not fit an int, and
// limits the result to the range of int at the end.
std::map<int, int> PlannedStock(bool own_orders) {
  std::map<int, std::int64_t> sums;
  for (const ProductionEventRow& event : prodevents) {
    if (!IsRealEventNow(event)) continue;
    switch (event.ev_type) {
      case ProductionEventType::kProductionOrder:
        if (own_orders) sums[event.product] += event.quantity;
        // What an order uses up of other products is taken off even when own_orders is false: an
        // order of 4 whose chain requires 2 of a product lowers that product by 8.
        for (const ProductChainRow& chain : prodchain.RowsWithKey(event.product)) {
          sums[chain.require] -= std::int64_t{event.quantity} * chain.quantity;
        }
        break;
      case ProductionEventType::kRequest:
      case ProductionEventType::kWaste:
      case ProductionEventType::kOrderCancellation: sums[event.product] -= event.quantity; break;
      case ProductionEventType::kRequestCancellation: sums[event.product] += event.quantity; break;
      default: break;
    }
  }
  std::map<int, int> stock;
  for (const auto& [product, sum] : sums) {
    if (sum != 0) {
      stock[product] = static_cast<int>(std::clamp<std::int64_t>(
          sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
  }
  return stock;
}

// Replays the theoretical events of each planned product as a backlog over time: requests raise it
// and finished orders lower it. The curve goes to a file per product, and the totals to one line
// on standard output.
void WriteSimulationResults() {
  Planning& planning = State();
  const int spread = DeviationSpread();
  const double factor = DeviationFactor();
  const std::string date = DateToIsoText(planning.date);
  for (const int product : PlannedProducts()) {
    std::vector<ProductionEventRow> events;
    const int production_time = GetProductionTime(product);
    for (const ProductionEventRow& event : prodevents) {
      if (!event.theoretical || static_cast<int>(event.ev_type) < 1 ||
          static_cast<int>(event.ev_type) > 5) {
        continue;
      }
      if (event.product == product) {
        ProductionEventRow copy = event;
        // An order helps the backlog when it is ready, not when it is placed, so it moves to the
        // end of its production time. The parts it requires are requested below at the unmoved
        // time, when the making begins.
        if (copy.ev_type == ProductionEventType::kProductionOrder) copy.stamp += production_time;
        events.push_back(copy);
      } else if (event.ev_type == ProductionEventType::kProductionOrder) {
        if (const auto chain = prodchain.FindByKey(event.product, product)) {
          ProductionEventRow request = event;
          request.ev_type = ProductionEventType::kRequest;
          request.product = product;
          request.quantity = static_cast<int>(std::min<std::int64_t>(
              std::int64_t{event.quantity} * chain->quantity, std::numeric_limits<int>::max()));
          events.push_back(request);
        }
      }
    }
    // Comes after the orders were moved, since that changes their place. Events with equal stamps
    // keep their order in the table.
    std::ranges::stable_sort(events, {}, &ProductionEventRow::stamp);
    // An order that would be ready after the end of the replay no longer counts.
    std::erase_if(events,
                  [&](const ProductionEventRow& event) { return event.stamp > planning.end; });

    std::string text;
    long long backlog = 0;
    double waiting = 0;
    double previous_hour = 0;
    long long waste = 0;
    long long requests = 0;
    for (const ProductionEventRow& event : events) {
      double hour = static_cast<double>(event.stamp % kSecondsPerDay) / 3600;
      // Hours after midnight continue the day, so 01:30 becomes 25.5 and the curve does not jump
      // back.
      if (hour < 6) hour += 24;
      // Adds units times hours for the stretch since the last event: a backlog of 3 from 12.0 to
      // 12.5 adds 1.5. A backlog below 0 is stock on hand, and nobody waits then.
      if (backlog > 0) waiting += (hour - previous_hour) * static_cast<double>(backlog);
      const long long before = backlog;
      backlog +=
          event.ev_type == ProductionEventType::kProductionOrder ? -event.quantity : event.quantity;
      const int requested = event.ev_type == ProductionEventType::kRequest ? event.quantity : 0;
      const int wasted = event.ev_type == ProductionEventType::kWaste ? event.quantity : 0;
      requests += requested;
      waste += wasted;
      // Two points at the same hour, before and after the event, draw the change as an upright
      // step.
      text += Format("%.2f, %d, %d, %d\n", hour, before, requested, wasted);
      text += Format("%.2f, %d, %d, %d\n", hour, backlog, requested, wasted);
      previous_hour = hour;
    }
    // A backlog that is left waits on until the end of the replay at hour 26.
    if (backlog > 0) waiting += (26 - previous_hour) * static_cast<double>(backlog);
    text += Format("%.2f, 0, 0, 0\n", previous_hour);
    const std::string name =
        Format("output_%d_%s_%d_%d.txt", product, date, spread, RoundToInt(factor * 1000));
    // When the file cannot be written, the product's summary line is left out too.
    if (!ReplaceFile(name, text)) continue;
    // Unit-hours become seconds of waiting per requested unit: 1.5 over 6 units gives 900. Without
    // requests it is 0, which avoids a division by 0.
    const double per_unit = requests > 0 ? waiting * 3600 / static_cast<double>(requests) : 0;
    std::cout << Format("%s, %d, %d, %d, %.3f, %d, %d, %.2f\n", date, planning.date, product,
                        spread, factor, waste, requests, per_unit);
  }
}
