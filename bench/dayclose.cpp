// Closing a day of 5,000 documents against a day of 500: the sales total, the archives with the
// emptying of the day tables, the new business date, the daily and all-sessions reports that the
// close prints from the archives, and reading the closed day back. Each round first lays the
// day's rows into the tables again.

#include <stdexcept>

#include "cash/daily_records.h"
#include "cash/day_close.h"
#include "figure.h"
#include "interfaces/day_close_export.h"
#include "shop/business_day.h"
#include "support/temporary_site.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/transaction.h"

namespace {

// The rows of one day, kept apart from the live tables.
struct Day {
  Table<DocumentHeaderRow> headers;
  Table<DetailRow> details;
  Table<FooterRow> footers;
  Table<CashierMovement> movements;
  Table<SessionOperation> sessions;

  explicit Day(int documents) {
    // One waiter's session over the whole day, for the all-sessions report.
    Insert(sessions.Insert({.abs_number = 0,
                            .cashier_code = 1,
                            .shift_number = 1,
                            .operation_type = SessionOperationType::kClockIn,
                            .employee_code = 1}));
    Insert(sessions.Insert({.abs_number = documents + 1,
                            .cashier_code = 1,
                            .shift_number = 1,
                            .operation_type = SessionOperationType::kClockOut,
                            .employee_code = 1}));
    for (int process = 1; process <= documents; ++process) {
      Insert(headers.Insert({.process = process,
                             .doc_type = 1,
                             .doc_number = process,
                             .total = 4.5,
                             .client_code = kNoClient}));
      Insert(details.Insert({.process = process,
                             .seq_number = 1,
                             .operation_type = 1,
                             .product_code = 101,
                             .description = "Coffee",
                             .qnt = 2,
                             .base_price = 1.5}));
      Insert(details.Insert({.process = process,
                             .seq_number = 2,
                             .operation_type = 1,
                             .product_code = 102,
                             .description = "Tea",
                             .qnt = 1,
                             .base_price = 1.5}));
      Insert(footers.Insert({.process = process, .pay_value = 4.5, .pay_method = 1}));
      Insert(movements.Insert({.doc_type = 117,
                               .doc_number = process,
                               .pay_method = 1,
                               .cashier_value = 4.5,
                               .description = "Sale"}));
    }
  }
  static void Insert(bool inserted) {
    if (!inserted) throw std::runtime_error("insert");
  }

  void CloseAndReport() const {
    {
      Transaction transaction;
      fdocheader.SyncFrom(headers);
      fdocdetail.SyncFrom(details);
      fdocfooter.SyncFrom(footers);
      cashier.SyncFrom(movements);
      session.SyncFrom(sessions);
      if (!transaction.Commit()) throw std::runtime_error("lay the day");
    }
    const DayNumber day = GetLogicDate();
    StoreDaySalesTotal();
    if (!ExportDayArchives({})) throw std::runtime_error("archives");
    if (SetLogicDate(day + 1) != SetLogicDateResult::kSet) throw std::runtime_error("date");
    PrintDayCloseReports(day);
    DailyRecords records;
    records.Open(day);
    double total = 0;
    for (const DocumentHeaderRow& header :
         static_cast<const Table<DocumentHeaderRow>&>(*records.fdocheader())) {
      total += header.total;
    }
    if (total != 4.5 * headers.size() || records.fdocdetail()->size() != details.size()) {
      throw std::runtime_error("report");
    }
  }
};

const Figure kDayCloseGrowth("dayclose-growth", AtMost(12), [] {
  TemporarySite site;
  if (!RegisterTableDictionary()) throw std::runtime_error("dictionary");
  gtrldata.Clear();
  Day::Insert(gtrldata.Insert({.data = DateToDayNumber({2024, 3, 15})}));
  Day::Insert(gtrlmemp.Insert({.code = 1, .internal_name = "Rui"}));
  Day::Insert(gtrlmfam.Insert({.code = 100, .short_name = "Drinks"}));
  Day::Insert(gtrlmfam.Insert({.code = 101, .short_name = "Hot drinks"}));
  Day::Insert(gtrlmart.Insert({.code = 101, .family_code = 101, .short_name = "Coffee"}));
  Day::Insert(gtrlmart.Insert({.code = 102, .family_code = 101, .short_name = "Tea"}));
  // The close prints the daily report with every family level and the all-sessions report.
  for (const char* key : {"GAPUR4", "GAP23", "PRTHOR"}) Day::Insert(SetConfigInt(key, 1));
  Day::Insert(SetConfigInt("GAP41", 3));
  const Day large(5000);
  const Day small(500);
  return TimeRatio([&] { large.CloseAndReport(); }, [&] { small.CloseAndReport(); });
});

}  // namespace
