#pragma once

// The day's sale lines summed by main family, family and product, and the blocks that print them:
// the movements per family of a report and the results of each area.

#include <memory>
#include <string>
#include <vector>

#include "cash/reports/day_tables.h"
#include "tabledb/dictionary/documents.h"

class PrintJob;

// What a line counts for in a tree.
enum class SalesValueMode {
  kNet = 1,        // "NET TOTALS": what was charged.
  kDiscounts = 2,  // "DISCOUNT TOTALS": the discounts of lines that were charged something.
  kOffers = 4,     // "OFFER TOTALS": the discounts of lines given away whole.
};

// One node: the root, a main family, a family or a product.
struct ItemVendas {
  double quantity = 0;
  std::string name;  // A first '#' marks a heading, printed without a quantity.
  double value = 0;
  int code = 0;  // The sort key among siblings; -1 for the "Invalid" nodes.
  std::vector<std::unique_ptr<ItemVendas>> children;  // In code order.
};

inline constexpr int kInvalidNodeCode = -1;
// The depth limit at and above which only products are printed.
inline constexpr int kOnlyProductsLimit = 6;

// Which lines a tree counts.
struct SalesTreeFilter {
  AbsRange range;
  int employee = 0;  // 0 for all.
  int origin = -1;   // -1 for all.
  int area = 0;      // 0 for all.
  SalesValueMode mode = SalesValueMode::kNet;
  bool zero_value = false;        // A line given away whole adds no quantity to the net totals.
  bool external_records = false;  // Only documents of type 8, or only the others.
};

std::unique_ptr<ItemVendas> BuildSalesTree(const DayTables& day, const SalesTreeFilter& filter);
// Every node with children takes the sums of its children.
void SumSalesTree(ItemVendas& root);
void PrintSalesTree(const ItemVendas& node, PrintJob& job, int limit, int depth,
                    bool without_values);
void FreeSalesTree(std::unique_ptr<ItemVendas> root);

// The title of the mode, the tree of the filter printed to the depth limit, and its total.
double PrintMovementsPerFamily(PrintJob& job, const DayTables& day, int limit,
                               const SalesTreeFilter& filter);
// One tree for every area, to levels 1 (the area's total) to 4 (its products).
void PrintResultsByArea(PrintJob& job, const DayTables& day, int levels, SalesValueMode mode,
                        bool external_records);

// The value of one sale line in that mode.
double SalesLineValue(const DetailRow& line, SalesValueMode mode);
// The line's own value less its discounts and offers, as a table's line counts it.
double DetailNetValue(const DetailRow& line);
double DetailDiscountTotal(const DetailRow& line);
// A sale, whatever production macro the line carries.
bool IsSaleLine(const DetailRow& line);
inline constexpr int kExternalRecordType = 8;
