#pragma once

// One order line of a table: a product with its quantity, prices, times and employee, and the
// add-ons ordered with it (extras, a menu's components). A line owns its add-ons; copies are deep.
// Comparing and merging lines is in line_matching.h, discounts and offers in line_discounts.h.

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "core/bytes.h"
#include "service/lines/line_data.h"
#include "service/lines/line_flags.h"

class ListaDetalhe;
class SMLnode;
struct Mesa;

// The packed form counts add-ons and consultation numbers in one byte each.
inline constexpr std::size_t kMaxAddons = 255;
inline constexpr std::size_t kMaxSubdocNumbers = 255;
// A hidden mark other than 0 leaves the line out of a table's display when asked.
inline constexpr int kMaxHiddenMark = 15;

struct LinhaDetalhe : LineData {
  std::vector<LineData> addons;
  LineState state = LineState::kNew;
  int hidden = 0;                   // 0..15; lines with different marks never merge.
  bool is_addon = false;            // Stands for an add-on while its list's add-ons are flattened.
  std::vector<int> subdoc_numbers;  // The consultation documents that listed the line.

  bool operator==(const LinhaDetalhe&) const = default;

  LinhaDetalhe Clone() const { return *this; }

  // Description and order code from the product: "Invalid" and 0 for an unknown one.
  static LinhaDetalhe CreateForProduct(int product_code, double quantity, double unit_price,
                                       int employee_code);
  // Leaves `hidden` and `is_addon` as they are.
  void Clear();

  const LineData& data() const { return *this; }
  LineData& data() { return *this; }

  // Every money value is rounded; the gross value alone is not.
  double DiscountTotal() const;
  double NetValue() const;
  double NetValueWithAddons() const;
  double DiscountTotalWithAddons() const;
  double ValueWithoutTax() const;
  // Each add-on is divided by its own tax, as the line is.
  double ValueWithoutTaxWithAddons() const;
  // What the line and its add-ons are worth before the service charge, unrounded.
  double GrossValueWithAddons() const;
  // Of the line and of those add-ons that are the product.
  double QuantityOfProduct(int product_code) const;

  // Adds the product as an add-on, or more of it to an equal add-on. `position` is 1-based and
  // comes back as the place of the add-on that took the quantity. Nothing changes, and the answer
  // is empty, when a check fails. `table` gives the price of a size variant; without one the
  // price given stays.
  std::optional<int> AddAddon(int product_code, double quantity, double unit_price,
                              int employee_code, const Mesa* table, bool skip_checks,
                              int* position = nullptr);
  // `number` is 1-based. A menu component gives its price back to the menu and leaves.
  void RemoveAddonUnit(int number);
  // The add-ons that are unknown or excluded in the table's area and on this terminal.
  int RemoveExcludedAddons(const Mesa& table);
  bool HasUnknownProduct() const;

  // The line and its add-ons get consecutive numbers from `first`; answers the next one.
  int Number(int first, int process_number);
  void SetEmployee(int employee);
  void SetOperation(int operation_value);
  void ReplaceEmployee(int old_employee, int new_employee);
  bool HasEmployee(int employee) const { return employee_code == employee; }
  void ForEachPart(const std::function<void(LineData&)>& visit);
  void ForEachPart(const std::function<void(const LineData&)>& visit) const;

  void AddSubdocNumber(int number);
  // One `subdocdetail` row for each number held.
  void WriteSubdocRelations(int process_number) const;
  void RankAddonAssociations() const;

  // Cuts the line into pieces of `quantity`, sharing the add-ons out, and appends them to
  // `destination`. The line is used up.
  void SplitQuantity(ListaDetalhe& destination, double quantity);

  // The line and its value on the first line of the customer display; the table's name and the
  // total on the second.
  void ShowOnCustomerDisplay(const Mesa* table, double total = 0) const;

  // Checks a new line and stamps it and its add-ons for the table (request_lines.cpp): 0, or the
  // request result that refuses it. Lines that became registered now go into `production`.
  int Register(int request_number, int operation_value, int origin, const Mesa& table,
               double unit_limit, double weight_limit, ListaDetalhe& production,
               ListaDetalhe& automatic);

  // The macro number of a zero-price macro product's line, with the printing zone its group is
  // limited to (0 for none); -1 for any other line (production_macros.cpp).
  int MacroNumber(int* zone = nullptr) const;

  // Merging (line_matching.cpp). MergeData is weighted by quantity; a price, discount or offer
  // that both records hold already stays as it is. MergeIfEqual is true when this line absorbed
  // `other`, which the caller then drops; else nothing changed.
  static void MergeData(LineData& into, const LineData& from);
  bool MergeIfEqual(const LinhaDetalhe& other, MergeFlags flags);
  // Through the tree of the add-ons' size levels.
  bool MergeComposed(const LinhaDetalhe& other);

  // Discounts, offers and prices (line_discounts.cpp). Amounts are per unit, at four decimals,
  // chosen so that the rounded totals come nearest the wanted amount, and a line's value never
  // changes sign.
  void SetOfferShare(double share);
  void OfferAmount(double amount);
  void SetDiscountAmount(double amount);
  void SetOfferAmount(double amount);
  // `rates` by the products' discount groups; a price choice of 1..5 takes that price field.
  // False when a value had to be kept from changing sign.
  bool ApplyDiscountRates(const std::array<double, 100>& rates, int price_choice);
  // Adds to the discounts already there.
  int AddDiscountAmount(double amount);
  // The menu at the price field `price_index` + 1, its components at theirs.
  void RepriceMenu(int price_index);
  void RepriceToTable(int employee, const Mesa& table);

  // The packed form (PackedLine): the add-on count, the state byte, the consultation numbers, then
  // the line's PackedLineData and each add-on's. False, and nothing written, for a line of more
  // than 255 add-ons.
  [[nodiscard]] bool Pack(ByteWriter& out) const;
  [[nodiscard]] bool Unpack(ByteReader& in);
  std::size_t PackedSize() const;

  // The tree-document form (LinhaDetalheSml): "main" and one "addon" element under `parent`.
  void ToSml(SMLnode& parent) const;
  void FromSml(const SMLnode& row);
};

// The warehouse of the area's printing zone, else the first one, else 1.
int WarehouseForZone(int area, int printing_zone);
// The add-on product of the main product's size, following the half-dose links; the add-on product
// itself when the chain ends, loops or meets an unknown product.
int AddonVariantForSize(int addon_product, int main_product);
