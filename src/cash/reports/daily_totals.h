#pragma once

// The body of the daily report, for one group of documents (the ordinary ones, or the records
// treated with external software): the net, discount and offer totals per family and per area,
// the tax table, the document number ranges and the sales per hour.

#include <array>

#include "cash/reports/day_tables.h"

class PrintJob;

struct VatRow {
  double rate = 0;  // In percent.
  double base = 0;
  double vat = 0;
  double total = 0;
};

inline constexpr int kMaxVatRates = 20;

struct VatMap {
  VatRow totals;
  std::array<VatRow, kMaxVatRates> rates{};
  int count = 0;
  double without_discounts = 0;
  double discounts = 0;
  double offers = 0;
};

void ClearVatMap(VatMap& map);
// Sums the day's sale lines by tax rate: their charged values, or, from discounts, the full price
// of the lines given away whole.
void AccumulateVatMap(VatMap& map, const DayTables& day, bool from_discounts,
                      bool external_records);
bool CompareVatRates(const VatRow& a, const VatRow& b);
void PrintVatMap(VatMap map, PrintJob& job, bool no_extra_lines, bool from_discounts,
                 bool no_extra_lines_too);
void PrintTaxTable(PrintJob& job, const DayTables& day, bool no_extra_lines, bool from_discounts,
                   bool external_records, bool no_extra_lines_too = false);

// The lowest and highest number of each group of document types.
void PrintDocumentNumberRanges(PrintJob& job, const DayTables& day);
// The documents' totals by the hour they were closed, from 06 to 05, with a bar each.
void PrintSalesPerHour(PrintJob& job, const DayTables& day, bool external_records);

// The choices of the daily report.
struct DailyTotalsOptions {
  int levels = 0;       // Family depth 0 to 3, or 8 for products only.
  int area_levels = 0;  // 0 for no results by area, else 1 to 4.
  int origin = -1;      // -1 for all origins.
  bool discounts_detailed = false;
  bool zero_value = false;  // Lines given away whole add no quantity to the net totals.
  bool sales_per_hour = false;
};

void PrintDailyTotals(PrintJob& job, DayNumber day, const DailyTotalsOptions& options,
                      bool external_records);
void PrintDailyTotals(PrintJob& job, const DayTables& day, const DailyTotalsOptions& options,
                      bool external_records);
