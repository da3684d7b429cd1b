/*
 * Builds and runs the selling part of a product form: prices, taxes, groups, unit, printing zone,
 * type and colour, with the shared buttons and the scale entries. SellingFields adds its widgets
 * to the window and fills the lists from the parameter tables; Show then puts a record's values
 * into them and Read takes them back. A value that its list does not offer is shown as no
 * selection, and Read then keeps what the record had. The scale functions write into text boxes,
 * so a weight reaches the record only when the form is read.
 */
#include "backoffice/catalogue/selling_fields_screen.h"

#include <cmath>

#include "backoffice/editing/record_editor_screen.h"
#include "backoffice/params/param_lists_screen.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/display.h"
#include "screen/entry_dialog.h"
#include "screen/message_dialog.h"
#include "service/request/scale_weight.h"
#include "shop/param_table.h"

namespace {

constexpr CommandCode kColour = 65;
constexpr int kTypeOffset = 14;
// Prices are compared with this and not with exact zero, to allow for rounding in the sum. It lies
// far below 0.0001, the smallest price that four decimals can express.
constexpr double kNoPrice = 0.000001;
constexpr int kPriceLevels = 5;

// The boxes fill a grid of two columns and three rows, counted from n = 1 because the first cell
// holds the Selling Prices caption. Level 0 gives n = 1 at column 23, row 23; level 2 gives n = 3
// at column 34, row 17; level 4 gives n = 5 at column 34, row 29.
TextBox& PriceBox(Window& window, int shift, int level) {
  const int n = level + 1;
  const auto name = FindParamRow(param::kPriceType, n);
  // A price type without a row or with an empty description is captioned by its number, so the box
  // is never left unnamed.
  const std::string caption =
      name && !name->description.empty() ? name->description : Format("%d", n);
  return window.Add<TextBox>(
      {23 + 11 * (n / 3) - shift, 17 + 6 * (n % 3), 10}, caption,
      TextBoxOptions{
          .format = FieldFormat::kAmount, .code = kPlainField, .max_length = 12, .decimals = 4});
}

// The selected code is saved before the clearing and selected again afterwards, so a refill does
// not lose the user's choice while that rate still exists. Deleted rates are not offered.
void FillTaxList(Lista& list) {
  const CommandCode selected = list.SelectedCode();
  list.Clear();
  for (const ParamRow& rate : gtrltprm.RowsWithKey(std::string(param::kTaxRate))) {
    if (rate.deleted) continue;
    list.AddItem(Format("%s %s%%", rate.description, FormatDoubleShort(rate.param_value)),
                 ListItemCode(ParseInt(rate.code)));
  }
  list.SelectCode(selected);
}

}  // namespace

namespace catalogue_file {

namespace {
constexpr int kShift = 5;
constexpr ButtonFace kForwardFace = ButtonFace{Icon::kRight};
constexpr ButtonFace kBackFace = ButtonFace{Icon::kLeft};
}  // namespace

// The number of columns by which the form moves left in portrait. The buttons also derive their
// width from it, so a new shift changes both.
int PortraitShift() { return PortraitScreen() ? kShift : 0; }

// The width is 9 in landscape and 9 - (5 + 1) / 2 = 6 in portrait, and the second column starts at
// 2 + width, so at 11 or 8. As an assistant the form shows forward and back arrows in place of the
// faces passed in; the commands and keys stay the same.
Buttons::Buttons(Window& window, int row, bool assistant, ButtonFace ok_face,
                 ButtonFace cancel_face)
    : ok(window.Add<Botao>(CellRect{1, row, 9 - (PortraitShift() + 1) / 2, 6}, "OK", kOk,
                           assistant ? kForwardFace : ok_face, key::kEnter)),
      advanced(window.Add<Botao>(
          CellRect{11 - (PortraitShift() + 1) / 2, row + 7, 9 - (PortraitShift() + 1) / 2, 6},
          "Advanced", kAdvanced, ButtonFace{}, key::kF2)) {
  const int width = 9 - (PortraitShift() + 1) / 2;
  window.Add<Botao>(CellRect{2 + width, row, width, 6}, "Help", kHelp, ButtonFace{}, key::kF1);
  window.Add<Botao>(CellRect{1, row + 7, width, 6}, "Cancel", kCancel,
                    assistant ? kBackFace : cancel_face, key::kEscape);
  // As a toggle the button keeps its state between presses, which ActOnSharedPress reads to choose
  // the page.
  advanced.SetMode(ButtonMode::kToggle);
}

// Returns true after the two scale commands, even if the scale had no reading and the box is
// unchanged. Switching the page returns false, just like a press that is not handled here.
bool ActOnSharedPress(CommandCode pressed, Window& window, const Botao& advanced, TextBox& tare,
                      TextBox& unit_weight) {
  switch (pressed) {
    case kTare: TakeScaleTare(tare); return true;
    case kUnitWeight: TakeScaleUnitWeight(unit_weight); return true;
    case kAdvanced: window.ShowPage(advanced.down() ? kAdvancedPage : kBasicPage); return false;
    default: return false;
  }
}

}  // namespace catalogue_file

