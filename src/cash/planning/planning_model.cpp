/*
 * Turns the planning tables and the production events into the text of a linear program, and the
 * optimiser's answer back into orders and waste events. BuildPlanningModel lays out the time
 * slots, totals the events by slot, takes cancellations back, and then writes the objective, the
 * past, and two futures with high and low demand. Past slots carry recorded figures as constants;
 * the futures share orders, production and the current slot's waste, and differ in the rest.
 * ParseOptimiserReplyLine then reads the answer line by line against the slots of the last build,
 * so an answer must be read before another model is built.
 */
#include "cash/planning/planning_model.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

#include "cash/planning/consumption_prediction.h"
#include "cash/planning/planning_settings.h"
#include "cash/planning/planning_task.h"
#include "core/error_queue.h"
#include "core/format.h"
#include "core/money.h"
#include "core/translation.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

// Replaced whole by each build. ModelSlots hands out a reference to it, so what a caller holds
// changes with the next build.
TimeSlots model_slots;

// Slots grow by 15 % of their distance from now, and are never shorter than 45 s.
Seconds SlotStep(Seconds distance) {
  // The floor of 45 s rules up to a distance of 300 s, where 15 % is just 45; at 600 s the step is
  // 690 - 600 = 90. At distance 0 the growth is 0, and without the floor the loops of
  // BuildTimeSlots would never advance.
  const Seconds grown = static_cast<Seconds>(RoundToWhole(1.15 * static_cast<double>(distance)));
  return std::max<Seconds>(grown - distance, 45);
}

// Climbs from a part to the products that require it, until one is for sale. `path` holds the
// products between the start and here, so a circular chain ends the branch instead of recursing
// for ever.
bool HasCustomerDemandOnPath(int product, std::set<int>& path) {
  if (gtrlmart.RowOrEmpty(product).forsale) return true;
  if (!path.insert(product).second) return false;
  bool found = false;
  for (const ProductChainRow& chain : prodchain.Rows()) {
    if (chain.require != product || path.contains(chain.product)) continue;
    const std::optional<PlannedProductRow> composed = prodproduct.FindByKey(chain.product);
    // A composed product with resource usage of its own ends this branch: its sales do not count
    // as customer demand for the part.
    if (!composed || composed->deleted || prodresusage.ExistsByKey(chain.product)) continue;
    if (HasCustomerDemandOnPath(chain.product, path)) {
      found = true;
      break;
    }
  }
  // Taken off again on the way back, so that the set stays the current path and not all products
  // visited.
  path.erase(product);
  return found;
}

// Adds the parts' costs times their quantities, level by level: a product of cost 10 that takes 2
// of a part of cost 3 gives 16. A part reached by two branches counts in both; only a link back to
// a product on the path is skipped.
double FullWasteCostOnPath(int product, std::set<int>& path) {
  double cost = prodproduct.RowOrEmpty(product).waste_cost;
  path.insert(product);
  for (const ProductChainRow& chain : prodchain.RowsWithKey(product)) {
    if (path.contains(chain.require)) continue;
    cost += chain.quantity * FullWasteCostOnPath(chain.require, path);
  }
  path.erase(product);
  return cost;
}

// Totals of the view's events by product, slot and type.
using EventTotals = std::map<std::tuple<int, int, int>, long long>;

// SlotOf clamps, so an event older than the first slot counts in slot 0 and one beyond the last
// boundary in the last slot; no event of the view is lost.
EventTotals BuildEventTotals(const TimeSlots& slots, int view) {
  EventTotals totals;
  for (const ProductionEventRow& event : prodevents) {
    if (event.theoretical != (view == kTheoreticalView)) continue;
    totals[{event.product, slots.SlotOf(event.stamp), static_cast<int>(event.ev_type)}] +=
        event.quantity;
  }
  return totals;
}

