/*
 * Builds the body of the daily report from tables already read. PrintDailyTotals sets the order of
 * the blocks and passes one sales filter through them, changing its mode from net to discounts to
 * offers. The tax table is a chain of its own: lines are summed into a VatMap by rate, the rates
 * are rounded, and a sorted copy is printed. Ordinary documents and external records are never
 * mixed in the tax table or the hourly sales, as each run takes one kind only.
 */
#include "cash/reports/daily_totals.h"

#include <algorithm>
#include <cstdlib>

#include "cash/reports/report_amounts.h"
#include "cash/reports/report_columns.h"
#include "cash/reports/sales_tree.h"
#include "core/country.h"
#include "core/format.h"
#include "core/money.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "core/translation.h"
#include "printing/print_job.h"
#include "shop/document_types.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

// Size of the arrays indexed by document group; groups outside 0 to 31 are left out of the number
// ranges.
constexpr int kDocumentTypes = 32;
constexpr int kBarWidth = 24;
constexpr std::size_t kMaxAmountText = 31;

struct DocumentGroup {
  int group;
  std::string_view label;
};
// In the order they are printed.
constexpr DocumentGroup kPrintedGroups[] = {{1, "Receipt\adoc"},
                                            {10, "Manual Invoice"},
                                            {2, "invoice"},
                                            {12, "Simple Invoice"},
                                            {18, "Credit note"}};

// Folds related types into one printed group: 3 goes to 1 and 14 to 2. A type not named here, such
// as 10, is its own group, so the result can be any number and must be checked before it is used
// as an index.
int DocumentGroupOf(int doc_type) {
  switch (doc_type) {
    case 1:
    case 3:
    case 6: return 1;
    case 2:
    case 5:
    case 11:
    case 14: return 2;
    case 12:
    case 13:
    case 15:
    case 16: return 12;
    case 17:
    case 18: return 18;
    default: return doc_type;
  }
}

// A width such as %12s pads short text but does not cut long text, so the length is limited here.
std::string AmountText(double amount) {
  std::string text = FormatReportAmount(amount);
  if (text.size() > kMaxAmountText) text.resize(kMaxAmountText);
  return text;
}

void PrintTotalLine(PrintJob& job, std::string_view title, double total) {
  job.AddLine(TranslateText("TOTAL %-20s%14s", TranslateText(title), FormatReportAmount(total)));
  job.AddCodeByte(PrintJobCode::kLineFeed);
}

}  // namespace

void ClearVatMap(VatMap& map) { map = VatMap{}; }

bool CompareVatRates(const VatRow& a, const VatRow& b) { return a.rate < b.rate; }

// Adds to whatever the map already holds, so it must be cleared first. Each line is added to the
// row of its tax rate, and the rows are settled only after the last line.
void AccumulateVatMap(VatMap& map, const DayTables& day, bool from_discounts,
                      bool external_records) {
  const bool round_per_line = ProgramSettings.GetInt("VATRoundPeriod") == 0;
  const bool tax_on_top = HasCountryFeature(CountryFeature::kTaxOnTopOfPrice);
  const DocumentHeaderRow* header = nullptr;
  int header_process = 0;
  for (const DetailRow& line : day.lines) {
    QuickScheduler();
    const std::optional<ProductRow> product = gtrlmart.FindByKey(line.product_code);
    // Withholding products are left out, while a line whose product is no longer found still
    // counts.
    if (product && product->product_type == ProductType::kWithholding) continue;
    if (!IsSaleLine(line)) continue;
    // Neighbouring lines of one document share the header found for the first of them. A new
    // process number forces a new search, so the order of the lines affects speed, not the result.
    if (header == nullptr || header_process != line.process) {
      header = day.FindDocument(line.process);
      header_process = line.process;
    }
    if (header == nullptr) continue;
    if ((header->doc_type == kExternalRecordType) != external_records) continue;

    double value = 0;
    if (from_discounts) {
      // Only lines whose unit price is used up by offer and discount count here. A price of 5.00
      // with a discount of 5.00 and a quantity of 2 gives 10.00, the value given away.
      if (!IsNonZeroAmount(RoundMoneyAmount(line.base_price - line.offer - line.discount))) {
        value = line.base_price * line.qnt;
      }
    } else {
      value = DetailNetValue(line);
      const double gross = RoundMoneyAmount(line.base_price * line.qnt);
      map.without_discounts += gross;
      // With a gross of 20.00, a net of 18.00 adds 2.00 to the discounts, while a net of zero adds
      // the full 20.00 to the offers. Gross less discounts and offers thus gives the net value.
      if (IsNonZeroAmount(value - gross)) {
        if (IsNonZeroAmount(value)) {
          map.discounts += gross - value;
        } else {
          map.offers += gross;
        }
      }
    }
    // Comes after the sums above, so a line given away whole counts as an offer but opens no tax
    // rate.
    if (!IsNonZeroAmount(value)) continue;

    VatRow* row = nullptr;
    for (int index = 0; index < map.count; ++index) {
      if (map.rates[index].rate == line.tax) row = &map.rates[index];
    }
    if (row == nullptr) {
      // The array holds kMaxVatRates rates; a line with a further rate gets no row, so the index
      // stays within it.
      if (map.count == kMaxVatRates) continue;
      row = &map.rates[map.count++];
      *row = {.rate = line.tax};
    }
    // With tax on top, 100.00 at 23% gives 23.00. With tax included, 123.00 at 23% gives 123.00 *
    // (1 - 1 / 1.23), again 23.00.
    double vat = tax_on_top ? value * row->rate * 0.01 : value * (1 - 1 / (row->rate * 0.01 + 1));
    if (!tax_on_top && round_per_line) vat = RoundMoneyAmount(vat);
    row->base += value - vat;
    row->vat += vat;
    row->total += value;
  }
  for (int index = 0; index < map.count; ++index) {
    VatRow& row = map.rates[index];
    row.vat = RoundMoneyAmount(row.vat);
    // The base is taken from the total and the rounded tax, not from its own sum, so that base and
    // tax add up to the total. A total of 10.00 at 23% gives 1.87 tax and 8.13 base.
    row.base = row.total - row.vat;
  }
}