void ShowListCode(Lista& list, CommandCode code) {
  // A code that is not in the list clears the selection. Otherwise the choice of the record shown
  // before could remain and be read into this one.
  if (!list.SelectCode(code)) list.SelectNone();
}

// The counterpart of ShowListCode: with nothing selected the record's own number is kept. If a
// product has group 7 and that group is no longer listed, Show selects nothing and Read leaves 7
// in place.
int ChosenNumber(const Lista& list, int kept) {
  return list.SelectedCode() == kNoCommand ? kept : ListItemNumber(list.SelectedCode());
}

SellingFields::SellingFields(Window& window, int shift, std::span<const TypeChoice> types,
                             int fraction_decimals)
    : accounting(window.Add<Lista>({22 - shift, 9, 14, 6}, "Type")),
      fraction(window.Add<TextBox>({37 - shift, 9, 11}, "Fraction\acontab",
                                   TextBoxOptions{.format = FieldFormat::kNumber,
                                                  .code = kPlainField,
                                                  .max_length = 5,
                                                  .decimals = fraction_decimals})),
      units(window.Add<Lista>({49 - shift, 9, 12, 6}, "Unit")),
      comission(window.Add<Lista>({46 - shift, 16, 15, 6}, "Comission Group")),
      discount(window.Add<Lista>({46 - shift, 23, 15, 6}, "Discount Group")),
      table_tax(window.Add<Lista>({46 - shift, 30, 15, 6}, "Normal Tax")),
      direct_tax(window.Add<Lista>({46 - shift, 37, 15, 6}, "Take-out Tax")),
      colour(window.Add<ColorBox>({38 - shift, 37}, 0,
                                  ColorBoxOptions{.editable = true, .code = kColour})),
      zone(window.Add<Lista>({22 - shift, 37, 14, 6}, "Printing Zone")),
      type(window.Add<Lista>({22 - shift, 44, 17, 6}, "Product Type")) {
  // The raised frame spans 23 columns from 22, enough for both price columns, since the second
  // starts at 34 and is 10 wide.
  window.Add<Relevo>({22 - shift, 16, 23, 20});
  window.Add<Texto>({23 - shift, 17}, "Selling",
                    TextoOptions{.font = FontSize::kTwoRows, .width = 10});
  window.Add<Texto>({23 - shift, 20}, "Prices",
                    TextoOptions{.font = FontSize::kTwoRows, .width = 10});
  // A new product has the first price only: the levels left at nothing sell it for nothing.
  window.Add<Texto>({23 - shift, 35}, "A price left at 0.00 sells free", TextoOptions{.width = 21});
  // The boxes are stored in order of level, and Show and Read match prices[level] with
  // values.prices[level] by that index.
  for (int level = 0; level < kPriceLevels; ++level)
    prices.push_back(&PriceBox(window, shift, level));
  accounting.AddItem(TranslateText("Whole"), ListItemCode(0));
  accounting.AddItem(TranslateText("Fraction"), ListItemCode(1));
  for (const TypeChoice& choice : types) {
    // The type list's codes are made with kTypeOffset, so whoever selects in it must pass the same
    // offset, as Show and RefuseInformationPrices do.
    type.AddItem(TranslateText(choice.text), ListItemCode(choice.value, kTypeOffset));
  }
  Refill();
}

// Reloads the lists that come from parameters, for the first time in the constructor. The
// accounting and type lists have fixed items and are not touched.
void SellingFields::Refill() {
  const CommandCode unit_selected = units.SelectedCode();
  units.Clear();
  unit_codes_.clear();
  for (const ParamRow& row : gtrltprm.RowsWithKey(std::string(param::kUnit))) {
    if (row.deleted) continue;
    // A unit's code is text and cannot be an item code, so the item carries its index in
    // unit_codes_ instead. The list and the vector must grow together: a deleted row is skipped
    // before either, or later units would read back as their neighbours.
    units.AddItem(row.description, ListItemCode(static_cast<int>(unit_codes_.size())));
    unit_codes_.push_back(row.code);
  }
  units.SelectCode(unit_selected);
  FillParamList(comission, param::kProductComissionGroup);
  FillParamList(discount, param::kProductDiscountGroup);
  FillTaxList(table_tax);
  FillTaxList(direct_tax);
  FillParamList(zone, param::kPrintingZone);
}

