// A cash movement registered and stored durably with the till limit on, on a day of 20,000
// movements against an empty day (which grows to a few thousand while it is timed). Each day's
// movement is timed against the same yardstick, a durable one-row transaction on a small table,
// and the figure is the ratio of the two.

#include <map>
#include <stdexcept>

#include "core/settings.h"
#include "figure.h"
#include "shop/cashier_movements.h"
#include "shop/day_stamp.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/row_fields.h"
#include "tabledb/transaction.h"

namespace {

constexpr int kBusyDay = 20'000;
constexpr int kCashSale = 17;

struct MarkRow {
  // clang-format off
  TABLE_FIELDS(MarkRow,
    (int, code,  N(6).Key()),
    (int, value, N(9)))
  // clang-format on
};

class Day {
 public:
  Day() : marks_(TableInfo{.name = "files.data.marks"}) {
    ReplaceCashCounterSource([this](int counter, int step) { return counters_[counter] += step; });
    ProgramSettings.SetDouble("WARNTILLVALUE", 1e12);
    static_cast<void>(gtrlcaix.Insert({.codigo = 1, .dscr = "Main", .aberta = 1, .turno = 1}));
    static_cast<void>(marks_.Insert({1, 0}));
    if (!marks_.SaveWholeFile()) throw std::runtime_error("marks");
  }

  void Sell() {
    const CashierMovement sale{.doc_type = kCashSale,
                               .doc_number = ++sales_,
                               .debt_entity_type = CashierEntity::kCashier,
                               .debt_entity_number = 1,
                               .credit_entity_type = CashierEntity::kOther,
                               .credit_entity_number = 0,
                               .pay_method = sales_ % 3 + 1,
                               .cashier_value = 1.5};
    if (RegisterCashierMovement(sale, true, nullptr, 1, false) != MovementResult::kStored) {
      throw std::runtime_error("movement");
    }
  }
  void Mark() {
    Transaction transaction;
    static_cast<void>(marks_.InsertOrUpdate({1, ++marks}));
    if (!transaction.Commit()) throw std::runtime_error("mark");
  }

  int marks = 0;

 private:
  std::map<int, std::int64_t> counters_;
  int sales_ = 0;
  Table<MarkRow> marks_;
};

const Figure kMovementGrowth("cash-movement-growth", AtMost(1.5), [] {
  TemporarySite site;
  Day day;
  const double empty_day = TimeRatio([&] { day.Sell(); }, [&] { day.Mark(); });
  for (int sale = cashier.size(); sale < kBusyDay; ++sale) day.Sell();
  const double busy_day = TimeRatio([&] { day.Sell(); }, [&] { day.Mark(); });
  ReplaceCashCounterSource(nullptr);
  return busy_day / empty_day;
});

}  // namespace
