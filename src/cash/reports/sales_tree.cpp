/*
 * Adds up a day's sale lines in a tree of main family, family and product, and prints it down to a
 * chosen level. Amounts go only to the leaves while the tree is built; a second pass sums them
 * upwards, and it has to run before printing, which skips nodes whose totals are zero. One
 * function takes these steps for the whole site or one area, and another repeats it for each area
 * that exists.
 */
#include "cash/reports/sales_tree.h"

#include <algorithm>
#include <map>

#include "cash/reports/report_amounts.h"
#include "core/format.h"
#include "core/money.h"
#include "core/scheduler.h"
#include "core/text.h"
#include "core/translation.h"
#include "printing/print_job.h"
#include "service/lines/line_data.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/site.h"

namespace {

constexpr int kMaxNameLength = 63;
constexpr int kMaxHeadingLength = 31;
// Name and amount fill 40 columns at depth 0. Each level takes one column from both and adds one
// of indent, so the amount fields start in the same column and end one further left: at depth 2 it
// is 2 + 19 + 17, 38 columns.
constexpr int kTextColumns = 21;
constexpr int kValueColumns = 19;

LineData AsLine(const DetailRow& row) {
  LineData line;
  line.qnt = row.qnt;
  line.base_price = row.base_price;
  line.discount = row.discount;
  line.offer = row.offer;
  return line;
}

std::unique_ptr<ItemVendas> NewNode(int code, std::string name) {
  auto node = std::make_unique<ItemVendas>();
  node->code = code;
  if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);
  node->name = std::move(name);
  return node;
}

// The child of that code, made with the name when there is none yet.
ItemVendas& Child(ItemVendas& parent, int code, const std::string& name) {
  // The children stay sorted by code because a new one goes in where the search ended. Inserting
  // moves the pointers and not the nodes, so the node addresses held by BuildSalesTree's cache
  // stay valid.
  auto& children = parent.children;
  const auto place =
      std::ranges::lower_bound(children, code, {}, [](const auto& child) { return child->code; });
  if (place != children.end() && (*place)->code == code) return **place;
  return **children.insert(place, NewNode(code, name));
}

// The node of a product, and of its family and main family; the "Invalid" leaf when any of them
// is missing.
ItemVendas* ProductNode(ItemVendas& root, ItemVendas* invalid, int product_code) {
  const std::optional<ProductRow> product = gtrlmart.FindByKey(product_code);
  if (!product) return invalid;
  // Family 1234 belongs to main family 1200. For family 1200 itself both codes are the same and it
  // gets a node on either level, so products are always three levels below the root.
  const int main_code = product->family_code / 100 * 100;
  const std::optional<FamilyRow> family = gtrlmfam.FindByKey(product->family_code);
  const std::optional<FamilyRow> main_family = gtrlmfam.FindByKey(main_code);
  if (!family || !main_family) return invalid;
  ItemVendas& main_node = Child(root, main_code, main_family->short_name);
  ItemVendas& family_node = Child(main_node, product->family_code, family->short_name);
  return &Child(family_node, product_code, product->short_name);
}

bool IsEmpty(const ItemVendas& node) {
  return !IsNonZeroAmount(node.quantity) && !IsNonZeroAmount(node.value);
}

}  // namespace

double DetailNetValue(const DetailRow& line) { return NetValueOf(AsLine(line)); }
double DetailDiscountTotal(const DetailRow& line) { return DiscountTotalOf(AsLine(line)); }

bool IsSaleLine(const DetailRow& line) { return IsSaleOperation(line.operation_type); }

// A line counts under discounts or under offers, never under both: with a net value its discount
// total is a discount, and with a net of zero it is an offer.
double SalesLineValue(const DetailRow& line, SalesValueMode mode) {
  const double net = DetailNetValue(line);
  switch (mode) {
    case SalesValueMode::kNet: return net;
    case SalesValueMode::kDiscounts: return IsNonZeroAmount(net) ? DetailDiscountTotal(line) : 0;
    case SalesValueMode::kOffers: return IsNonZeroAmount(net) ? 0 : DetailDiscountTotal(line);
  }
  return 0;
}

std::unique_ptr<ItemVendas> BuildSalesTree(const DayTables& day, const SalesTreeFilter& filter) {
  auto root = NewNode(0, "");
  if (filter.area != 0) {
    if (const std::optional<AreaRow> area = gtrltloc.FindByKey(filter.area)) {
      // The leading # marks a heading, which PrintSalesTree prints without the mark and without a
      // quantity. An unknown area leaves the name empty, and then no heading is printed.
      root->name = "#" + area->description;
    }
  }
  const std::string invalid_name = TranslateText("Invalid");
  ItemVendas* invalid = root->children.emplace_back(NewNode(kInvalidNodeCode, invalid_name)).get();
  // Two more nodes below the first put the "Invalid" leaf on the level of the products, so the
  // level limit treats it alike.
  for (int level = 0; level < 2; ++level) {
    invalid = invalid->children.emplace_back(NewNode(kInvalidNodeCode, invalid_name)).get();
  }
  // Each product is looked up once; the header of a run of one document's lines once.
  std::map<int, ItemVendas*> cache = {{kInvalidNodeCode, invalid}};
  const DocumentHeaderRow* header = nullptr;
  int header_process = 0;

  for (const DetailRow& line : day.lines) {
    QuickScheduler();
    if (!IsSaleLine(line) || !filter.range.Holds(line.abs_number)) continue;
    if (filter.employee != 0 && filter.employee != line.employee_code) continue;
    if (filter.origin != -1 && filter.origin != line.source) continue;
    if (header == nullptr || header_process != line.process) {
      header = day.FindDocument(line.process);
      header_process = line.process;
    }
    if (header == nullptr) continue;
    if (filter.area != 0 && filter.area != header->local) continue;
    if ((header->doc_type == kExternalRecordType) != filter.external_records) continue;

    auto cached = cache.find(line.product_code);
    if (cached == cache.end()) {
      cached =
          cache.emplace(line.product_code, ProductNode(*root, invalid, line.product_code)).first;
    }
    ItemVendas& node = *cached->second;
    const double value = SalesLineValue(line, filter.mode);
    node.value += value;
    // A line of 3 pieces with a net of zero adds 3 to the quantity in the net report unless
    // `zero_value` is set. In the other two modes only lines with an amount of that kind are
    // counted.
    if (IsNonZeroAmount(value) || (filter.mode == SalesValueMode::kNet && !filter.zero_value)) {
      node.quantity += line.qnt;
    }
  }
  return root;
}