long long Total(const EventTotals& totals, int product, int slot, ProductionEventType type) {
  const auto found = totals.find({product, slot, static_cast<int>(type)});
  return found == totals.end() ? 0 : found->second;
}

// A cancellation takes back what was requested (or ordered) in its slot and before it.
void MoveCancellationsBack(EventTotals& totals, int product, int current) {
  const auto move = [&](ProductionEventType cancellation, ProductionEventType taken) {
    // Works backwards from the cancellation's own slot. With requests of 3 in slot 1 and 2 in slot
    // 3, a cancellation of 4 in slot 3 leaves 1 in slot 1 and 0 in slot 3. What finds nothing to
    // take is dropped. The cancellation totals themselves stay, so a second call for the same
    // product would take them off again.
    for (int slot = 0; slot < current; ++slot) {
      long long left = Total(totals, product, slot, cancellation);
      for (int earlier = slot; earlier >= 0 && left > 0; --earlier) {
        const auto found = totals.find({product, earlier, static_cast<int>(taken)});
        if (found == totals.end() || found->second <= 0) continue;
        const long long used = std::min(left, found->second);
        found->second -= used;
        left -= used;
      }
    }
  };
  move(ProductionEventType::kRequestCancellation, ProductionEventType::kRequest);
  move(ProductionEventType::kOrderCancellation, ProductionEventType::kProductionOrder);
}

// Sums the prediction second by second, because a slot can start and end inside a minute and can
// run past midnight. A product without a prediction has demand 0.
double ScenarioDemand(int product, const TimeSlots& slots, int slot, bool high,
                      const EventTotals& totals) {
  const ProductPrediction* prediction = FindPrediction(product);
  double demand = 0;
  if (prediction != nullptr) {
    const Seconds end = slots.t[slot] + slots.Length(slot);
    for (Seconds second = slots.t[slot]; second < end; ++second) {
      const int minute = static_cast<int>((second % kSecondsPerDay) / kSecondsPerMinute);
      // The figures are per minute, hence the division by 60. Mean 6 and deviation 2 over a slot
      // of 45 s give 6 units in the high case and 3 in the low one. A deviation above the mean
      // counts as 0, not as negative demand.
      const double value = high ? prediction->mean[minute] + prediction->deviation[minute]
                                : prediction->mean[minute] - prediction->deviation[minute];
      demand += std::max(value, 0.0) / 60;
    }
  }
  if (demand < 0.000001) demand = 0;
  // What has really been requested in the current slot is a lower limit in both scenarios, even if
  // less was predicted.
  if (slot == slots.current) {
    const long long requested = Total(totals, product, slot, ProductionEventType::kRequest);
    demand = std::max(demand, static_cast<double>(requested));
  }
  return demand;
}

// What the model needs of one planned product. `demand` decides whether it gets the variables d, s
// and w at all; `stock_max` of 0 means no limit; `waste_cost` includes the parts.
struct ModelProduct {
  int code = 0;
  bool demand = false;
  int production_time = 0;
  int expire = 0;
  int stock_max = 0;
  double waste_cost = 0;
};

