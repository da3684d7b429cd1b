/*
 * Keeps the site's tables in one list sorted by number and answers what the rest of the program
 * asks of a table: its state, prices, who may use it, what closing it would charge and what its
 * button shows. Lookups search the list by number, so the number of a listed table must not change
 * while it is there. Open starts an opening with a fresh header and Clear ends it, while the day's
 * figures in the state run on through both. AccumulatePart counts the total of an open table, so
 * it has to run before Clear. Callbacks and watches carry changes to the screens.
 */
#include "service/tables/mesa.h"

#include <algorithm>

#include "core/clock.h"
#include "core/format.h"
#include "core/money.h"
#include "core/scheduler.h"
#include "core/set.h"
#include "network/document_counters.h"
#include "network/employees/clock_state.h"
#include "screen/input.h"
#include "service/happy_hour.h"
#include "service/tables/mesa_watch.h"
#include "shop/access_rights.h"
#include "shop/area_options.h"
#include "shop/param_table.h"
#include "shop/product_utilities.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/people.h"

namespace {

// The counter that numbers the openings of tables.
// The area option whose value 1 means that the area pays by no method.
constexpr int kAreaPaysByNoMethod = 53;
// Lies above kHighestTableNumber, so until a real base is set, base + employee code is out of
// range and FindMesa finds no self-consumption table.
constexpr int kNoSelfConsumptionArea = 999999;
// Reservations warn by the minute.
constexpr int kButtonRefreshPeriodMs = 20000;

// The list owns the tables through pointers, so a Mesa keeps its address when the vector grows or
// shifts.
std::vector<std::unique_ptr<Mesa>>& Tables() {
  static std::vector<std::unique_ptr<Mesa>> tables;
  return tables;
}

std::function<void(int)>& TableChangedCallback() {
  static std::function<void(int)> callback;
  return callback;
}

int& SelfConsumptionBaseValue() {
  static int base = kNoSelfConsumptionArea;
  return base;
}

// Gives the first table whose number is not below the one asked for. That may be the end or a
// higher number, so callers compare before using it.
auto PlaceOf(int number) {
  return std::lower_bound(Tables().begin(), Tables().end(), number, TableSortByNumber{});
}

double TaxRateOfCode(int code) {
  const auto row = gtrltprm.FindByKey(std::string(param::kTaxRate), Format("%d", code));
  return row ? row->param_value : 0;
}

// Without a product the code is 2, whose rate is then looked up like any other.
int TaxCodeOf(const ProductRow* product, const AreaRow& area) {
  if (!product) return 2;
  return area.direct_tax != 0 ? product->direct_tax : product->table_tax;
}

bool LevelMay(const EmployeeRow& employee, AccessOption option) {
  return IsOptionAllowedForLevel(employee.category, option);
}

}  // namespace

// Everything returns to its default, including self_consumption, the lock count and the held
// image, so such fields are set after this call.
void Mesa::Reset(int table_number, int area_code, bool detached_copy) {
  *this = Mesa{};
  state.number = table_number;
  state.area = area_code;
  detached = detached_copy;
}

void Mesa::Clear() {
  lines.FreeLines();
  cancellations.FreeLines();
  state.open = false;
  // Open carries the client over to the next opening, so it must be forgotten here. The rest of
  // the header stays, process number and total included.
  opening.client_code = kNoClient;
  state.fiscal_tax_number.clear();
  state.fiscal_name.clear();
  state.fiscal_address.clear();
  name.clear();
}

bool Mesa::Open(int employee_code, int people, int process_number) {
  // The number is obtained before anything changes, so a refusal leaves the table untouched.
  const std::optional<std::int64_t> process = process_number != 0
                                                  ? std::optional<std::int64_t>(process_number)
                                                  : GetCounterForCurrentSeries(kProcessCounter, 1);
  if (!process) return false;
  const DayAndTime now = GetNowSplit();
  // A client assigned before the opening would be lost with the old header, so it is kept aside
  // and put back.
  const int client = opening.client_code;
  opening = DocumentHeaderRow{};
  opening.client_code = client;
  opening.process = static_cast<int>(*process);
  opening.opening_hour = Format("%02d:%02d", now.time.hour, now.time.minute);
  opening.local = area();
  opening.table_id = number();
  opening.opening_emp = employee_code;
  // With 0 or fewer people the fresh header's default stands.
  if (people > 0) opening.persons = people;
  state.opening_mark = true;
  state.open = true;
  state.times_opened += 1;
  state.opened_at = Now();
  state.request_count = 0;
  state.subtotal_printed = false;
  lines.flags.Clear(ListFlag::kNoServiceCharge);
  return true;
}

