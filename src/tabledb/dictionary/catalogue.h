#pragma once

// What the shop sells: products and families, their units and compositions, menus, bar codes,
// exclusions, fast pages, automatic products, daily meals and the storage locations.

#include <string>

#include "tabledb/row_fields.h"
#include "tabledb/table.h"

enum class ProductType {
  kNormal = 0,
  kAddOn = 1,
  kInformation = 2,
  kConsumption = 3,
  kServiceTax = 4,   // price3 a percentage, price4 a base amount, price5 a rounding amount.
  kSeries = 5,       // Its bar code is a prefix.
  kWithholding = 7,  // price3 a percentage; left out of the tax table.
};

struct ProductRow {
  // clang-format off
  TABLE_FIELDS(ProductRow,
    (int,         code,              N(6).Key()),
    (int,         order_code,        N(5)),  // The request code, 0 for none.
    (int,         halfdose_code,     N(6)),
    (int,         family_code,       N(4)),  // A sub-family.
    (std::string, name,              C(40)),
    (std::string, short_name,        C(13)),
    (std::string, button_name,       C(32)),  // A caption, perhaps "@" and a picture name.
    (int,         btn_order,         E(3)),
    (int,         product_size,      N(1)),
    (int,         accounting_type,   N(1)),  // 0 whole units, 1 fractions.
    (std::string, unit,              C(2)),
    (double,      radio_conversion,  N(3, 3)),
    (int,         discount_group,    E(1)),
    (int,         comission_group,   N(1)),
    (int,         print_sort_order,  N(1)),
    (int,         print_sort_doc,    N(1)),
    (int,         print_zone,        N(2)),
    (int,         table_tax,         E(1)),
    (int,         direct_tax,        E(1)),  // For take-out sales.
    (double,      price1,            M(7, 4)),
    (double,      price2,            M(7, 4)),
    (double,      price3,            M(7, 4)),
    (double,      price4,            M(7, 4)),
    (double,      price5,            M(7, 4)),
    (bool,        change_sale_price, L()),
    (bool,        grant_offer,       L()),
    (ProductType, product_type,      N(1)),
    (int,         class_,            N(1)),
    (int,         button_color,      N(3)),
    (std::string, bar_code,          C(20)),  // With '#' characters, a pattern.
    (double,      net_weight,        N(4, 3)),
    (double,      unit_weight,       N(4, 6)),
    (bool,        changed,           L()),
    (bool,        deleted,           L()),
    (DayNumber,   deleted_date,      D()),
    (std::string, version,           C(1)),
    (bool,        forsale,           L()),
    (bool,        forpurchase,       L()),  // May be a part of compositions.
    (int,         reserved1,         N(6)),
    (int,         reserved2,         N(9)))
  // clang-format on
};

// A code that is a multiple of 100 is a family, any other a sub-family of its hundred.
struct FamilyRow {
  // clang-format off
  TABLE_FIELDS(FamilyRow,
    (int,         code,              N(4).Key()),
    (std::string, name,              C(40)),
    (std::string, short_name,        C(13)),
    (std::string, button_name,       C(31)),
    (int,         btn_order,         E(3)),
    (bool,        auto_addon,        L()),
    (int,         family_size,       N(1)),
    (int,         accounting_type,   N(1)),
    (std::string, unit,              C(2)),
    (double,      radio_conversion,  N(4, 2)),
    (int,         discount_group,    E(1)),
    (int,         comission_group,   N(1)),
    (int,         print_sort_order,  N(1)),
    (int,         print_sort_doc,    N(1)),
    (int,         printing_zone,     N(2)),
    (int,         table_tax,         E(1)),
    (int,         direct_tax,        E(1)),
    (double,      price1,            M(9, 2)),
    (double,      price2,            M(9, 2)),
    (double,      price3,            M(9, 2)),
    (double,      price4,            M(9, 2)),
    (double,      price5,            M(9, 2)),
    (bool,        change_sale_price, L()),
    (bool,        grant_offer,       L()),
    (ProductType, product_type,      N(1)),
    (int,         class_,            N(1)),
    (int,         button_color,      N(3)),
    (double,      net_weight,        N(4, 3)),
    (double,      unit_weight,       N(4, 6)),
    (bool,        changed,           L()),
    (bool,        deleted,           L()),
    (DayNumber,   deleted_date,      D()),
    (int,         reserved1,         N(9)),
    (int,         reserved2,         N(9)))
  // clang-format on
};

// Another unit in which a product is measured.
struct UnitRow {
  // clang-format off
  TABLE_FIELDS(UnitRow,
    (int,         code,            N(6).Key()),
    (int,         product_code,    N(6)),
    (std::string, name,            C(20)),
    (double,      conversion_unit, N(6, 6)),  // The product's base units in one of this.
    (int,         purchase,        N(6)),
    (int,         sale,            N(6)),
    (std::string, shortname,       C(4)),
    (bool,        deleted,         L()))
  // clang-format on
};

// A part of a composed product, in one unit of the product.
struct ProductPartRow {
  // clang-format off
  TABLE_FIELDS(ProductPartRow,
    (int,    product_code, N(6).Key()),
    (int,    part_code,    N(6).Key()),
    (int,    unit_code,    N(6)),  // 0: the part's base unit.
    (double, qnt,          N(6, 6)))
  // clang-format on
};

