#pragma once

// The table tests' restaurant with a delivery area of tables 101 to 110, and Rui, a courier who has
// clocked in.

#include "support/table_fixture.h"
#include "tabledb/dictionary/site.h"

class DeliveryTest : public TableTest {
 protected:
  static constexpr int kDeliveryArea = 2;
  static constexpr int kCourier = 5;

  DeliveryTest() {
    AreaRow area{.code = kDeliveryArea, .tables = "101:110", .price_type = 1};
    area.mloc_autf.Set(AreaOption::kDeliveryArea);
    EXPECT_TRUE(gtrltloc.Insert(area));
    EXPECT_TRUE(gtrlmemp.Insert(
        {.code = kCourier, .name = "Rui Costa", .internal_name = "Rui", .table_group = "1:200"}));
    EXPECT_TRUE(gtrlses.Insert({.codigo = kCourier, .numero = 1}));
  }
};