TableStatus Mesa::State() const {
  if (state.open)
    return state.subtotal_printed ? TableStatus::kSubtotalPrinted : TableStatus::kOpen;
  return state.times_opened == 0 ? TableStatus::kUnused : TableStatus::kUsedToday;
}

int Mesa::StateColour() const {
  switch (State()) {
    case TableStatus::kUnused: return 0;
    case TableStatus::kUsedToday: return 30;
    case TableStatus::kOpen: return 5;
    case TableStatus::kSubtotalPrinted: return 180;
  }
  return 0;
}

AreaRow Mesa::Area() const { return gtrltloc.RowOrEmpty(area()); }

int Mesa::PriceLevel() const {
  const auto row = gtrltloc.FindByKey(area());
  // Price type 3 gives level 2; types 0 and 9 are held to levels 0 and 4.
  return row ? std::clamp(row->price_type - 1, 0, 4) : 0;
}

// Two employees count here: the one who orders needs the right, while the table's owner sets the
// price. An owner's consumption_price of 3 gives level 2; outside 1 to 5 there is no special level
// and ProductPrice goes on to its other rules.
std::optional<int> SelfConsumptionPriceLevel(const Mesa& table, int employee_code) {
  if (!table.self_consumption) return std::nullopt;
  const auto employee = gtrlmemp.FindByKey(employee_code);
  if (!employee || !LevelMay(*employee, AccessOption::kSelfConsumption)) return std::nullopt;
  const auto owner = gtrlmemp.FindByKey(SelfConsumptionOwner(table));
  if (!owner || owner->consumption_price < 1 || owner->consumption_price > 5) return std::nullopt;
  return owner->consumption_price - 1;
}

// The first rule that applies wins: self-consumption, then happy hour, then the area's price
// level. Tax is added under the last one alone.
double Mesa::ProductPrice(int employee_code, int product_code) const {
  const auto product = gtrlmart.FindByKey(product_code);
  if (!product) return 0;
  if (const auto level = SelfConsumptionPriceLevel(*this, employee_code)) {
    return GetProductPrice(product_code, *level);
  }
  if (IsAreaInAnyHappyHour(area())) {
    const int happy_hour = AreaHappyHourNumber(area());
    // Happy hour 3 lists its products under the key -3. A product not listed there keeps the
    // area's price.
    if (gtrltaut.ExistsByKey(-happy_hour, product_code)) {
      return GetProductPrice(product_code, HappyHourPriceIndex(area(), happy_hour));
    }
  }
  const AreaRow row = Area();
  const double price = GetProductPrice(product_code, PriceLevel());
  if (row.mloc_autf.Has(AreaOption::kVatNotIncluded)) {
    // A price of 10 at a rate of 23 becomes 10 * 123 * 0.01 = 12.30.
    return RoundMoneyAmount(price * (100 + TaxRateOfCode(TaxCodeOf(&*product, row))) * 0.01);
  }
  return price;
}

double Mesa::ProductTaxRate(int product_code) const {
  const auto product = gtrlmart.FindByKey(product_code);
  return TaxRateOfCode(TaxCodeOf(product ? &*product : nullptr, Area()));
}

int Mesa::AreaPrintMode() const {
  if (GetAreaOptionValue(area(), kAreaPaysByNoMethod, 0) != 0) return -1;
  if (opening.client_code != kNoClient && GetConfigInt("MPDFCC") != 0) return 0;
  const auto row = gtrltloc.FindByKey(area());
  if (!row) return 1;
  // Raising a negative payment type to 0 keeps -1 for the area option tested above.
  return std::clamp(row->payment_type, 0, 99);
}