// Writes the whole objective as one line. Every cost is a negative term, since the program
// maximises.
void AppendObjective(std::vector<std::string>& lines, const std::vector<ModelProduct>& products,
                     const TimeSlots& slots, double stock_cost, double wait_cost) {
  const int c = slots.current;
  const int n = slots.count();
  std::string line = "max: ";
  for (const ModelProduct& product : products) {
    const int p = product.code;
    for (int i = 0; i < n; ++i) {
      const double length = static_cast<double>(slots.Length(i));
      if (i < c) {
        if (product.demand) line += Format(" - %0.5f p%d_w%d", length * wait_cost, p, i);
        line += Format(" - %0.5f p%d_t%d", length * stock_cost, p, i);
      } else {
        // Each future weighs one half, so the program minimises the average cost of the two.
        // Variables of a single future carry its letter, as in pa7_w3; those without a letter are
        // common to both.
        if (product.demand) {
          line += Format(" - %0.5f pa%d_w%d", length * wait_cost * 0.5, p, i);
          line += Format(" - %0.5f pb%d_w%d", length * wait_cost * 0.5, p, i);
        }
        line += Format(" - %0.5f pa%d_t%d", length * stock_cost * 0.5, p, i);
        line += Format(" - %0.5f pb%d_t%d", length * stock_cost * 0.5, p, i);
      }
    }
    // A tiny gain for ordering in the current slot, which tips the choice between plans of
    // otherwise equal cost.
    line += Format(" + 0.00001 p%d_o%d", p, c);
    Seconds remaining = slots.t[n] - slots.t[c];
    for (int i = c; i < n; ++i) {
      // Waste also pays the stock cost from its slot to the end of the horizon; otherwise throwing
      // goods away early would save money. With a waste cost of 2, a stock cost of 0.01 a second
      // and 100 s left, a unit costs 3.
      const double k = product.waste_cost + static_cast<double>(remaining) * stock_cost;
      if (i == c) {
        line += Format(" - %0.5f p%d_x%d", k, p, i);
      } else {
        line += Format(" - %0.5f pa%d_x%d", k * 0.5, p, i);
        line += Format(" - %0.5f pb%d_x%d", k * 0.5, p, i);
      }
      remaining -= slots.Length(i);
    }
    // The heavy price keeps b, the stock supposed in AppendPast, at 0 unless the recorded past
    // cannot be met without it.
    for (int j = 0; j < c; ++j) line += Format(" - 100 p%d_b%d", p, j);
  }
  line += ";";
  lines.push_back(std::move(line));
}

// Pins requests, orders and waste of the past slots to the recorded totals, then ties stock,
// outflow and waiting to them. The production p of these slots gets its equations in
// AppendScenario.
void AppendPast(std::vector<std::string>& lines, const std::vector<ModelProduct>& products,
                const TimeSlots& slots, const EventTotals& totals) {
  const int c = slots.current;
  const int n = slots.count();
  for (const ModelProduct& product : products) {
    const int p = product.code;
    for (int i = 0; i < c; ++i) {
      lines.push_back(
          Format("p%d_d%d = %d;", p, i, Total(totals, p, i, ProductionEventType::kRequest)));
      lines.push_back(Format("p%d_o%d = %d;", p, i,
                             Total(totals, p, i, ProductionEventType::kProductionOrder)));
      lines.push_back(
          Format("p%d_x%d = %d;", p, i, Total(totals, p, i, ProductionEventType::kWaste)));
    }
  }
  for (const ModelProduct& product : products) {
    const int p = product.code;
    for (int i = 0; i < c; ++i) {
      // Stock at the end of a slot is the earlier stock plus production, less consumption and
      // waste, plus the change in b. If 5 were wasted in slot 0 and only 3 made, b = 2 gives a
      // stock of 2 + 3 - 5 = 0; without b the program would be infeasible.
      std::string stock = Format(" + p%d_b%d", p, i);
      if (i > 0) stock += Format(" - p%d_b%d + p%d_t%d", p, i - 1, p, i - 1);
      stock += Format(" - p%d_t%d + p%d_p%d - p%d_c%d - p%d_x%d = 0;", p, i, p, i, p, i, p, i);
      lines.push_back(std::move(stock));

      // z is the running sum of all that has left stock, consumed or wasted. The shelf life rule
      // in AppendScenario compares two of its values.
      std::string outflow = Format("p%d_x%d + p%d_c%d - p%d_z%d", p, i, p, i, p, i);
      if (i > 0) outflow += Format(" + p%d_z%d", p, i - 1);
      lines.push_back(outflow + " = 0;");

      if (product.demand) {
        // Demand that is not served moves on in w: what waits now is what waited before, plus d,
        // less s.
        std::string waiting = Format(" + p%d_s%d - p%d_d%d", p, i, p, i);
        if (i < n - 1) waiting += Format(" + p%d_w%d", p, i);
        if (i > 0) waiting += Format(" - p%d_w%d", p, i - 1);
        lines.push_back(waiting + " = 0;");
      }
      // Consumption equals what is served. A product without customer demand has none, so its
      // stock can leave only as waste.
      lines.push_back(
          (product.demand ? Format("p%d_c%d - p%d_s%d", p, i, p, i) : Format("p%d_c%d", p, i)) +
          " = 0;");
    }
  }
}