void SellingFields::Show(const Values& values) {
  ShowListCode(accounting, ListItemCode(values.accounting_type));
  fraction.SetNumber(values.radio_conversion);
  int position = -1;
  for (std::size_t at = 0; at < unit_codes_.size(); ++at) {
    // Both sides are trimmed, so padding in a stored code does not hide the match. If no unit
    // matches, position stays at -1 and nothing is selected.
    if (StrTrim(unit_codes_[at]) == StrTrim(values.unit)) position = static_cast<int>(at);
  }
  ShowListCode(units, position < 0 ? kNoCommand : ListItemCode(position));
  ShowListCode(comission, ListItemCode(values.comission_group));
  ShowListCode(discount, ListItemCode(values.discount_group));
  ShowListCode(table_tax, ListItemCode(values.table_tax));
  ShowListCode(direct_tax, ListItemCode(values.direct_tax));
  ShowListCode(zone, ListItemCode(values.print_zone));
  colour.SetColour(values.button_color);
  ShowListCode(type, ListItemCode(values.product_type, kTypeOffset));
  for (int level = 0; level < kPriceLevels; ++level) prices[level]->SetNumber(values.prices[level]);
}

void SellingFields::Read(Values& values) const {
  values.accounting_type = ChosenNumber(accounting, values.accounting_type);
  values.radio_conversion = fraction.GetNumber();
  // With no unit selected this gives -1, which fails the range test, so the record keeps its unit
  // even when that unit is no longer listed.
  const int position = ChosenNumber(units, -1);
  if (position >= 0 && position < static_cast<int>(unit_codes_.size())) {
    values.unit = unit_codes_[position];
  }
  values.comission_group = ChosenNumber(comission, values.comission_group);
  values.discount_group = ChosenNumber(discount, values.discount_group);
  values.table_tax = ChosenNumber(table_tax, values.table_tax);
  values.direct_tax = ChosenNumber(direct_tax, values.direct_tax);
  values.print_zone = ChosenNumber(zone, values.print_zone);
  values.button_color = colour.colour();
  values.product_type = ShownType().value_or(values.product_type);
  for (int level = 0; level < kPriceLevels; ++level)
    values.prices[level] = prices[level]->GetNumber();
}

std::optional<int> SellingFields::ShownType() const {
  if (type.SelectedCode() == kNoCommand) return std::nullopt;
  return ListItemNumber(type.SelectedCode());
}

// Returns true when it has refused: the type is information and the prices add up to more than
// nothing. It then tells the user and sets the type back to normal, leaving the prices as typed.
// With no type selected the comparison is false and nothing is refused.
bool SellingFields::RefuseInformationPrices() {
  if (ShownType() != static_cast<int>(ProductType::kInformation)) return false;
  double sum = 0;
  for (const TextBox* price : prices) sum += price->GetNumber();
  if (sum <= kNoPrice) return false;
  ShowErrorDialog(ErrorType::kDatabase, "Information articles must not have price.");
  type.SelectCode(ListItemCode(static_cast<int>(ProductType::kNormal), kTypeOffset));
  return true;
}

void EnableScaleButtons(Botao& tare, Botao& unit_weight) {
  const bool scale = ScaleDriverCount > 0;
  tare.SetEnabled(scale);
  unit_weight.SetEnabled(scale);
}

// Without a reading the box keeps what it had, so a silent scale does not wipe a tare typed by
// hand.
void TakeScaleTare(TextBox& tare) {
  if (const ScaleReading reading = LastScaleWeight(); reading.present) {
    tare.SetNumber(reading.weight);
  }
}

void TakeScaleUnitWeight(TextBox& unit_weight) {
  // The count is asked first and the weight read afterwards, so the reading is the one current
  // when the user answers. A reading of 12 for 4 pieces gives 3 each; a count of 0 leaves the box
  // alone and avoids the division by zero.
  const int pieces = AskInteger("Quantity", 4);
  if (const ScaleReading reading = LastScaleWeight(); pieces != 0 && reading.present) {
    unit_weight.SetNumber(reading.weight / pieces);
  }
}
