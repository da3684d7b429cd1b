#include "tabledb/dictionary/catalogue.h"

Table<ProductRow> gtrlmart({
    .object = "gtrlmart",
    .name = "files.data.gtrlmart",
    .aliases = {"product"},
    .foreign_keys = {{"family_code", "gtrlmfam"}},
});
Table<FamilyRow> gtrlmfam({.object = "gtrlmfam",
                           .name = "files.data.gtrlmfam",
                           .aliases = {"family"}});
Table<UnitRow> unit({
    .object = "unit",
    .name = "files.data.unit",
    .foreign_keys = {{"product_code", "gtrlmart"}},
});
Table<ProductPartRow> productpart({
    .object = "productpart",
    .name = "files.data.productpart",
    .foreign_keys = {{"product_code", "gtrlmart"},
                     {"part_code", "gtrlmart"},
                     {"unit_code", "unit"}},
});
Table<ExplodedPartRow> explodedproductpart({.object = "explodedproductpart"});
Table<PromotionRow> gtrlprom({
    .object = "gtrlprom",
    .name = "files.data.gtrlprom",
    .foreign_keys = {{"menu_code", "gtrlmart"}, {"product_code", "gtrlmart"}},
});
Table<ExclusionRow> gtrlexcl({.object = "gtrlexcl",
                              .name = "files.data.gtrlexcl",
                              .aliases = {"exclusion"}});
Table<ProductBarCodeRow> productbarcode({
    .object = "productbarcode",
    .name = "files.data.productbarcode",
    .foreign_keys = {{"product_code", "gtrlmart"}},
});
Table<FastPageRow> gtrltpag({.object = "gtrltpag", .name = "files.data.gtrltpag"});
Table<AutoProductRow> gtrltaut({
    .object = "gtrltaut",
    .name = "files.data.gtrltaut",
    .aliases = {"autoproduct"},
    .foreign_keys = {{"product_code", "gtrlmart"}},
});
Table<StorageRow> gtrlmarm({.object = "gtrlmarm", .name = "files.data.gtrlmarm"});
Table<StorageAssignmentRow> gtrltzar({
    .object = "gtrltzar",
    .name = "files.data.gtrltzar",
    .foreign_keys = {{"local_code", "gtrltloc"}, {"warehouse_code", "gtrlmarm"}},
});
Table<DailyPlanRow> gtrldiar({.object = "gtrldiar",
                              .name = "files.data.gtrldiar",
                              .aliases = {"daily"}});
Table<MealReservationRow> gtrltres({.object = "gtrltres", .name = "files.data.gtrltres"});