// Writes the slots from the current one on for one future. Both letters are needed for a complete
// model, as the common production equations come only with 'a'.
void AppendScenario(std::vector<std::string>& lines, const std::vector<ModelProduct>& products,
                    const TimeSlots& slots, const EventTotals& totals, char letter) {
  const int c = slots.current;
  const int n = slots.count();
  const bool high = letter == 'a';
  for (const ModelProduct& product : products) {
    const int p = product.code;
    if (high) {
      std::vector<std::string> production(n);
      for (int j = 0; j < n; ++j) {
        // An order is ready in the first slot that starts once its production time is over: with
        // starts 0, 45 and 90, an order of slot 0 that takes 50 s arrives in slot 2. Orders ready
        // after the last slot appear in no equation, and a slot with no arrivals gets production
        // 0.
        const int done = slots.FirstSlotAtOrAfter(slots.t[j] + product.production_time);
        if (done < n) production[done] += Format(" + p%d_o%d", p, j);
      }
      for (int i = 0; i < n; ++i) {
        lines.push_back(production[i] + Format(" - p%d_p%d = 0;", p, i));
      }
    }
    const std::string s = Format("p%c%d", letter, p);
    for (int i = c; i < n; ++i) {
      std::string stock;
      // The current slot takes over the stock of the past, less the supposed stock b, which is
      // thereby paid back before the future starts.
      if (i == c) {
        if (c > 0) stock = Format("p%d_t%d - p%d_b%d", p, c - 1, p, c - 1);
      } else {
        stock = Format("%s_t%d", s, i - 1);
      }
      stock += Format(" + p%d_p%d", p, i);
      stock += i == c ? Format(" - p%d_x%d", p, i) : Format(" - %s_x%d", s, i);
      stock += Format(" - %s_t%d - %s_c%d = 0;", s, i, s, i);
      lines.push_back(std::move(stock));

      if (product.stock_max > 0) lines.push_back(Format("%s_t%d <= %d;", s, i, product.stock_max));

      std::string outflow;
      if (i == c) {
        outflow = Format("p%d_x%d + %s_c%d - %s_z%d", p, i, s, i, s, i);
        if (c > 0) outflow += Format(" + p%d_z%d", p, c - 1);
      } else {
        outflow = Format("%s_x%d + %s_c%d - %s_z%d", s, i, s, i, s, i);
        outflow += Format(" + %s_z%d", s, i - 1);
      }
      lines.push_back(outflow + " = 0;");

      // Shelf life: whatever was in stock at the end of slot d, one shelf life before slot i, must
      // have left by the end of slot i. That is t(d) <= z(i) - z(d), which presumes that the
      // oldest goods leave first.
      const int d = slots.SlotOf(slots.t[i] - product.expire);
      // Slots before the current one have only the common names, so d decides which name is
      // written.
      if (d < c) {
        lines.push_back(Format("p%d_t%d - %s_z%d + p%d_z%d <= 0;", p, d, s, i, p, d));
      } else if (i > 0) {
        lines.push_back(Format("%s_t%d - %s_z%d + %s_z%d <= 0;", s, d, s, i, s, d));
      }

      if (product.demand) {
        std::string waiting = Format(" + %s_s%d - %s_d%d", s, i, s, i);
        // The last slot has no w, which forces all waiting demand to be served within the horizon.
        if (i < n - 1) waiting += Format(" + %s_w%d", s, i);
        if (i > 0) {
          waiting += i > c ? Format(" - %s_w%d", s, i - 1) : Format(" - p%d_w%d", p, i - 1);
        }
        lines.push_back(waiting + " = 0;");
        lines.push_back(Format("%s_d%d = %0.3f;", s, i, ScenarioDemand(p, slots, i, high, totals)));
      }
      lines.push_back(
          (product.demand ? Format("%s_c%d - %s_s%d", s, i, s, i) : Format("%s_c%d", s, i)) +
          " = 0;");
    }
  }
}

