#pragma once

// The fields that a family hands to its new products and a product sells with, as the family file
// and the product file show them on their basic page, and the scale buttons of their advanced
// page. A list shows no selection for a stored value that it has no item for, and such a value is
// kept until the operator chooses another.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "screen/widgets.h"
#include "tabledb/dictionary/catalogue.h"

// The plain selections of the catalogue screens: list items, fields and boxes whose code's low
// four bits are 15 change nothing until another press.
inline constexpr CommandCode kPlainField = 15;

// The codes, pages and faces that the product file and the family file share.
namespace catalogue_file {
enum Command : CommandCode {
  kOk = 1,
  kList = 2,
  kCancel = 17,
  kHelp = 33,
  kAdvanced = 49,
  kNew = 81,
  kDelete = 97,
  kTare = 161,
  kUnitWeight = 177,
  kListings = 193,
};
inline constexpr int kBasicPage = 1;
inline constexpr int kAdvancedPage = 2;
inline constexpr int kSizeOffset = 15;
inline constexpr ButtonFace kScaleFace = {Icon::kScale, colour::kDefault};

// A portrait screen is 60 cells wide: there the list and its buttons give up some of theirs, and
// the fields stand this many columns further left.
int PortraitShift();

// OK, Help, Cancel and the Advanced toggle, two rows of two from `row` under the list. In the
// start-up assistant OK and Cancel are its forward and back arrows.
struct Buttons {
  Buttons(Window& window, int row, bool assistant, ButtonFace ok_face, ButtonFace cancel_face);
  Botao& ok;
  Botao& advanced;
};

// The presses that both files answer alike: the scale buttons, which fill a field, and the
// Advanced toggle, which shows the page. True when a field was filled and is to be written back.
bool ActOnSharedPress(CommandCode pressed, Window& window, const Botao& advanced, TextBox& tare,
                      TextBox& unit_weight);
}  // namespace catalogue_file

struct TypeChoice {
  int value;
  std::string_view text;
};

class SellingFields {
 public:
  // `types` are the product types that the list offers; `fraction_decimals` those of the fraction.
  // Every widget stands `shift` columns left of its usual place.
  SellingFields(Window& window, int shift, std::span<const TypeChoice> types,
                int fraction_decimals);

  // The values shown in each list; the units, taxes and zones are read again.
  void Refill();

  struct Values {
    int accounting_type = 0;
    std::string unit;
    double radio_conversion = 0;
    int comission_group = 0;
    int discount_group = 0;
    int table_tax = 0;
    int direct_tax = 0;
    int print_zone = 0;
    int button_color = 0;
    int product_type = 0;
    double prices[5] = {};
  };
  void Show(const Values& values);
  // The widgets over `values`, which keep what a list without a selection cannot say.
  void Read(Values& values) const;

  // The type that the list shows now; nothing without a selection.
  std::optional<int> ShownType() const;
  // "Information articles must not have price.": the type goes back to Normal.
  bool RefuseInformationPrices();

  Lista& accounting;
  TextBox& fraction;
  Lista& units;
  std::vector<TextBox*> prices;
  Lista& comission;
  Lista& discount;
  Lista& table_tax;
  Lista& direct_tax;
  ColorBox& colour;
  Lista& zone;
  Lista& type;

 private:
  std::vector<std::string> unit_codes_;
};

// Shows a list's stored code, or no selection when it has no item for it.
void ShowListCode(Lista& list, CommandCode code);
// The number of the item chosen in a list of parameter rows; `kept` when none is chosen.
int ChosenNumber(const Lista& list, int kept);

// The tare and unit-weight buttons, disabled while no scale driver runs here.
void EnableScaleButtons(Botao& tare, Botao& unit_weight);
// The scale's last weight into the tare, when there is one.
void TakeScaleTare(TextBox& tare);
// The weight divided by a number of pieces that the operator types, when both are there.
void TakeScaleUnitWeight(TextBox& unit_weight);
