/*
 * Shows the menu of the shop's code lists and opens an editor for the button pressed. TablesMenu
 * draws three framed groups, adds the buttons from a local table and loops on Window::Run; Open
 * turns the code into a call. Many lists differ just in type, title, help topic and code range, so
 * they share the generic EditParam editors, while others have a screen of their own. On leaving,
 * the escape is cleared so that FilesMenu, which also tests ExitRequested, does not end along with
 * this menu.
 */
#include "backoffice/menus/tables_menu_screen.h"

#include "backoffice/documents/attributes_screen.h"
#include "backoffice/params/address_zones_screen.h"
#include "backoffice/params/param_editors_screen.h"
#include "backoffice/params/tax_rates_screen.h"
#include "backoffice/payment/payment_methods_screen.h"
#include "screen/widgets.h"
#include "shop/param_table.h"

namespace {

enum Command : CommandCode {
  kPriceTypes = 1,
  kTaxRates = 2,
  kPaymentMethods = 3,
  kZones = 4,
  kSizes = 5,
  kStandardComission = 6,
  kClientQualities = 7,
  kClientDiscountGroups = 8,
  kProductDiscountGroups = 9,
  kDiscountMatrix = 10,
  kAccessLevels = 11,
  kEmployeeComissionGroups = 12,
  kProductComissionGroups = 13,
  kComissionMatrix = 14,
  kUnits = 15,
  kAttributes = 16,
  kFaceValues = 17,
};

// Topics for the generic editors opened below. The screens called without arguments take none from
// here, and "Facevalues" passes kNoHelpTopic.
enum Help : HelpTopicNumber {
  kPriceTypesHelp = 5021,
  kClientQualitiesHelp = 5024,
  kClientDiscountGroupsHelp = 5025,
  kProductDiscountGroupsHelp = 5026,
  kDiscountMatrixHelp = 5027,
  kAccessLevelsHelp = 5028,
  kEmployeeComissionGroupsHelp = 5029,
  kProductComissionGroupsHelp = 5030,
  kComissionMatrixHelp = 5031,
  kUnitsHelp = 5032,
  kSizesHelp = 5071,
  kStandardComissionHelp = 5074,
};

// A code without a case falls through the switch and does nothing, so the menu is simply shown
// again.
void Open(CommandCode code) {
  // Gives a name to the last bool of EditParamCodeNameValues: kAmount shows a "Cost" in amount
  // format, !kAmount a "Value" in number format.
  constexpr bool kAmount = true;
  switch (code) {
    case kAccessLevels:
      EditParamCodeNameValues(kAccessLevelsHelp, "Access Levels", param::kAccessLevel, 1, 99,
                              kAmount);
      break;
    case kEmployeeComissionGroups:
      EditParamCodeNameTable(kEmployeeComissionGroupsHelp, "Employee Comission Group",
                             param::kEmployeeComissionGroup, 1, 9);
      break;
    case kProductComissionGroups:
      EditParamCodeNameTable(kProductComissionGroupsHelp, "Product Comission Group",
                             param::kProductComissionGroup, 1, 9);
      break;
    case kComissionMatrix:
      // The type after the matrix supplies the columns and the last one the rows: product groups
      // across, employee groups down. The order matters beyond the layout, because the row's code
      // goes first into FormatMatrixCellCode; swapped types would look stored values up under
      // other codes. Both types need at least one entry, or the editor shows an error and returns.
      EditParamMatrix(kComissionMatrixHelp, "Employee\\Products Comission", param::kComissionMatrix,
                      param::kProductComissionGroup, param::kEmployeeComissionGroup);
      break;
    case kStandardComission:
      EditParamCodeNameValues(kStandardComissionHelp, "Standard Comissions",
                              param::kStandardComission, 1, 9, !kAmount);
      break;
    case kClientQualities:
      EditParamCodeNameTable(kClientQualitiesHelp, "Client Quality", param::kClientQuality, 1, 9);
      break;
    case kClientDiscountGroups:
      // The 0 is code_width, spelled out to reach deferred_box after it. With width 0 the codes
      // are stored plain, as "7". This call alone asks for the "Deferred" box, whose flag
      // FillClientDiscountGroups uses to leave a group out.
      EditParamCodeNameTable(kClientDiscountGroupsHelp, "Client Discount Group",
                             param::kClientDiscountGroup, 1, 99, 0, true);
      break;
    case kProductDiscountGroups:
      EditParamCodeNameTable(kProductDiscountGroupsHelp, "Product Discount Group",
                             param::kProductDiscountGroup, 1, 99);
      break;
    case kDiscountMatrix:
      EditParamMatrix(kDiscountMatrixHelp, "Client\\Product Discount", param::kDiscountMatrix,
                      param::kProductDiscountGroup, param::kClientDiscountGroup);
      break;
    case kPriceTypes:
      EditParamCodeNameTable(kPriceTypesHelp, "Type of Price Used", param::kPriceType, 1, 5);
      break;
    case kPaymentMethods: PaymentMethodsScreen(); break;
    case kTaxRates: TaxRatesScreen(); break;
    case kAttributes: AttributesScreen(); break;
    case kSizes: EditParamCodeNameTable(kSizesHelp, "Product Sizes", param::kSize, 1, 9); break;
    case kUnits:
      // The 2 and 10 are lengths here, not a range of codes: on saving, a code is cut to 2
      // characters and a name to 10.
      EditParamTextCodeTable(kUnitsHelp, "Measurement Units", param::kUnit, 2, 10);
      break;
    case kZones: AddressZonesScreen(); break;
    case kFaceValues:
      EditParamCodeNameValues(kNoHelpTopic, "Facevalues", param::kFaceValue, 1, 99, !kAmount);
      break;
  }
}

void AddGroup(Window& window, CellPoint caption, std::string_view text, CellRect frame) {
  window.Add<Texto>(caption, text, TextoOptions{.font = FontSize::kNormal});
  window.Add<Relevo>(frame);
}

}  // namespace

