// The audit file of closed days, read back from their archives:
// - audit: exporting 100,000 documents, against the schema checker's streaming read of the file;
// - audit-memory: the peak memory of exporting a year, against that of exporting a month. The file
//   is written as it is produced, so a longer period needs no more memory.

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "core/company.h"
#include "core/country.h"
#include "core/format.h"
#include "figure.h"
#include "interfaces/day_close_export.h"
#include "interfaces/saft.h"
#include "shop/business_day.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/transaction.h"

namespace {

// Builds a temporary site, closes a run of days into archives through the day close, and exports
// the audit file for a period that starts on the first of those days. One figure compares the
// export's time with xmllint reading the result; the other compares the peak memory of a long and
// a short period over the same archives. The steps depend on each other: the site sets the date
// from which the days are laid, and the export needs them closed.
const DayNumber kFirstDay = DateToDayNumber({2024, 1, 1});

void Check(bool done, const char* what) {
  if (!done) throw std::runtime_error(what);
}

// A site of the country whose documents are signed, with two products.
void PrepareSite() {
  Check(RegisterTableDictionary(), "dictionary");
  CountryMask = CountryFeaturesOf("PT");
  Company.taxpayer_number = "123456789";
  gtrlmart.InsertOrUpdate({.code = 101, .name = "Café com leite"});
  gtrlmart.InsertOrUpdate({.code = 102, .name = "Tosta mista"});
  // Cleared first, so that the one row left holds the first day; the exported period starts from
  // the same constant.
  gtrldata.Clear();
  Check(gtrldata.Insert({.data = kFirstDay}), "date");
}

// Closes `days` business days of `documents` simplified invoices each into their archives.
void ArchiveDays(int days, int documents) {
  const std::string signature(172, 'S');
  int process = 0;
  int number = 0;
  for (int day = 0; day < days; ++day) {
    // Read once per day, so that every row of the day carries one date and the step at the end
    // starts from it.
    const DayNumber date = GetLogicDate();
    const std::string iso = DateToIsoText(date);
    Transaction transaction;
    for (int index = 0; index < documents; ++index) {
      ++process;
      ++number;
      Check(fdocheader.Insert({.process = process,
                               .doc_date = date,
                               .closing_hour = "13:05",
                               .closing_emp = 1,
                               .doc_type = 12,
                               .doc_number = number,
                               .total = 4.5}),
            "header");
      // The two lines add up to the header's total and the record's gross total: 2 x 1.50 + 1 x
      // 1.50 = 4.50.
      Check(fdocdetail.Insert({.process = process,
                               .seq_number = 1,
                               .operation_type = 1,
                               .product_code = 101,
                               .qnt = 2,
                               .base_price = 1.5,
                               .tax = 23}),
            "line");
      Check(fdocdetail.Insert({.process = process,
                               .seq_number = 2,
                               .operation_type = 1,
                               .product_code = 102,
                               .qnt = 1,
                               .base_price = 1.5,
                               .tax = 13}),
            "line");
      // The record takes the header's process as its number; both counters run on over the days,
      // so no number comes twice.
      Check(fdochash.Insert({.doc_type = FiscalDocKind::kInvoice,
                             .number = process,
                             .invoice_date = iso,
                             .system_entry_date = iso + "T13:05:00",
                             .invoice_type = "FS",
                             .invoice_series = "002",
                             .invoice_number = Format("%d", number),
                             .gross_total = "4.50",
                             .hash = signature,
                             .key_version = 1}),
            "record");
    }
    // The rows must be committed before the export, and the date moves only once the archives are
    // written.
    Check(transaction.Commit(), "lay the day");
    Check(ExportDayArchives({}), "archives");
    Check(SetLogicDate(date + 1) == SetLogicDateResult::kSet, "next day");
  }
}

void Export(int days, const std::string& path) {
  TSaft saft;
  saft.SetSchemaVersion(2);
  for (int index = 0; index < kSaftTaxClasses; ++index) {
    saft.MapTaxRate(index, SaftTaxClassOf(index).default_rate);
  }
  saft.SpreadTaxMap();
  // The last day is included: 10 days end at the first day plus 9.
  saft.SetPeriod(kFirstDay, kFirstDay + days - 1);
  Check(saft.WriteToFile(path, false) == 0, "export");
}

const Figure kAudit("audit", AtMost(3), [] {
  TemporarySite site;
  PrepareSite();
  constexpr int kDays = 10;
  ArchiveDays(kDays, 10000);
  Export(kDays, "saft.xml");
  // This untimed pass stops the figure early if the file is malformed or xmllint cannot run, since
  // either gives a status other than 0. It also means that the file exists before the timing
  // starts.
  Check(std::system("xmllint --stream --noout saft.xml") == 0, "the file is not well formed");
  return TimeRatio([] { Export(kDays, "saft.xml"); },
                   [] { Check(std::system("xmllint --stream --noout saft.xml") == 0, "xmllint"); });
});

const Figure kAuditMemory("audit-memory", AtMost(1.2), [] {
  TemporarySite site;
  PrepareSite();
  // 2024 is a leap year, so 366 days run from 1 January to 31 December, with 91,500 documents in
  // all.
  ArchiveDays(366, 250);
  // The month covers 7,750 documents, so the limit allows nearly twelve times the documents only a
  // fifth more memory.
  return PeakMemoryOfChild([] { Export(366, "period.xml"); }) /
         PeakMemoryOfChild([] { Export(31, "period.xml"); });
});

}  // namespace