// How much of a base product a product holds at any depth, in the base product's unit.
struct ExplodedPartRow {
  // clang-format off
  TABLE_FIELDS(ExplodedPartRow,
    (int,    product_code, N(6).Key()),
    (int,    part_code,    N(6).Key()),
    (double, qnt,          N(6, 6)))
  // clang-format on
};

// A product that may fill a position of a menu.
struct PromotionRow {
  // clang-format off
  TABLE_FIELDS(PromotionRow,
    (int,    menu_code,        N(6).Key()),
    (int,    product_pos,      N(2).Key()),
    (int,    product_code,     N(6).Key()),
    (double, cost,             M(9, 2)),  // Added to the menu's price.
    (int,    hh_active_code,   N(6)),
    (int,    hh_inactive_code, N(6)))
  // clang-format on
};

enum class ExclusionKind {
  kTerminal = 0,
  kArea = 1,
  kExclusiveProduct = 2,  // Sold only inside a menu.
  kBlacklistedTable = 3,
};

enum class ExcludedEntity {
  kProduct = 0,
  kEmployee = 1,
  kFamily = 2,
  kAccessOption = 3,
  kTable = 4,
};

struct ExclusionRow {
  // clang-format off
  TABLE_FIELDS(ExclusionRow,
    (int,            local_code,  N(2).Key()),  // The area or the terminal, or 0.
    (ExclusionKind,  ex_type,     N(1).Key()),
    (int,            entity,      N(6).Key()),
    (ExcludedEntity, entity_type, N(1).Key()))
  // clang-format on
};

// A further bar code of a product.
struct ProductBarCodeRow {
  // clang-format off
  TABLE_FIELDS(ProductBarCodeRow,
    (int,         code,         N(6).Key()),
    (int,         product_code, N(6)),
    (std::string, barcode,      C(40)),
    (double,      qnt,          N(4, 3)))  // What one scan stands for.
  // clang-format on
};

// A product of a fast page; product 0 opens the extras of the page's products by itself.
struct FastPageRow {
  // clang-format off
  TABLE_FIELDS(FastPageRow,
    (int, page_code,    N(2).Key()),
    (int, product_code, N(6).Key()))
  // clang-format on
};

// A product that a table event or another product adds by itself.
struct AutoProductRow {
  // clang-format off
  TABLE_FIELDS(AutoProductRow,
    (int,    code,         N(6).Key()),  // An area and its event, a product + 1000, or a happy hour.
    (int,    product_code, N(6).Key()),
    (double, qnt,          N(4, 3)),
    (int,    price,        N(1)),  // A price type, 0 the table's own.
    (int,    table_id,     N(6)),  // The table it is taken from, 0 none.
    (int,    flag,         N(8)),
    (double, factor,       N(4, 3)))  // Added for each person of the table.
  // clang-format on
};

// A storage location, or cost centre.
struct StorageRow {
  // clang-format off
  TABLE_FIELDS(StorageRow,
    (int,         code,         N(6).Key()),
    (std::string, name,         C(20)),
    (bool,        changed,      L()),
    (bool,        deleted,      L()),
    (DayNumber,   deleted_date, D()),
    (int,         reserved1,    N(9)),
    (int,         reserved2,    N(9)))
  // clang-format on
};

// The storage location that serves an area's printing zone.
struct StorageAssignmentRow {
  // clang-format off
  TABLE_FIELDS(StorageAssignmentRow,
    (int, local_code,     N(6).Key()),
    (int, zone_code,      N(2).Key()),
    (int, warehouse_code, N(6)))
  // clang-format on
};

// A slot of the daily plan, or, at negative `days`, its configuration.
struct DailyPlanRow {
  // clang-format off
  TABLE_FIELDS(DailyPlanRow,
    (int, days,           N(6).Key()),
    (int, source_product, N(6).Key()),
    (int, dest_product,   N(6)))
  // clang-format on
};

// The portions of a daily product that a client reserved for a day and meal, and how many of them
// were used.
struct MealReservationRow {
  // clang-format off
  TABLE_FIELDS(MealReservationRow,
    (DayNumber, data,     D().Key()),
    (int,       refeicao, N(2).Key()),  // The meal of the day, 0 the first.
    (int,       cliente,  N(6).Key()),  // 999999 the regular client.
    (int,       artigo,   N(6).Key()),
    (double,    qt_res,   N(5, 3)),
    (double,    qt_cons,  N(5, 3)),
    (int,       loja,     N(6).Key()))
  // clang-format on
};

extern Table<ProductRow> gtrlmart;
extern Table<FamilyRow> gtrlmfam;
extern Table<UnitRow> unit;
extern Table<ProductPartRow> productpart;
extern Table<ExplodedPartRow> explodedproductpart;  // Derived, in memory only.
extern Table<PromotionRow> gtrlprom;
extern Table<ExclusionRow> gtrlexcl;
extern Table<ProductBarCodeRow> productbarcode;
extern Table<FastPageRow> gtrltpag;
extern Table<AutoProductRow> gtrltaut;
extern Table<StorageRow> gtrlmarm;
extern Table<StorageAssignmentRow> gtrltzar;
extern Table<DailyPlanRow> gtrldiar;
extern Table<MealReservationRow> gtrltres;
