// The catalogue's files: products, families, units and compositions, fast pages and storage.

#include "backoffice/catalogue/cost_centres_screen.h"
#include "backoffice/catalogue/family_file_screen.h"
#include "backoffice/catalogue/fast_pages_screen.h"
#include "backoffice/catalogue/happy_hour_screen.h"
#include "backoffice/catalogue/products_in_automatic_screen.h"
#include "backoffice/catalogue/product_composition_screen.h"
#include "backoffice/catalogue/product_file_screen.h"
#include "cash/listing_columns_dialog.h"
#include "cash/listings_dialog.h"
#include "screen/input.h"
#include "screen/keys.h"
#include "screenshot.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/printing.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/shared_values.h"

namespace {

// The codes here are the ones the catalogue rows use: unit UN, taxes 1 and 2, and the printing
// zones. Only the two TIVA rows have a value other than 0. The ZIMP codes are written with a
// leading space, " 1" and " 2", while families and products store the zone as a plain number.
void AddParams() {
  const struct {
    const char* type;
    const char* code;
    const char* description;
    double value;
  } params[] = {{"TPRC", "1", "Table", 0},       {"TPRC", "2", "Counter", 0},
                {"TPRC", "3", "Take-away", 0},   {"UNID", "UN", "Unit", 0},
                {"UNID", "KG", "Kilogram", 0},   {"TIVA", "1", "Reduced", 6},
                {"TIVA", "2", "Normal", 23},     {"ZIMP", " 1", "Kitchen", 0},
                {"ZIMP", " 2", "Bar", 0},        {"GCOA", "1", "Waiters", 0},
                {"GDSA", "1", "Drinks", 0},      {"SIZE", "1", "Small", 0},
                {"SIZE", "2", "Large", 0},       {"PAGR", "1", "Favourites", 0},
                {"PAGR", "2", "Breakfast", 0}};
  for (const auto& p : params) {
    gtrltprm.InsertOrUpdate(
        {.param_type = p.type, .code = p.code, .description = p.description, .param_value = p.value});
  }
}

// Fills the parameters first, then the families, products, units, parts, fast page, areas and
// stores that the pictures below open by code. Rows go in with InsertOrUpdate, so a picture can
// afterwards replace one under the same code.
void AddCatalogue() {
  AddParams();
  const std::pair<int, const char*> families[] = {
      {100, "Starters"}, {101, "Soups"}, {102, "Salads"}, {200, "Mains"},      {201, "Fish"},
      {202, "Meat"},     {300, "Drinks"}, {301, "Wines"}, {302, "Soft drinks"}, {303, "Coffees"}};
  for (const auto& [code, name] : families) {
    FamilyRow family{.code = code, .name = name, .short_name = name, .button_name = name};
    family.table_tax = 2;
    family.direct_tax = 1;
    // Codes from 300 up are the drinks: Wines, 301, goes to zone 2 at 1.50, while Fish, 201, goes
    // to zone 1 at 7.50. The same limit decides the price below, so a new drinks family needs a
    // code of 300 or more.
    family.printing_zone = code >= 300 ? 2 : 1;
    family.unit = "UN";
    family.price1 = code >= 300 ? 1.50 : 7.50;
    gtrlmfam.InsertOrUpdate(family);
  }
  const struct {
    int code;
    const char* name;
    int family;
    double price;
  } products[] = {{1, "Green soup", 101, 3.50},   {2, "Caesar salad", 102, 6.80},
                  {3, "Grilled cod", 201, 14.50}, {4, "Sirloin steak", 202, 17.00},
                  {5, "House white", 301, 3.20},  {6, "Lemonade", 302, 2.40},
                  {7, "Espresso", 303, 0.80},     {8, "Bread", 0, 0},
                  {9, "Ham", 0, 0},               {10, "Butter", 0, 0}};
  for (const auto& p : products) {
    ProductRow product;
    product.code = product.order_code = p.code;
    product.short_name = product.name = product.button_name = p.name;
    product.family_code = p.family;
    product.price1 = p.price;
    product.price2 = p.price;
    product.table_tax = 2;
    product.direct_tax = 1;
    product.print_zone = 1;
    product.unit = "UN";
    // Espresso alone has a bar code; the others store an empty text.
    product.bar_code = p.code == 7 ? "5601234000077" : "";
    // Family 0 marks an ingredient, so a product is either sold or bought, not both: Lemonade, in
    // family 302, is for sale, while Bread, Ham and Butter are for purchase.
    product.forsale = p.family != 0;
    product.forpurchase = p.family == 0;
    gtrlmart.InsertOrUpdate(product);
  }
  // Bread is bought by the Loaf and sold by the Slice. With conversions of 12 and 1, a loaf stands
  // for 12 slices.
  unit.InsertOrUpdate({.code = 1, .product_code = 8, .name = "Loaf", .conversion_unit = 12,
                       .purchase = 1, .shortname = "LF"});
  unit.InsertOrUpdate({.code = 2, .product_code = 8, .name = "Slice", .conversion_unit = 1,
                       .sale = 1, .shortname = "SL"});
  // Parts of product 1, Green soup: two of Bread in unit 2, the Slice defined above, then 0.05 of
  // Ham and 0.01 of Butter. Those two have no unit rows, so their unit is 0.
  productpart.InsertOrUpdate({1, 8, 2, 2});
  productpart.InsertOrUpdate({1, 9, 0, 0.05});
  productpart.InsertOrUpdate({1, 10, 0, 0.01});
  // Page 1 holds Espresso and Lemonade; the fast-page picture opens this page by its number.
  gtrltpag.InsertOrUpdate({1, 7});
  gtrltpag.InsertOrUpdate({1, 6});
  gtrltloc.InsertOrUpdate(AreaRow{.code = 1, .description = "Dining room"});
  gtrltloc.InsertOrUpdate(AreaRow{.code = 2, .description = "Terrace"});
  gtrlmarm.InsertOrUpdate({.code = 1, .name = "Main store"});
  gtrlmarm.InsertOrUpdate({.code = 2, .name = "Cellar"});
}

// Two listings of the products, the first printing the name, ordered, and the price, totalized.
void AddProductListings() {
  // Both listings read the product table, but only listing 1 is given columns below.
  gtrllsdc.Insert({.lst_codg = 1, .lst_nome = "Price list", .lst_tabl = "gtrlmart", .lst_cols = 40});
  gtrllsdc.Insert({.lst_codg = 2, .lst_nome = "Codes", .lst_tabl = "gtrlmart", .lst_cols = 40});
  // Columns are stored by field index, looked up by name so that they follow the table's layout.
  // The name fills cells 1 to 13 and the price, starting at 20 and 10 wide, ends at 29, inside the
  // listing's width of 40.
  gtrllscp.Insert({.lscp_doc = 1, .lscp_codg = gtrlmart.FieldIndex("short_name"), .lscp_col = 1,
                   .lscp_tam = 13, .lscp_ord = true, .lscp_facA = 1});
  gtrllscp.Insert({.lscp_doc = 1, .lscp_codg = gtrlmart.FieldIndex("price1"), .lscp_col = 20,
                   .lscp_tam = 10, .lscp_just = ListingAlignment::kRight, .lscp_tot = true,
                   .lscp_facA = 1});
}
// Only the listing definitions are added, without AddCatalogue, so this picture inserts no
// products.
const Screenshot kProductListings("product-listings", [] {
  AddProductListings();
  ShowListingsDialog(gtrlmart);
});
const Screenshot kListingColumns("listing-columns", [] {
  AddProductListings();
  // 1 is the Price list, the listing that has columns to edit.
  ListingColumnsEditor(gtrlmart, 1);
});
const Screenshot kProductFile("product-file", [] {
  AddCatalogue();
  ProductFileScreen();
});
const Screenshot kProductFileAdvanced("product-file-advanced", [] {
  AddCatalogue();
  // The key is posted before the screen opens, so it is already waiting when the screen starts
  // reading input. This is all that differs from the plain product-file picture.
  PostKey(key::kF2);
  ProductFileScreen();
});
const Screenshot kNewProduct("new-product", [] {
  AddCatalogue();
  // 303 is Coffees, which AddCatalogue has just inserted. The value is set before the dialog opens
  // because the dialog takes no arguments.
  SetSharedInt("FamNovoArtigo", 303, Broadcast::kNo);
  NewProductDialog();
});
const Screenshot kHappyHour("happy-hour", [] {
  AddCatalogue();
  // Replaces the Dining room that AddCatalogue stored under code 1, so area 1 is the Bar here.
  gtrltloc.InsertOrUpdate(AreaRow{.code = 1, .description = "Bar"});
  gtrlhapy.InsertOrUpdate(
      {.code = 1, .local = 1, .dow = 5, .starttime = 61200, .endtime = 68400, .price = 2});
  // The products of happy hour 1 are stored under the negative of its code, -1, which keeps them
  // apart from the rows under 1 that the next picture adds to the same table.
  gtrltaut.InsertOrUpdate({.code = -1, .product_code = 5, .qnt = 1});
  gtrltaut.InsertOrUpdate({.code = -1, .product_code = 7, .qnt = 2});
  HappyHourScreen();
});
const Screenshot kProductsInAutomatic("products-in-automatic", [] {
  AddCatalogue();
  gtrltloc.InsertOrUpdate(AreaRow{.code = 1, .description = "Bar"});
  // Code 1 is the Bar's area code. Bread sets a factor of 1, while Espresso leaves it at the
  // default.
  gtrltaut.InsertOrUpdate({.code = 1, .product_code = 8, .qnt = 1, .factor = 1});
  gtrltaut.InsertOrUpdate({.code = 1, .product_code = 7, .qnt = 2});
  ProductsInAutomaticScreen();
});
const Screenshot kMacros("macros", [] {
  AddCatalogue();
  MacrosScreen();
});
const Screenshot kFamilyFile("family-file", [] {
  AddCatalogue();
  FamilyFileScreen();
});
const Screenshot kFamilyFileAdvanced("family-file-advanced", [] {
  AddCatalogue();
  // Posted ahead of the screen, as for the advanced product file.
  PostKey(key::kF2);
  FamilyFileScreen();
});
const Screenshot kNewFamily("new-family", [] {
  AddCatalogue();
  // 300 is Drinks, one of the families AddCatalogue inserts.
  SetSharedInt("NEWFAMLIST", 300, Broadcast::kNo);
  NewFamilyDialog();
});
const Screenshot kProductUnits("product-units", [] {
  AddCatalogue();
  // Product 8, Bread, is the only one with units, a loaf and a slice, so another code would give
  // the screen no unit rows.
  ProductUnitsScreen(gtrlmart, productpart, unit, 8);
});
const Screenshot kProductComposition("product-composition", [] {
  AddCatalogue();
  // Product 1, Green soup, is the only one with parts; the new-composition picture below uses it
  // too.
  ProductCompositionScreens(gtrlmart, productpart, unit, 1);
});
const Screenshot kNewComposition("new-composition", [] {
  AddCatalogue();
  NewProductCompositionDialog(gtrlmart, productpart, unit, 1);
});
const Screenshot kFastPages("fast-pages", [] {
  AddCatalogue();
  FastPagesScreen();
});
const Screenshot kFastPage("fast-page", [] {
  AddCatalogue();
  FastPageScreen(1);
});
const Screenshot kStorageFile("storage-file", [] {
  AddCatalogue();
  StorageFileScreen();
});
const Screenshot kCostCentres("cost-centres", [] {
  AddCatalogue();
  CostCentresScreen();
});

}  // namespace