// One line of the answer read as "p%d_%c%d %lf": product, kind, slot and value, with numbers that
// an int holds.
struct ReplyVariable {
  int product = 0;
  char letter = 0;
  int slot = 0;
  double value = 0;
};

// Accepts only the common variables. A name such as pa7_x3 fails at the first number, so the
// separate futures never reach the caller.
std::optional<ReplyVariable> ScanReplyVariable(std::string_view line) {
  const auto skip_blanks = [&] {
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) {
      line.remove_prefix(1);
    }
  };
  const auto number = [&](int& out) {
    skip_blanks();
    // from_chars takes no leading plus sign, so it is removed here. A number too large for an int
    // is an error and rejects the line.
    if (!line.empty() && line.front() == '+') line.remove_prefix(1);
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), out);
    if (error != std::errc()) return false;
    line.remove_prefix(static_cast<std::size_t>(end - line.data()));
    return true;
  };
  ReplyVariable variable;
  if (!line.starts_with('p')) return std::nullopt;
  line.remove_prefix(1);
  if (!number(variable.product) || !line.starts_with('_') || line.size() < 2) return std::nullopt;
  variable.letter = line[1];
  line.remove_prefix(2);
  if (!number(variable.slot)) return std::nullopt;
  skip_blanks();
  // strtod needs a terminated string, which a string_view does not promise.
  const std::string rest(line);
  char* end = nullptr;
  variable.value = std::strtod(rest.c_str(), &end);
  if (end == rest.c_str()) return std::nullopt;
  return variable;
}

int ReadDays() {
  int days = 0;
  const std::string text = GetConfigTextOr(kPredictionDaysKey, "0");
  // Text that does not start with a number counts as 0 days.
  if (std::sscanf(text.c_str(), "%d", &days) != 1) days = 0;
  return days;
}

}  // namespace

int TimeSlots::SlotOf(Seconds time) const {
  const int n = count();
  const auto first = t.begin();
  // The search leaves out the final boundary t[N], so a time beyond the end falls in the last
  // slot. With boundaries 0, 45 and 90, time 45 gives 1 and time 100 also gives 1.
  const auto found = std::upper_bound(first, first + n, time);
  return found == first ? 0 : static_cast<int>(found - first) - 1;
}

int TimeSlots::FirstSlotAtOrAfter(Seconds time) const {
  const int n = count();
  const auto first = t.begin();
  return static_cast<int>(std::lower_bound(first, first + n, time) - first);
}

TimeSlots BuildTimeSlots(Seconds now, int view) {
  Seconds earliest = now;
  if (!prodevents.empty()) {
    earliest = 0;
    bool any = false;
    for (const ProductionEventRow& event : prodevents) {
      if (event.theoretical != (view == kTheoreticalView)) continue;
      earliest = any ? std::min(earliest, event.stamp) : event.stamp;
      any = true;
    }
  }
  int longest = 0;
  for (const PlannedProductRow& row : prodproduct) {
    if (!row.deleted) longest = std::max(longest, row.expire);
  }
  const Seconds end = now + 2 * static_cast<Seconds>(longest) + 600;

  TimeSlots slots;
  Seconds d = now;
  // Walks back from now and reverses at the end, so that the steps grow with distance into the
  // past. With now at 1000 and the first event at 920 the boundaries are 910, 955 and 1000, and
  // `current` is 2.
  while (d > earliest) {
    slots.t.push_back(d);
    d -= SlotStep(now - d);
  }
  slots.t.push_back(d);
  std::ranges::reverse(slots.t);
  slots.current = static_cast<int>(slots.t.size()) - 1;
  Seconds e = now;
  // Runs at least once, so a slot always follows now and `current` is a valid slot.
  do {
    e += SlotStep(e - now);
    slots.t.push_back(e);
  } while (e <= end);
  return slots;
}

