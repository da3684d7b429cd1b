#include "cash/daily_records.h"

#include "cash/business_day.h"
#include "tabledb/open_tables.h"
#include "tabledb/tabela.h"

namespace {

class LiveRecords : public DailyRecords {
 public:
  const tabela* FindTable(std::string_view name) const override { return FindOpenTable(name); }
};

}  // namespace

std::unique_ptr<DailyRecords> OpenDailyRecords(DayNumber day) {
  if (day == GetLogicDate()) return std::make_unique<LiveRecords>();
  return OpenArchivedRecords(day);
}
