// The sales whose loyalty steps were queued offline, as the server replays them: the day's
// document of the process, else the table still open under it.

#include <memory>

#include "cash/daily_records.h"
#include "service/closing/table_loyalty.h"
#include "service/tables/mesa.h"

namespace {

// A copy of the table or the loaded document: the replay only describes it.
class ReplayedSale : public TableLoyalty {
 public:
  explicit ReplayedSale(std::unique_ptr<Mesa> table)
      : TableLoyalty(*table), table_(std::move(table)) {}

 private:
  std::unique_ptr<Mesa> table_;
};

std::optional<LoyaltyReplaySale> FindReplayedSale(int process, DayNumber day) {
  auto table = std::make_unique<Mesa>();
  table->Reset(0, 0, true);
  FechoMesa record;
  const std::unique_ptr<DailyRecords> records = OpenDailyRecords(day);
  std::vector<PaymentLine> payments;
  if (records && records->LoadDocument(*table, process, &payments)) {
    record.closing_emp = table->opening.closing_emp;
    record.doc_type = table->opening.doc_type;
    record.SetPayments(payments);
  } else if (const Mesa* open = FindOpenMesaByProcess(process)) {
    open->CopyTo(*table);
  } else {
    return std::nullopt;
  }
  const bool refund = table->AreaFlags2().Has(AreaOption2::kRefund);
  return LoyaltyReplaySale{
      .sale = std::make_unique<ReplayedSale>(std::move(table)), .record = record, .refund = refund};
}

const LoyaltyReplaySourceRegistration kRegistration{FindReplayedSale};

}  // namespace