// Takes the map by value because it sorts the rates and fills the totals; the caller's map keeps
// its order.
void PrintVatMap(VatMap map, PrintJob& job, bool no_extra_lines, bool from_discounts,
                 bool no_extra_lines_too) {
  const bool tax_on_top = HasCountryFeature(CountryFeature::kTaxOnTopOfPrice);
  job.AddCentredLine(TranslateText(from_discounts ? "VAT MAP FROM DISCOUNTS" : "TAX TABLE"));
  PrintColumnHeading(job, "Tax          Base        VAT       Total");
  // Sorts the filled rows only. The unused ones have rate 0 and would otherwise move to the front
  // and be printed in place of real rates.
  std::sort(map.rates.begin(), map.rates.begin() + map.count, CompareVatRates);
  map.totals = {};
  for (int index = 0; index < map.count; ++index) {
    const VatRow& row = map.rates[index];
    map.totals.base += row.base;
    map.totals.vat += row.vat;
    map.totals.total += row.total;
    job.AddTableRow(Format("%4.1f %12s %10s%12s", row.rate,
                           tax_on_top ? std::string() : AmountText(row.base), AmountText(row.vat),
                           AmountText(row.total)));
  }
  job.EndTable();
  // With a single rate this line would only repeat the row above.
  if (map.count > 1) {
    job.AddLine(TranslateText("Total%12s %10s%12s",
                              tax_on_top ? std::string() : AmountText(map.totals.base),
                              AmountText(map.totals.vat), AmountText(map.totals.total)));
  }
  if (no_extra_lines || from_discounts || no_extra_lines_too) return;
  job.AddCodeByte(PrintJobCode::kLineFeed);
  job.AddLine(
      TranslateText("Total without discounts %16s", FormatReportAmount(map.without_discounts)));
  job.AddLine(TranslateText("Discounts               %16s", FormatReportAmount(map.discounts)));
  job.AddLine(TranslateText("Offers                  %16s\aL40", FormatReportAmount(map.offers)));
  job.AddLine(TranslateText("Grand Total             %16s", FormatReportAmount(map.totals.total)));
}

void PrintTaxTable(PrintJob& job, const DayTables& day, bool no_extra_lines, bool from_discounts,
                   bool external_records, bool no_extra_lines_too) {
  VatMap map;
  ClearVatMap(map);
  AccumulateVatMap(map, day, from_discounts, external_records);
  PrintVatMap(map, job, no_extra_lines, from_discounts, no_extra_lines_too);
}

// Cancelled documents count too. A highest number of -1 marks a group without documents, which
// prints nothing; the numbers 15, 9 and 12 print as 9 to 15.
void PrintDocumentNumberRanges(PrintJob& job, const DayTables& day) {
  std::array<int, kDocumentTypes> lowest;
  std::array<int, kDocumentTypes> highest;
  lowest.fill(1000000000);
  highest.fill(-1);
  for (const DocumentHeaderRow& document : day.documents) {
    const int group = DocumentGroupOf(document.doc_type);
    if (group < 0 || group >= kDocumentTypes) continue;
    lowest[group] = std::min(lowest[group], document.doc_number);
    highest[group] = std::max(highest[group], document.doc_number);
  }
  bool printed = false;
  for (const DocumentGroup& group : kPrintedGroups) {
    if (highest[group.group] == -1) continue;
    job.AddLine(TranslateText("%-20s%8d to %8d", TranslateText(group.label), lowest[group.group],
                              highest[group.group]));
    printed = true;
  }
  if (printed) job.AddSeparatorLine(1);
}