bool Mesa::EmployeeMayAccess(int employee_code) const {
  if (employee_code == -1) return true;
  const auto employee = gtrlmemp.FindByKey(employee_code);
  if (!employee) return false;
  if (self_consumption) {
    // Whoever holds this right is judged by whether the owner is clocked in, even at his own
    // table.
    if (LevelMay(*employee, AccessOption::kOthersSelfRequests)) {
      return IsEmployeeClockedIn(SelfConsumptionOwner(*this));
    }
    return SelfConsumptionOwner(*this) == employee_code &&
           LevelMay(*employee, AccessOption::kSelfConsumption);
  }
  if (state.open) {
    // The opener gets in before the exclusions and his table group are looked at, so neither can
    // shut him out of a table he has open.
    if (opening.opening_emp == employee_code) return true;
    // Another employee's table is reached with the right to it, and only among one's own tables.
    if (!LevelMay(*employee, AccessOption::kOtherEmployeesTables)) return false;
  }
  if (gtrlexcl.ExistsByKey(area(), ExclusionKind::kArea, employee_code,
                           ExcludedEntity::kEmployee)) {
    return false;
  }
  return Set(employee->table_group).Contains(number());
}

double ListaDetalhe::ValueWithoutTaxWithService() {
  // The charge enters the list as lines, so they must come off again before returning, or the list
  // would keep them.
  AddServiceCharge(true);
  const double value = ValueWithoutTaxTotal();
  RemoveServiceCharge();
  return value;
}

void Mesa::AccumulatePart() {
  // A detached part is a copy, so its figures go to the listed table of its number; without one,
  // nothing is counted.
  Mesa* target = detached ? FindMesa(number()) : this;
  if (!target) return;
  const double part_total = state.open ? total() : 0;
  target->state.day_total += part_total;
  target->state.day_people += opening.persons;
  target->state.day_seconds += static_cast<int>(Now() - state.opened_at);
}

ClosingValue Mesa::ClosingValueCheck(double* amount) const {
  const double minimum = MinimumChargeValue();
  const double value = state.open ? total() : 0;
  *amount = value >= minimum ? value : minimum;
  // An inactive series or a blacklisted table returns with the amount still filled in.
  for (const CardSeriesRow& series : cardseries) {
    if (number() >= series.start && number() <= series.end && !series.active) {
      return ClosingValue::kInactiveSeries;
    }
  }
  if (gtrlexcl.ExistsByKey(0, ExclusionKind::kBlacklistedTable, number(), ExcludedEntity::kTable)) {
    return ClosingValue::kBlacklisted;
  }
  const TableStatus now = State();
  // With a minimum of 5, a table never opened today is charged 5, while one already used and
  // closed owes nothing.
  if (now == TableStatus::kUsedToday ||
      (now == TableStatus::kUnused && !IsNonZeroAmount(minimum))) {
    *amount = 0;
    return ClosingValue::kNothingToPay;
  }
  return ClosingValue::kToPay;
}

void Mesa::ClearLineIntLists() {
  lines.ClearSubdocNumbers();
  cancellations.ClearSubdocNumbers();
}

double Mesa::ShownTotal() const {
  // A closed table keeps its last total with the day's figures, but consumes nothing.
  if (!state.open) return 0;
  if (self_consumption) {
    if (const auto owner = gtrlmemp.FindByKey(SelfConsumptionOwner(*this))) {
      // A total of 40 at 50 percent shows as 20. If the owner has no employee row, the full total
      // is shown.
      return total() * owner->perc_consumption_price * 0.01;
    }
  }
  return total();
}

TableFace Mesa::Face(int employee_code) const {
  TableFace face{.status = State(), .enabled = EmployeeMayAccess(employee_code)};
  const std::string shown_name = DisplayName();
  if (state.open) {
    face.caption = Format("%s\\%s", shown_name, FormatShownMoney(ShownTotal()));
  } else if (const auto reservation = ReservationWarning(number())) {
    face.reserved = true;
    face.caption = Format("%s\\%s", shown_name, reservation->Rsv_cliente);
  } else {
    // The separator stays even with nothing after it, so the caption has the same two parts in
    // each case.
    face.caption = Format("%s\\", shown_name);
  }
  return face;
}

