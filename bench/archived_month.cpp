/*
 * Lays each day's bills in one transaction, exports the archives and only then moves the business
 * date on, so the next day's rows carry a new date. The reader opens the days one by one through a
 * single DailyRecords.
 */
#include "archived_month.h"

#include <stdexcept>

#include "cash/daily_records.h"
#include "interfaces/day_close_export.h"
#include "shop/business_day.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/transaction.h"

void Check(bool done, const char* what) {
  if (!done) throw std::runtime_error(what);
}

void ArchiveMonth(int days, int bills, const std::function<void(int, int)>& add_rows) {
  // Runs on across days: with 250 bills a day, the second day starts at 251.
  int process = 1;
  for (int day = 0; day < days; ++day) {
    {
      // The inner block ends the transaction's life before the export starts.
      Transaction transaction;
      for (int bill = 0; bill < bills; ++bill, ++process) {
        Check(fdocheader.Insert({.process = process,
                                 .doc_date = GetLogicDate(),
                                 .doc_type = 1,
                                 .doc_number = process,
                                 .total = 4.5}),
              "bill");
        add_rows(process, bill);
      }
      Check(transaction.Commit(), "lay the day");
    }
    Check(ExportDayArchives({}), "archives");
    Check(SetLogicDate(GetLogicDate() + 1) == SetLogicDateResult::kSet, "date");
  }
}

double ReadArchivedMonth(DayNumber first, int days) {
  double total = 0;
  DailyRecords records;
  for (DayNumber day = first; day < first + days; ++day) {
    records.Open(day);
    for (const DocumentHeaderRow& header :
         static_cast<const Table<DocumentHeaderRow>&>(*records.fdocheader())) {
      total += header.total;
    }
  }
  return total;
}
