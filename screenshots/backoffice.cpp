// The back office, with a few rows of a small restaurant.

#include <tuple>

#include "backoffice/catalogue/exclusions_screen.h"
#include "backoffice/catalogue/image_selection_dialog.h"
#include "service/request/promotion_choice_dialog.h"
#include "backoffice/catalogue/promotions_screen.h"
#include "backoffice/documents/attributes_screen.h"
#include "backoffice/documents/doc_series_dialog.h"
#include "shop/document_series.h"
#include "service/closing/fiscal_data_dialog.h"
#include "backoffice/loyalty/loyalty_points_screen.h"
#include "backoffice/menus/files_menu_screen.h"
#include "backoffice/site/area_configuration_screen.h"
#include "backoffice/site/general_definitions_screen.h"
#include "backoffice/site/ini_editor_screen.h"
#include "backoffice/menus/tables_menu_screen.h"
#include "backoffice/params/param_editors_screen.h"
#include "backoffice/site/setup_wizard_screen.h"
#include "backoffice/payment/payment_methods_screen.h"
#include "core/country.h"
#include "core/settings.h"
#include "screenshot.h"
#include "service/tables/mesa.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/shared_values.h"

namespace {

// Pictures are drawn without a site, so keys are only set in memory.
void SetKey(std::string_view key, int value, std::string_view text = {}) {
  // A key set twice keeps the later row. Number keys leave the text empty, and text keys such as
  // ATRIB1 pass 0 as the number.
  gtrlsc01.InsertOrUpdate({kWholeSite, std::string(key), std::string(text), value});
}

// Shared by the exclusions and both promotion pictures. It takes product codes 1 to 8, nine family
// codes from 100 to 302 and areas 1 to 3, so a caller adding rows needs other codes, as with
// product 20 and family 203, or must use InsertOrUpdate to replace one. The unnamed namespace
// keeps it apart from the function of the same name in catalogue.cpp.
void AddCatalogue() {
  const std::pair<int, const char*> families[] = {
      {100, "Starters"}, {101, "Soups"}, {102, "Salads"}, {200, "Mains"}, {201, "Fish"},
      {202, "Meat"},     {300, "Drinks"}, {301, "Wines"}, {302, "Soft drinks"}};
  for (const auto& [code, name] : families) {
    gtrlmfam.Insert(FamilyRow{.code = code, .name = name, .short_name = name});
  }
  const char* products[] = {"Green soup", "Bread",       "Olives",   "Grilled cod",
                            "Steak",      "House white", "Lemonade", "Espresso"};
  int code = 1;
  for (const char* name : products) {
    ProductRow product;
    product.code = code;
    // The increment comes last, after both fields have taken the same number: Green soup gets 1
    // and 1, Bread 2 and 2, Espresso 8 and 8.
    product.order_code = code++;
    product.short_name = name;
    product.forsale = true;
    gtrlmart.Insert(product);
  }
  // The first element names the pair type and the others convert to it. The trailing underscore
  // keeps the name apart from the product counter above.
  for (const auto& [code_, name] : {std::pair{1, "Ana"}, {2, "Rui"}, {3, "Marta"}}) {
    EmployeeRow employee;
    employee.code = code_;
    employee.internal_name = name;
    gtrlmemp.Insert(employee);
  }
  gtrltloc.Insert(AreaRow{.code = 1, .description = "Dining room"});
  gtrltloc.Insert(AreaRow{.code = 2, .description = "Terrace"});
  gtrltloc.Insert(AreaRow{.code = 3, .description = "Take-away"});
  gtrltpos.Insert(TerminalRow{.mpos_codg = 1, .mpos_nome = "Counter"});
  gtrltpos.Insert(TerminalRow{.mpos_codg = 2, .mpos_nome = "Bar"});
  // The numbers point at rows added above: area 2 is the Terrace and product 4 the Grilled cod.
  gtrlexcl.Insert({2, ExclusionKind::kArea, 4, ExcludedEntity::kProduct});
}

// Debit is the one method whose parent is another, Cards, whose symbol B it shares; the other
// three are their own parents.
void AddPaymentMethods() {
  const struct {
    int code, parent;
    const char* name;
    const char* symbol;
  } methods[] = {{1, 1, "Cash", "A"}, {2, 2, "Cards", "B"}, {3, 2, "Debit", "B"},
                 {4, 4, "Client account", "C"}};
  for (const auto& m : methods) {
    PaymentMethodRow method;
    method.code = m.code;
    method.parent = m.parent;
    method.name = m.name;
    method.psymbol = m.symbol;
    // The first two letters of the name, so Client account gives "Cl" and Debit gives "De".
    // Nothing makes them unique: Cash and Cards both give "Ca".
    method.sigla = std::string(m.name).substr(0, 2);
    method.rate = 1;
    method.forpay = true;
    method.forfc = true;
    // True for code 1 alone, which is Cash.
    method.change = m.code == 1;
    paymentmethod.Insert(method);
  }
}

// Shared by the two attribute pictures. The ATRD row holds the attribute Channel, and the two ATR1
// rows hold Phone and Web. Both keys at the end carry their data in the text, with 0 as the
// number.
void AddAttributes() {
  gtrltprm.Insert(ParamRow{.param_type = "ATRD", .code = "1", .description = "Channel",
                           .param_value = 1});
  gtrltprm.Insert(ParamRow{.param_type = "ATR1", .code = "1", .description = "Phone",
                           .param_value = 1});
  gtrltprm.Insert(ParamRow{.param_type = "ATR1", .code = "2", .description = "Web",
                           .param_value = 1});
  SetKey("ATRIB1", 0, "1 29 40 6 0");
  SetKey("ATRIBJ", 0, "48 36");
}

const Screenshot kFiles("files-menu", [] {
  SetKey("EXPRT6", 1);
  FilesMenu(0);
});
// These areas reuse codes 1 and 2 of AddCatalogue, so this picture inserts its own rows and does
// not call it. The two table ranges, 1:20 and 21:30, do not overlap.
const Screenshot kAreaConfiguration("area-configuration", [] {
  gtrltloc.Insert({.code = 1, .description = "Hall", .tables = "1:20"});
  gtrltloc.Insert({.code = 2, .description = "Terrace", .tables = "21:30"});
  AreaConfigurationScreen();
});
const Screenshot kGeneralDefinitions("general-definitions", [] { GeneralDefinitionsScreen(); });
const Screenshot kSettingsEditor("settings-editor", [] { IniEditorScreen(); });
const Screenshot kTables("tables-menu", [] { TablesMenu(); });
const Screenshot kExclusions("exclusions", [] {
  AddCatalogue();
  ExclusionsScreen();
});
const Screenshot kPromotions("promotions", [] {
  AddCatalogue();
  // Family 203 is not among those of AddCatalogue, and the Lunch menu below is its one product.
  // The shared value PromoFamilia, set before the screen opens, names the same code.
  gtrlmfam.Insert(FamilyRow{.code = 203, .name = "Menus", .short_name = "Menus"});
  ProductRow menu;
  menu.code = menu.order_code = 20;
  menu.short_name = "Lunch menu";
  menu.family_code = 203;
  menu.forsale = true;
  gtrlmart.Insert(menu);
  // Both rows put a product at position 1 of menu 20, so that position offers a choice: Green soup
  // at no cost of its own, or Grilled cod with a cost of 1.50.
  gtrlprom.Insert({.menu_code = 20, .product_pos = 1, .product_code = 1});
  gtrlprom.Insert({.menu_code = 20, .product_pos = 1, .product_code = 4, .cost = 1.50});
  SetSharedInt("PromoFamilia", 203, Broadcast::kNo);
  PromotionsScreen();
});
const Screenshot kPromotionChoice("promotion-choice", [] {
  AddCatalogue();
  for (int code = 1; code <= 8; ++code) {
    // The products already exist, so each is read back, changed and stored again, which keeps the
    // names AddCatalogue gave it. The blank row would be used only if a code were absent. The
    // price equals the code, so Grilled cod, product 4, costs 4.
    ProductRow product = gtrlmart.FindByKey(code).value_or(ProductRow{});
    product.button_name = product.short_name;
    product.price1 = code;
    gtrlmart.InsertOrUpdate(product);
    // Products 1 to 5 share position 1 and products 6 to 8 share position 2. Product 4 alone
    // carries a cost, 1.50; the others get 0.
    gtrlprom.Insert({.menu_code = 20, .product_pos = code <= 5 ? 1 : 2, .product_code = code,
                     .cost = code == 4 ? 1.50 : 0});
  }
  ProductRow menu;
  menu.code = menu.order_code = 20;
  menu.short_name = "Lunch menu";
  menu.price1 = 12.50;
  menu.forsale = true;
  gtrlmart.Insert(menu);
  // Area 1 is already in the table from AddCatalogue, so the row is replaced, this time with a
  // price type. The table built below sits in this area.
  gtrltloc.InsertOrUpdate(AreaRow{.code = 1, .description = "Dining room", .price_type = 1});
  auto table = std::make_unique<Mesa>();
  table->state.number = 5;
  table->state.area = 1;
  // Ownership moves into AddMesa and leaves the pointer empty, so the number and area are set
  // first and the table is used afterwards through the returned reference.
  const Mesa& mesa = AddMesa(std::move(table));
  std::vector<int> open;
  // The call is made only to draw the window, so its result is dropped explicitly. Here 20 is the
  // Lunch menu's code, and the list of open items starts empty.
  static_cast<void>(ChoosePromotionProducts(20, 1, mesa, 1, open, mesa.Area()));
});
const Screenshot kPaymentMethods("payment-methods", [] {
  AddPaymentMethods();
  PaymentMethodsScreen();
});
const Screenshot kPoints("points", [] {
  SetKey("PNTACT", 1);
  // The value is stored as text, "10.00", with 0 as the number; the two keys around it hold plain
  // numbers.
  SetKey("PNTVAL", 0, "10.00");
  SetKey("PNTRND", 1);
  LoyaltyPointsConfigScreen();
});
const Screenshot kAttributes("attributes", [] {
  AddAttributes();
  AttributesScreen();
});
const Screenshot kAttributeInterface("attribute-interface", [] {
  AddAttributes();
  EditAttributeInterface();
});
const Screenshot kFiscalData("fiscal-data", [] {
  // The order matters: ReadCountrySetting has to run after the setting changes and before the
  // dialog opens, or the dialog would be drawn with the country read earlier.
  ProgramSettings.SetString("Country", "PT");
  ReadCountrySetting();
  std::string number;
  FiscalDataDialog(false, 1, number, 4, "500000000", "Test Buyer", "Rua Nova 12", true, false);
});
const Screenshot kDocSeries("doc-series", [] {
  // A fixed business day, so the dialog does not depend on the date of the run.
  gtrldata.Insert({DateToDayNumber({2027, 3, 6})});
  gtrltprm.InsertOrUpdate(ParamRow{.param_type = "DSMK", .description = "yyss"});
  DocSeriesDialog();
});
const Screenshot kImages("image-selection", [] {
  std::string name;
  ImageSelectionDialog(name);
});

}  // namespace