void Mesa::NotifyWatches() const { NotifyMesaWatches(*this); }

Mesa* FindMesa(int number) {
  if (number <= 0 || number > kHighestTableNumber) return nullptr;
  const auto place = PlaceOf(number);
  return place != Tables().end() && (*place)->number() == number ? place->get() : nullptr;
}

Mesa* FindOpenMesaByProcess(int process_number) {
  for (const auto& table : Tables()) {
    // A closed table still carries the process number of its last opening, hence the test for
    // being open.
    if (table->is_open() && table->opening.process == process_number) return table.get();
  }
  return nullptr;
}

// Replacing a table destroys the old record, so pointers to it must not be used afterwards.
Mesa& AddMesa(std::unique_ptr<Mesa> table) {
  const auto place = PlaceOf(table->number());
  if (place != Tables().end() && (*place)->number() == table->number()) {
    *place = std::move(table);
    return **place;
  }
  return **Tables().insert(place, std::move(table));
}

void ClearTableList() { Tables().clear(); }

void ForEachMesa(const std::function<void(Mesa&)>& visit) {
  // Going by index, with the size read anew each time, lets `visit` add tables. One inserted at or
  // before the current place causes the current table to be visited again.
  for (std::size_t i = 0; i < Tables().size(); ++i) visit(*Tables()[i]);
}

int TableListCount() { return static_cast<int>(Tables().size()); }
void ReserveTableList(std::size_t capacity) { Tables().reserve(capacity); }
void ShrinkTableList() { Tables().shrink_to_fit(); }

void SetTableChangedCallback(std::function<void(int)> callback) {
  TableChangedCallback() = std::move(callback);
}

void NotifyTableChanged(int table_number) {
  if (TableChangedCallback()) TableChangedCallback()(table_number);
}

void RefreshAllTableButtons() {
  ForEachMesa([](const Mesa& table) { table.NotifyWatches(); });
  PostRefreshEvent();
}

void StartTableButtonRefresh() {
  // Never destroyed: the scheduler may end after the tables.
  static auto& refresh = *new SchedulerTask;
  // A later call finds the task already set and leaves it running.
  if (refresh) return;
  refresh = SchedulerTask(
      "Table buttons refresh",
      [] {
        RefreshAllTableButtons();
        return false;
      },
      {}, kButtonRefreshPeriodMs);
}

int SelfConsumptionBase() { return SelfConsumptionBaseValue(); }
// Owners are worked out as table number less base, so a new base changes the owner of every
// self-consumption table already listed.
void SetSelfConsumptionBase(int base) { SelfConsumptionBaseValue() = base; }

Mesa* FindSelfConsumptionTable(int employee_code) {
  Mesa* table = FindMesa(SelfConsumptionBase() + employee_code);
  return table != nullptr && table->self_consumption ? table : nullptr;
}

// If the main lines take 1 to 3, the first pair starts at 4, and its second line points back to 4
// through relation_seq_number.
void Mesa::NumberSecondListLines() {
  int next = lines.Number(1, opening.process);
  for (int index = 0; index < cancellations.size(); ++index) {
    LinhaDetalhe& line = cancellations.lines[index];
    next = line.Number(next, opening.process);
    // The second of each pair is the cancellation of the first.
    if (index % 2 == 1) {
      // The loop runs in order, so the line before already has its number.
      line.relation_seq_number = cancellations.lines[index - 1].seq_number;
    }
  }
}

// The copied state brings the number and area along, so a listed destination must already have the
// same number. The destination keeps its own detached, self_consumption and keep_lines_apart
// flags, and its lock fields and held image.
void Mesa::CopyTo(Mesa& destination) const {
  destination.Clear();
  destination.opening = opening;
  destination.state = state;
  destination.name = name;
  destination.lines = lines;
  destination.cancellations = cancellations;
}