void TablesMenu() {
  Window window({3, 7, 58, 42}, "Tables\adata");
  AddGroup(window, {1, 1}, "Employees", {1, 3, 56, 8});
  AddGroup(window, {1, 12}, "Clients", {1, 14, 56, 8});
  AddGroup(window, {1, 24}, "Miscelaneous", {1, 26, 56, 15});
  // Places are window cells, so moving a group's frame means moving its buttons too. The third
  // frame starts at row 26 and is 15 high, down to row 40, which leaves room for two button rows,
  // 27 to 32 and 34 to 39.
  const struct {
    const char* caption;
    Command code;
    CellRect place;
  } buttons[] = {
      {"Access\\Levels", kAccessLevels, {2, 4, 10, 6}},
      {"Comission\\Groups", kEmployeeComissionGroups, {13, 4, 10, 6}},
      {"Product\\Groups", kProductComissionGroups, {24, 4, 10, 6}},
      {"Comissions\\Matrix", kComissionMatrix, {35, 4, 10, 6}},
      {"Standard\\Comission", kStandardComission, {46, 4, 10, 6}},
      {"Client\\Qualities", kClientQualities, {2, 15, 12, 6}},
      {"Discount\\Groups", kClientDiscountGroups, {15, 15, 13, 6}},
      {"Product\\Groups", kProductDiscountGroups, {29, 15, 13, 6}},
      {"Discount\\Matrix", kDiscountMatrix, {43, 15, 13, 6}},
      {"Price\\Types", kPriceTypes, {2, 27, 12, 6}},
      {"Payment\\Methods", kPaymentMethods, {15, 27, 13, 6}},
      {"Tax\\Rates", kTaxRates, {29, 27, 13, 6}},
      {"Atributes", kAttributes, {43, 27, 13, 6}},
      {"Sizes", kSizes, {2, 34, 12, 6}},
      {"Measurement\\Units", kUnits, {15, 34, 13, 6}},
      {"Zones", kZones, {29, 34, 13, 6}},
      {"Facevalues", kFaceValues, {43, 34, 13, 6}},
  };
  for (const auto& button : buttons) window.Add<Botao>(button.place, button.caption, button.code);

  // An exit request made in this window skips Open, and one left by an opened editor stops the
  // loop before the window runs again. Both paths reach ClearEscape.
  while (!ExitRequested()) {
    const CommandCode pressed = window.Run({.exitable = true});
    if (!ExitRequested()) Open(pressed);
  }
  // Back goes to the Files menu; a mode of the toolbar goes on.
  ClearEscape();
}
