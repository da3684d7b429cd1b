/*
 * Turns this terminal's section of the script into requests that look like a hand-held's.
 * StartLoadSimulation reads the entries, refuses those that cannot run, gives the rest a first due
 * tick and registers the task. SimulationTask then looks for due entries every 100 ms and passes
 * each to RunSimulatedCommand, which draws a table and products and calls the request handlers
 * directly. Entries, busy flag and random number live in one state object, so an added or removed
 * draw changes those that follow.
 */
#include "interfaces/handhelds/load_simulation.h"

#include <optional>

#include "cash/handhelds/employee_command.h"
#include "core/clock.h"
#include "core/error_queue.h"
#include "core/file.h"
#include "core/format.h"
#include "core/log.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "core/translation.h"
#include "screen/message_dialog.h"
#include "service/handhelds/handheld_command.h"
#include "service/handhelds/last_radio_request.h"
#include "service/handhelds/radio_request.h"
#include "service/handhelds/radio_send_queue.h"
#include "service/tables/mesa.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

constexpr int kTaskPeriodMs = 100;
constexpr int kSimulatedHandheld = 1;
constexpr int kSimulatedEmployee = 1;
constexpr int kClockInAux = 1;
constexpr int kProductTries = 8;
constexpr int kMostTableDraws = 100'000;
constexpr std::string_view kParametersError = "Simulation Parameters";

struct LoadSimulation {
  std::int64_t start = 0;
  int delay = 0;     // Seconds.
  // The start delay is part of it: with a delay of 10 and a duration of 60, the entries have about
  // 50 seconds to run.
  int duration = 0;  // Seconds from the start.
  bool busy = false;
  int random = 1234;
  std::vector<SimPar> entries;
  SchedulerTask task;
};

LoadSimulation& simulation() {
  static LoadSimulation state;
  return state;
}

// The simulation's own sequence, the same on every start.
int Draw() {
  LoadSimulation& state = simulation();
  // The modulus keeps the state in 0 to 32748, so the product stays below 2^31 and the mask below
  // changes nothing. From 1234 the first draw is 40375249 % 32749 = 28481.
  state.random = (state.random * 32719 + 3) % 32749;
  return state.random & 0xffff;
}

std::vector<int> TableNumbers() {
  std::vector<int> numbers;
  ForEachMesa([&](Mesa& table) { numbers.push_back(table.number()); });
  return numbers;
}

bool AnyTableIn(const Set& tables) {
  for (const int number : TableNumbers()) {
    if (tables.Contains(number)) return true;
  }
  return false;
}

void ShowParametersError() { ShowErrorDialog(ErrorType::kInvalidInput, kParametersError); }

// The mean interval of the entry in ticks; 0 for one that cannot run.
std::int64_t MeanInterval(const SimPar& entry) {
  if (entry.count <= 0 || entry.period <= 0) return 0;
  // Integer division also gives 0 for a count above the ticks in the period. CanRun refuses such
  // an entry, since the interval is used as a divisor later.
  return std::int64_t{entry.period} * kTicksPerSecond / entry.count;
}

// Reads the four lines after the letter. Nothing is returned when the file ends inside the entry,
// and that ends the reading of the section. A count or period that is no number becomes 0, which
// CanRun refuses.
std::optional<SimPar> ReadEntry(File& file, const std::string& letter_line) {
  SimPar entry{.letter = static_cast<unsigned char>(letter_line.front())};
  const std::string tables = file.NextConfigLine();
  const std::string products = file.NextConfigLine();
  if (tables == kEndOfFileLine || products == kEndOfFileLine) return std::nullopt;
  // A set with a syntax error keeps what was read before it, and is shown on its own.
  if (!entry.tables.Parse(tables)) ShowParametersError();
  if (!entry.products.Parse(products)) ShowParametersError();
  if (file.NextConfigLine() == kEndOfFileLine) return std::nullopt;
  entry.count = file.ParseNumber().value_or(0);
  if (file.NextConfigLine() == kEndOfFileLine) return std::nullopt;
  entry.period = file.ParseNumber().value_or(0);
  return entry;
}

// An entry that would never find its table, or divide by nothing, is left out.
bool CanRun(const SimPar& entry) {
  return MeanInterval(entry) > 0 && AnyTableIn(entry.tables) &&
         (entry.letter != 'P' || !entry.products.empty());
}

bool IsOrderable(const std::optional<ProductRow>& product, bool add_ons_too) {
  if (!product || product->deleted) return false;
  const ProductType type = product->product_type;
  return type == ProductType::kNormal || type == ProductType::kSeries ||
         (add_ons_too && type == ProductType::kAddOn);
}

// A product of the set, drawn at random; nothing when no draw found one that may be ordered.
std::optional<ProductRow> DrawProduct(const Set& products) {
  const std::int64_t members = products.Count();
  for (int attempt = 0; attempt < kProductTries && members > 0; ++attempt) {
    const std::optional<int> code = products.Nth(Draw() % members);
    const std::optional<ProductRow> product =
        code ? gtrlmart.FindByKey(*code) : std::optional<ProductRow>();
    if (IsOrderable(product, true)) return product;
  }
  // A set can name many codes that no product has, so the draws above may all miss. Rows of the
  // catalogue are then drawn and checked against the set, this time without add-ons.
  const int rows = gtrlmart.size();
  for (int attempt = 0; attempt < kProductTries && rows > 0; ++attempt) {
    const ProductRow product = gtrlmart.GetRowCopyAt(Draw() % rows);
    if (products.Contains(product.code) && IsOrderable(product, false)) return product;
  }
  return std::nullopt;
}

}  // namespace