const TimeSlots& ModelSlots() { return model_slots; }

std::vector<int> PlannedProducts() {
  std::set<int> composed;
  for (const ProductChainRow& chain : prodchain) composed.insert(chain.product);
  std::set<int> with_resources;
  for (const ResourceUsageRow& usage : prodresusage) {
    // Usage of 0 does not count. SetProductionTime with 0 seconds therefore takes a product out of
    // planning.
    if (usage.quantity > 0) with_resources.insert(usage.product);
  }
  std::vector<int> planned;
  for (const PlannedProductRow& row : prodproduct) {
    if (!row.deleted && with_resources.contains(row.code) && !composed.contains(row.code)) {
      planned.push_back(row.code);
    }
  }
  // IsPlannedProduct searches this list by halving, which needs the order.
  std::ranges::sort(planned);
  return planned;
}

bool IsPlannedProduct(int product) {
  return std::ranges::binary_search(PlannedProducts(), product);
}

bool HasCustomerDemand(int product) {
  std::set<int> path;
  return HasCustomerDemandOnPath(product, path);
}

double FullWasteCost(int product) {
  std::set<int> path;
  return FullWasteCostOnPath(product, path);
}

int GetProductionTime(int product) {
  int seconds = 0;
  for (const ResourceUsageRow& usage : prodresusage.RowsWithKey(product)) {
    const std::optional<ProductionResourceRow> resource = prodresource.FindByKey(usage.resource);
    // Quantities on space resources are not times and are left out. Uses of 30 and 60 on two time
    // resources give 90.
    if (resource && !resource->space && !resource->deleted) seconds += usage.quantity;
  }
  return seconds;
}

void SetProductionTime(int product, int seconds) {
  std::optional<ProductionResourceRow> time;
  int highest = 0;
  for (const ProductionResourceRow& resource : prodresource) {
    // Counts deleted and space resources too, so that a new code cannot fall on an existing row.
    highest = std::max(highest, resource.code);
    if (!time && !resource.space && !resource.deleted) time = resource;
  }
  if (!time) time = ProductionResourceRow{.code = highest + 1, .name = "ProductionTime"};
  // An existing time resource is reset as well: its cost, interval and limit become 0 for every
  // product that uses it.
  time->hour_cost = 0;
  time->interval = 0;
  time->limit = 0;
  time->space = false;
  time->deleted = false;
  static_cast<void>(prodresource.InsertOrUpdate(*time));
  for (ResourceUsageRow usage : prodresusage.RowsWithKey(product)) {
    if (usage.resource == time->code) continue;
    // With the other uses at 0, GetProductionTime returns just the seconds set here.
    usage.quantity = 0;
    static_cast<void>(prodresusage.Update(usage));
  }
  static_cast<void>(prodresusage.InsertOrUpdate(
      {.product = product, .resource = time->code, .quantity = seconds}));
}