void SumSalesTree(ItemVendas& node) {
  if (node.children.empty()) return;
  // Clearing first makes a repeated call give the same sums; leaves returned above and keep the
  // amounts of their lines.
  node.quantity = 0;
  node.value = 0;
  for (const auto& child : node.children) {
    SumSalesTree(*child);
    node.quantity += child->quantity;
    node.value += child->value;
  }
}

void PrintSalesTree(const ItemVendas& node, PrintJob& job, int limit, int depth,
                    bool without_values) {
  if (IsEmpty(node) || depth >= limit) return;
  // With the root at -1, products stand at depth 2, the only names printed from kOnlyProductsLimit
  // up.
  if (!node.name.empty() && (limit < kOnlyProductsLimit || depth == 2)) {
    std::string text = node.name.starts_with('#')
                           ? node.name.substr(1, kMaxHeadingLength)
                           : FormatDoubleShort(node.quantity) + " " + node.name;
    const int indent = std::max(depth, 0);
    const std::string line = without_values
                                 ? Format("%-*s", kTextColumns - depth, text)
                                 : Format("%-*s%*s", kTextColumns - depth, text,
                                          kValueColumns - depth, FormatReportAmount(node.value));
    job.AddText(std::string(indent, ' '));
    const bool emphasised = limit > 1 && depth == 0;
    if (emphasised) job.AddCodeByte(PrintJobCode::kEmphasis);
    job.AddText(line);
    if (emphasised) job.AddCodeByte(PrintJobCode::kEmphasisOff);
    job.AddCodeByte(PrintJobCode::kLineFeed);
  }
  for (const auto& child : node.children) {
    PrintSalesTree(*child, job, limit, depth + 1, without_values);
  }
  if (depth == 0 && limit > 2 && IsNonZeroAmount(node.quantity)) {
    job.AddCodeByte(PrintJobCode::kLineFeed);
  }
}

void FreeSalesTree(std::unique_ptr<ItemVendas> root) { root.reset(); }

double PrintMovementsPerFamily(PrintJob& job, const DayTables& day, int limit,
                               const SalesTreeFilter& filter) {
  const bool whole_site = filter.area == 0;
  if (whole_site) {
    const char* title = filter.mode == SalesValueMode::kNet         ? "NET TOTALS"
                        : filter.mode == SalesValueMode::kDiscounts ? "DISCOUNT TOTALS"
                                                                    : "OFFER TOTALS";
    job.AddCentredLine(TranslateText(title));
    job.AddCodeByte(PrintJobCode::kLineFeed);
  }
  std::unique_ptr<ItemVendas> root = BuildSalesTree(day, filter);
  SumSalesTree(*root);
  // The heading stands over the families it lists: with no level to list, it is left out.
  if (whole_site && limit > 0 && IsNonZeroAmount(root->quantity)) {
    if (filter.employee != 0) job.AddCentredLine(TranslateText("MOVMENTS"));
    job.AddCentredLine(TranslateText("PER FAMILY"));
    job.AddCodeByte(PrintJobCode::kLineFeed);
  }
  if (whole_site) {
    // The site's root has no line of its own and starts at -1, so main families stand at 0. An
    // area's heading takes depth 0, and the limit grows by one to make up for it: limit 2 shows
    // main families and families either way.
    PrintSalesTree(*root, job, limit, -1, false);
  } else {
    PrintSalesTree(*root, job, limit + 1, 0, false);
  }
  if (filter.origin != -1) {
    job.AddCodeByte(PrintJobCode::kLineFeed);
    job.AddDoubleLine(TranslateText("TOTAL %14s", FormatReportAmount(root->value)));
  }
  const double total = root->value;
  FreeSalesTree(std::move(root));
  if (whole_site) job.AddCodeByte(PrintJobCode::kLineFeed);
  return total;
}

void PrintResultsByArea(PrintJob& job, const DayTables& day, int levels, SalesValueMode mode,
                        bool external_records) {
  job.AddCentredLine(TranslateText("RESULTS BY AREA\aLEN 40"));
  job.AddCodeByte(PrintJobCode::kLineFeed);
  constexpr int kLastArea = 99;
  for (int area = 1; area <= kLastArea; ++area) {
    if (!gtrltloc.ExistsByKey(area)) continue;
    // The area's own line counts as one of `levels`: 3 becomes a limit of 2 here and 3 again in
    // the print, for area, main family and family.
    PrintMovementsPerFamily(job, day, levels - 1,
                            {.area = area, .mode = mode, .external_records = external_records});
  }
  job.AddCodeByte(PrintJobCode::kLineFeed);
}