void StartLoadSimulation() {
  File file(kSimulationFile, FileMode::kRead);
  if (!file.is_open() || file.size() == 0) return;
  SetLoadSimulationActive(true);
  LoadSimulation& state = simulation();
  state = {};
  file.NextConfigLine();
  state.delay = file.ParseNumber().value_or(0);
  file.NextConfigLine();
  state.duration = file.ParseNumber().value_or(0);
  state.start = TickClock();

  const std::string section = Format("[%d]", POSTO);
  std::string line = file.NextConfigLine();
  while (line != kEndOfFileLine && line != section) line = file.NextConfigLine();
  if (line == section) {
    for (line = file.NextConfigLine(); !line.starts_with('['); line = file.NextConfigLine()) {
      std::optional<SimPar> entry = ReadEntry(file, line);
      if (!entry) break;
      if (!CanRun(*entry)) {
        ShowParametersError();
        continue;
      }
      // Spreads the first runs over one mean interval after the delay. CanRun has already made
      // sure that the divisor is above 0.
      entry->due =
          state.start + std::int64_t{state.delay} * kTicksPerSecond + Draw() % MeanInterval(*entry);
      state.entries.push_back(std::move(*entry));
    }
  }
  LogMessage(LogClass::kRadio, 1, "Load simulation of %d entries for %d s",
             static_cast<int>(state.entries.size()), state.duration);
  state.task = SchedulerTask("Simulation Process", SimulationTask, {}, kTaskPeriodMs);
}

bool SimulationTask() {
  LoadSimulation& state = simulation();
  // A waiting command may let the scheduler call this task again; the flag turns that call away,
  // so commands do not nest. Both ways out below must clear it.
  if (state.busy) return false;
  state.busy = true;
  const std::int64_t now = TickClock();
  if (state.start + std::int64_t{state.duration} * kTicksPerSecond < now) {
    state.entries.clear();
    state.busy = false;
    QueueWarningDialog(TranslateText("Simulation over."));
    state.task.Remove();
    return false;
  }
  // A command waits, and its wait may run other tasks: each entry is found again by its place.
  for (std::size_t index = 0; index < state.entries.size(); ++index) {
    SimPar& entry = state.entries[index];
    if (entry.due != 0 && entry.due > now) continue;
    const std::int64_t interval = MeanInterval(entry);
    // Counting from the due tick and not from now keeps a late pass from lowering the rate. Two
    // draws of 0 to the interval are added: for 100 ticks the gap is 0 to 200, on average 100.
    const std::int64_t from = entry.due == 0 ? now : entry.due;
    entry.due = from + Draw() % (interval + 1) + Draw() % (interval + 1);
    // The copy and the new due tick come before the command, because a wait inside it could change
    // the vector and leave the reference dangling.
    const SimPar command = entry;
    RunSimulatedCommand(command);
  }
  state.busy = false;
  return false;
}

void RunSimulatedCommand(const SimPar& entry) {
  const std::vector<int> tables = TableNumbers();
  // Checked again at each run, as the set's tables may have gone since the entry was accepted.
  if (tables.empty() || !AnyTableIn(entry.tables)) return;
  // The draws reach only the first 32,749 places of the list: a set whose tables all lie beyond
  // would never be drawn.
  int table = tables[Draw() % tables.size()];
  for (int draw = 1; !entry.tables.Contains(table); ++draw) {
    // The sequence has at most 32,749 states, so it has repeated long before 100,000 draws and
    // more of them would reach no new place.
    if (draw == kMostTableDraws) {
      LogMessage(LogClass::kRadio, 1, "Load simulation: no table drawn for a '%c' entry",
                 static_cast<char>(entry.letter));
      return;
    }
    table = tables[Draw() % tables.size()];
  }

  RadioRequest request{.letter = entry.letter,
                       .handheld = kSimulatedHandheld,
                       .employee = kSimulatedEmployee,
                       .order_number = 1,
                       .table = table,
                       .aux = kClockInAux};
  std::vector<RadioPair> pairs;
  if (entry.letter == 'P') {
    // Makes 2 to 11 draws. One that finds no product adds no pair, so the order can be shorter or
    // even empty.
    const int products = Draw() % 10 + 2;
    for (int index = 0; index < products; ++index) {
      if (const std::optional<ProductRow> product = DrawProduct(entry.products)) {
        pairs.push_back({product->order_code, Draw() % 3 + 1});
      }
    }
  }
  request.pair_count = static_cast<int>(pairs.size());

  const ServedRadioRequest served(kSimulatedHandheld, request, pairs);
  if (entry.letter == 'O') {
    EmployeeCommand(request, pairs);
  } else {
    ShowRemoteCommand(request, pairs);
    HandleHandheldCommand(request, pairs);
  }
}

const std::vector<SimPar>& SimulationEntries() { return simulation().entries; }