void BuildPlanningModel(std::vector<std::string>& lines, Seconds now, int view) {
  // ScenarioDemand reads these predictions, so they must exist until both scenarios are written
  // and are freed only after that.
  BuildPredictions(ReadDays(), GetConfigNumber(kDemandMultiplierKey, 0.0), view);
  if (view == kRealView) WriteDemandSnapshots(now);
  // The totals are kept by slot, so the slots come first.
  model_slots = BuildTimeSlots(now, view);
  EventTotals totals = BuildEventTotals(model_slots, view);
  // The settings are divided by 60 because the objective multiplies them by slot lengths in
  // seconds.
  const double stock_cost = GetConfigNumber(kStockCostKey, kDefaultStockCost) / 60;
  const double wait_cost = GetConfigNumber(kWaitCostKey, kDefaultWaitCost) / 60;

  std::vector<ModelProduct> products;
  for (const int code : PlannedProducts()) {
    const PlannedProductRow row = prodproduct.RowOrEmpty(code);
    products.push_back({.code = code,
                        .demand = HasCustomerDemand(code),
                        .production_time = GetProductionTime(code),
                        .expire = row.expire,
                        .stock_max = row.stock_max,
                        .waste_cost = FullWasteCost(code)});
    // Once for each product, and before AppendPast writes the totals as constants.
    MoveCancellationsBack(totals, code, model_slots.current);
  }
  AppendObjective(lines, products, model_slots, stock_cost, wait_cost);
  AppendPast(lines, products, model_slots, totals);
  AppendScenario(lines, products, model_slots, totals, 'a');
  AppendScenario(lines, products, model_slots, totals, 'b');
  FreePredictions();
}

std::optional<std::size_t> ParseOptimiserReplyLine(OptimisationRun& run, std::string_view reply,
                                                   std::size_t position) {
  // A last line without its end of line is not read, as its value could be cut short.
  const std::size_t end = reply.find('\n', position);
  if (position >= reply.size() || end == std::string_view::npos) return std::nullopt;
  const std::string line(reply.substr(position, end - position));
  const std::size_t next = end + 1;
  const std::size_t underscore = line.find('_');
  if (underscore == std::string::npos) {
    if (line.find("infeasible") != std::string::npos) {
      QueueErrorDialog(ErrorType::kInternal, TranslateText("infeasible problem"));
      return std::nullopt;
    }
    if (line.find("unbounded") != std::string::npos) {
      QueueErrorDialog(ErrorType::kInternal, TranslateText("unbounded problem"));
      return std::nullopt;
    }
    return next;
  }
  const char kind = underscore + 1 < line.size() ? line[underscore + 1] : 0;
  // Only orders and waste matter to the caller; other variables are passed over without being
  // parsed.
  if (kind != 'o' && kind != 'x') return next;
  const std::optional<ReplyVariable> variable = ScanReplyVariable(line);
  if (!variable) return next;
  const auto [product, letter, slot, value] = *variable;
  const TimeSlots& slots = ModelSlots();
  // Drops amounts below one unit: 0.9 gives 0.4 and rounds to 0, while 1.2 gives 0.7 and rounds to
  // 1. The slot check comes first because the number is used as an index below.
  if (slot < 0 || slot >= slots.count() || RoundToInt(value - 0.5) <= 0) return next;
  if (letter == 'o') {
    // Orders keep their fraction, so 1.2 becomes 1200. Past slots come back too, with the
    // constants that AppendPast wrote.
    run.orders.push_back({.id = static_cast<int>(run.orders.size()),
                          .theoretical = run.view == kTheoreticalView,
                          .ev_type = ProductionEventType::kProductionOrder,
                          .stamp = slots.t[slot],
                          .product = product,
                          .quantity = RoundToInt(value * 1000)});
  } else if (letter == 'x' && slot == slots.current) {
    const int quantity = RoundToInt(value);
    if (quantity > 0) {
      // Counts in both views, though only the theoretical one gets an event.
      ++run.event_counter;
      if (run.view == kTheoreticalView) {
        run.new_events.push_back({.id = run.event_counter,
                                  .theoretical = true,
                                  .ev_type = ProductionEventType::kWaste,
                                  .stamp = run.now,
                                  .product = product,
                                  .quantity = quantity,
                                  .engine = true});
      }
    }
  }
  return next;
}