// The parameter lists, with the groups of a small restaurant.
void AddGroups() {
  // The first tuple fixes the type for the rest, all const char*. One call fills every group the
  // four pictures below need, though each edits its own parameter type.
  for (const auto& [type, code, name] :
       {std::tuple{"GDSC", "1", "Regulars"}, {"GDSC", "2", "Staff"}, {"GDSC", "3", "Monthly"},
        {"GDSA", "1", "Drinks"}, {"GDSA", "2", "Food"}, {"GDSA", "10", "Desserts"},
        {"UNID", "UN", "Unit"}, {"UNID", "KG", "Kilogram"}, {"UNID", "LT", "Litre"},
        {"NACS", "1", "Manager"}, {"NACS", "2", "Waiter"}}) {
    gtrltprm.Insert(ParamRow{.param_type = type, .code = code, .description = name});
  }
  // The loop sets only type, code and description, so Monthly is written a second time to give it
  // a text. InsertOrUpdate replaces the row of the same type and code.
  gtrltprm.InsertOrUpdate(ParamRow{.param_type = "GDSC", .code = "3", .description = "Monthly",
                                   .text = "1"});
  // Cells of the discount matrix, with values 10 and 20 under two-digit codes; the groups they
  // combine are the GDSA and GDSC rows above.
  gtrltprm.Insert(ParamRow{.param_type = "GDSM", .code = "21", .param_value = 10});
  gtrltprm.Insert(ParamRow{.param_type = "GDSM", .code = "22", .param_value = 20});
}

const Screenshot kDiscountGroups("param-code-name", [] {
  AddGroups();
  EditParamCodeNameTable(5025, "Client Discount Group", "GDSC", 1, 99, 0, true);
});
const Screenshot kAccessLevels("param-code-name-values", [] {
  AddGroups();
  EditParamCodeNameValues(5028, "Access Levels", "NACS", 1, 99, true);
});
const Screenshot kUnits("param-text-code", [] {
  AddGroups();
  EditParamTextCodeTable(5032, "Measurement Units", "UNID", 2, 10);
});
const Screenshot kDiscountMatrix("param-matrix", [] {
  AddGroups();
  // The first type, GDSM, holds the cells and the other two the groups along the sides. The
  // doubled backslash puts a single one in the title.
  EditParamMatrix(5027, "Client\\Product Discount", "GDSM", "GDSA", "GDSC");
});

// The assistant's samples are those beside the program, where the pictures are drawn.
const Screenshot kSetupDatabase("setup-database", [] { SetupWizardDatabasePage(); });
const Screenshot kSetupTerminal("setup-terminal", [] { SetupWizardTerminalPage(); });
