#pragma once

// An ordered list of order lines that owns them: a table's lines, a request being typed, a
// production ticket, a transfer. Every change ends with Recompute, which refreshes the computed
// lines (computed_lines.h).

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "core/bytes.h"
#include "service/lines/linha_detalhe.h"

class SMLnode;
struct Mesa;

// One row of a line list as its screens show it: a line's own row (add-on 0), or the row of one
// of its add-ons, numbered from 1.
struct LineRow {
  int line = 0;
  int addon = 0;
  bool operator==(const LineRow&) const = default;
};

// The selected row of a line list, none in an empty list. A list that has rows has one selected,
// as its widget does.
using LineSelection = std::optional<LineRow>;

inline constexpr std::size_t kMaxListLines = 0xffffff;

// A fraction for each discount group 0..99, from a row of the discount matrix; all zero without.
std::array<double, 100> LoadDiscountGroupRates(std::optional<int> matrix_row);

// A line of a document's tax table: a rate with the amount that includes it and its tax.
struct VatSummaryEntry {
  double rate = 0;
  double amount = 0;
  double tax = 0;
  bool operator==(const VatSummaryEntry&) const = default;
};

class ListaDetalhe {
 public:
  std::vector<LinhaDetalhe> lines;
  bool flattened = false;  // The add-ons stand as lines of their own.
  Flags<ListFlag> flags;

  bool operator==(const ListaDetalhe&) const = default;

  int size() const { return static_cast<int>(lines.size()); }
  bool empty() const { return lines.empty(); }

  void FreeLines() { lines.clear(); }
  void CopyFrom(const ListaDetalhe& source) { *this = source; }
  void AppendAndRecompute(LinhaDetalhe line);
  // Hands the line over to the caller.
  LinhaDetalhe RemoveAndRecompute(int index);
  // Leaves `other` empty.
  void AppendListAndRecompute(ListaDetalhe& other);
  void Recompute();

  double TotalValue() const;
  double DiscountTotal() const;
  double ValueWithoutTaxTotal() const;
  // Of the percentage-charge lines, not rounded.
  double ChargeLinesValue() const;
  double QuantityOfProduct(int product_code) const;

  // Every line and add-on.
  void ForEachLine(const std::function<void(LineData&)>& visit);
  int Number(int first, int process_number);
  void SetEmployee(int employee);
  void SetOperation(int operation);
  void ClearSubdocNumbers();
  void RankAssociations() const;
  void CopyToDisplayList() const;

  // The index of the first line of the product.
  std::optional<int> FindByProduct(int product_code) const;
  bool HasLinesWithAddons() const;
  bool HasPromotionLines() const;
  int RemoveExcludedProducts(const Mesa& table);
  void RemoveUnorderable();
  // The value without tax with the service charge, whose lines are taken off again (mesa.cpp).
  double ValueWithoutTaxWithService();
  // Puts the other list's lines, which it leaves empty, in place of the line at the index, and
  // answers the index after them (automatic_products.cpp).
  int ReplaceLine(int index, ListaDetalhe& other);
  // The lines of products that may be sold only inside a menu (request_lines.cpp).
  int CountPromotionOnlyProducts() const;
  // Takes every percentage-discount line out, and hands over the last.
  std::optional<LinhaDetalhe> TakeDiscountLine();
  std::optional<LineData> PeekDiscountLine() const;

  void FlattenAddons();
  void FoldAddons();
  // A menu's own line holds its price less its components' prices. On a document that value is
  // shared among the components in proportion to theirs, so that each is taxed at its own rate
  // and counted in its own family; the menu's line is left at nothing. The total stays to the
  // cent; a menu whose components are worth nothing keeps its value.
  void SpreadMenuValues();
  // Pieces of one unit, and of a twentieth of a weighed product when `weighed` is set.
  void SplitIntoUnits(bool weighed);

  // The packed form (PackedLineList): a count with the flags in its top byte, then the lines.
  // False, with nothing written, when a line has too many add-ons or the list too many lines.
  [[nodiscard]] bool Serialize(ByteWriter& out) const;
  // False, with the list empty, when the bytes are not a whole list.
  [[nodiscard]] bool Deserialize(ByteReader& in);
  std::size_t SerializedSize() const;
  void ToSmlRows(SMLnode& node) const;
  void FromSmlRows(const SMLnode& node);

  // Merging (line_matching.cpp). Every later line equal to an earlier one is absorbed by it;
  // nothing happens without flags.
  void MergeEqualLines(std::optional<MergeFlags> flags);
  void AddOrMerge(LinhaDetalhe line, MergeFlags flags);
  void AddOrMergeAll(ListaDetalhe others, MergeFlags flags);
  // Takes the wanted quantities out of these lines, each from the most similar line, and puts in
  // `wanted` what was taken. Answers how many wanted lines (and, with `addons`, add-ons) could not
  // be taken whole.
  int TakeMatchingLines(ListaDetalhe& wanted, bool structure, bool addons);

  // Discounts (line_discounts.cpp). None while kNoComputedLines is set.
  void SetOfferShare(double share);
  void ApplyDiscountRates(const std::array<double, 100>& rates, int price_choice);
  void ApplyClientDiscountRates(int client_code);
  void ApplySeriesDiscountRates(int series_matrix_row, double series_percentage, int client_code);
  void RepriceToTable(int employee, const Mesa& table);

  // Computed lines (computed_lines.cpp).
  void RecomputeCharges();
  void RecomputeDiscountLine();
  // Service-charge lines of kServiceCharge for each area's charge product; false when none was
  // added. `with_tax` gives them the table's tax rate for the product.
  bool AddServiceCharge(bool with_tax);
  void RemoveServiceCharge();

  // Documents (service/closing/document_printing.cpp). The lines as a bill shows them: add-ons
  // folded into their line or dropped as the layout asks, hidden products left out, equal lines
  // merged when `group`.
  void PrepareForDocument(bool extras_with_price, bool extras_without_price, bool no_prices,
                          bool group, bool keep_charges);
  // One entry for each tax rate of the lines and add-ons, in the order they first appear.
  std::vector<VatSummaryEntry> BuildVatSummary() const;

  // The rows, in order: each line, then its add-ons; `hide_marked` leaves out the hidden lines.
  std::vector<LineRow> Rows(bool hide_marked) const;
  // Whether the list shows that row when it hides no line.
  bool HasRow(LineRow row) const;
  // The add-on of the row, or the line itself on its own row; null for a row it lacks.
  LineData* Part(LineRow row);
  // The line of the selected row, when it has one.
  std::optional<int> SelectedLine(const LineSelection& selection) const;
  // The row of the line's add-on `addon_limit`, or of its last add-on when it has fewer; none for
  // a line it lacks.
  LineSelection RowOfLine(int line_index, int addon_limit) const;
  // Adds the product as a new line, or, with `merge`, to an equal line; an add-on goes to the
  // selected line, after its selected add-on. The new line takes the selected line's operation.
  // The selection moves to what was added. The index of the line that took the product.
  std::optional<int> AddProduct(int product_code, double quantity, double unit_price,
                                int employee_code, LineSelection& selection, const Mesa* table,
                                bool merge, const std::string* description = nullptr);
  // Takes the quantity off the selected line, or one unit off its selected add-on (or, with
  // `free_component`, a menu's component); a line left with nothing goes. The selection stays on
  // its row, or the nearest before it. The index of the line left, if any.
  std::optional<int> RemoveQuantity(LineSelection& selection, double quantity, bool free_component);
};