void PrintSalesPerHour(PrintJob& job, const DayTables& day, bool external_records) {
  constexpr int kHours = 24;
  constexpr int kFirstHour = 6;
  std::array<double, kHours> sums{};
  std::array<bool, kHours> used{};
  for (const DocumentHeaderRow& document : day.documents) {
    if (document.canceled || !IsReceivedDocumentType(document.doc_type) ||
        (document.doc_type == kExternalRecordType) != external_records) {
      continue;
    }
    // "14:35" gives 14. Empty text gives 0, and the clamp keeps odd values within the arrays.
    const int hour = std::clamp(std::atoi(document.closing_hour.substr(0, 2).c_str()), 0, 23);
    used[hour] = true;
    sums[hour] += document.total;
  }
  const double maximum = std::max(0.0, *std::ranges::max_element(sums));
  int first = -1;
  int last = -1;
  // Steps run from 6 to 29 and wrap at 24, so step 25 is 01 and sales after midnight follow those
  // of the evening. First and last are kept as steps: 22 to 26 prints 22, 23, 00, 01, 02,
  // including hours without sales in between.
  for (int step = kFirstHour; step < kFirstHour + kHours; ++step) {
    if (!used[step % kHours]) continue;
    if (first == -1) first = step;
    last = step;
  }
  if (first == -1) return;
  job.AddCodeByte(PrintJobCode::kLineFeed);
  job.AddCentredLine(TranslateText("SALES PER HOUR"));
  job.AddCodeByte(PrintJobCode::kLineFeed);
  for (int step = first; step <= last; ++step) {
    const int hour = step % kHours;
    // An hour of credit notes alone sums below zero and gets no bar.
    const int width = maximum < 0.001
                          ? 0
                          : std::clamp(RoundToInt(sums[hour] / maximum * kBarWidth), 0, kBarWidth);
    job.AddLine(Format("%02d%13s ", hour, FormatReportAmount(sums[hour])) +
                std::string(width, '#'));
  }
}

void PrintDailyTotals(PrintJob& job, DayNumber day, const DailyTotalsOptions& options,
                      bool external_records) {
  PrintDailyTotals(job, ReadDayTables(day), options, external_records);
}

void PrintDailyTotals(PrintJob& job, const DayTables& day, const DailyTotalsOptions& options,
                      bool external_records) {
  if (GetConfigInt("ADNUMD") != 0) PrintDocumentNumberRanges(job, day);
  SalesTreeFilter filter{.origin = options.origin,
                         .zero_value = options.zero_value,
                         .external_records = external_records};
  const bool all_origins = options.origin == -1;
  const double net = PrintMovementsPerFamily(job, day, options.levels, filter);
  // The area results and the tax table are not given an origin, so beside family totals narrowed
  // to one origin they would show different sales.
  if (all_origins) {
    if (options.area_levels > 0) {
      PrintResultsByArea(job, day, options.area_levels, SalesValueMode::kNet, external_records);
    }
    PrintTotalLine(job, "NET TOTALS", net);
    if (!external_records) {
      // When discounts are detailed, the lines below the table are dropped, since the discounts
      // and offers get their own blocks further down.
      PrintTaxTable(job, day, options.discounts_detailed, false, external_records);
    }
  }
  if (options.discounts_detailed) {
    job.AddCodeByte(PrintJobCode::kLineFeed);
    job.AddSeparatorLine(1);
    job.AddCodeByte(PrintJobCode::kLineFeed);
    // Captures the filter by reference and leaves its mode changed, so each block has to set its
    // own.
    const auto block = [&](SalesValueMode mode, std::string_view title) {
      filter.mode = mode;
      const double total = PrintMovementsPerFamily(job, day, options.levels, filter);
      if (all_origins && options.area_levels > 0) {
        PrintResultsByArea(job, day, options.area_levels, mode, external_records);
      }
      PrintTotalLine(job, title, total);
    };
    block(SalesValueMode::kDiscounts, "DISCOUNT TOTALS");
    job.AddSeparatorLine(1);
    job.AddCodeByte(PrintJobCode::kLineFeed);
    // Not restored afterwards, so the offers have to stay the last block that uses this filter.
    filter.zero_value = false;
    block(SalesValueMode::kOffers, "OFFER TOTALS");
    if (!external_records) PrintTaxTable(job, day, true, true, external_records);
  }
  if (options.sales_per_hour) PrintSalesPerHour(job, day, external_records);
}
