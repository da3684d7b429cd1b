#include "backoffice/catalogue/compositions.h"

#include <gtest/gtest.h>

#include "support/site_fixture.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/edit_session.h"
#include "tabledb/replication.h"

namespace {

enum : int { kSandwich = 1, kBread, kFilling, kHam, kButter, kSalt, kSoup, kWater };

class Compositions : public SiteTest {
 protected:
  static void AddPart(int product, int part, double quantity, int unit_code = 0) {
    ASSERT_TRUE(productpart.Insert({product, part, unit_code, quantity}));
  }
  static std::vector<ExplodedPartRow> Rebuilt() {
    RebuildFlattenedCompositions();
    return explodedproductpart.Rows();
  }
};

TEST_F(Compositions, TotalsAddUpAtEveryDepthInTheBaseUnit) {
  AddPart(kSandwich, kBread, 2);
  AddPart(kSandwich, kFilling, 1);
  AddPart(kFilling, kHam, 0.05);
  AddPart(kFilling, kButter, 0.01);
  EXPECT_EQ(Rebuilt(), (std::vector<ExplodedPartRow>{{kSandwich, kBread, 2},
                                                     {kSandwich, kHam, 0.05},
                                                     {kSandwich, kButter, 0.01},
                                                     {kFilling, kHam, 0.05},
                                                     {kFilling, kButter, 0.01}}));
}

TEST_F(Compositions, UnitsMultiplyAndSharedPartsAreSummed) {
  ASSERT_TRUE(
      unit.Insert({.code = 7, .product_code = kWater, .name = "Box", .conversion_unit = 12}));
  ASSERT_TRUE(unit.Insert(
      {.code = 8, .product_code = kSalt, .name = "None", .conversion_unit = 0, .deleted = true}));
  AddPart(kSoup, kWater, 2, 7);  // 2 boxes of 12.
  AddPart(kSoup, kFilling, 1);
  AddPart(kSoup, kSalt, 0.5, 8);  // A factor of 0 counts as 1.
  AddPart(kFilling, kSalt, 0.25);
  AddPart(kFilling, kHam, 1, 99);  // A missing unit counts as 1.
  const auto rows = Rebuilt();
  EXPECT_EQ(explodedproductpart.FindByKey(kSoup, kWater)->qnt, 24);
  EXPECT_EQ(explodedproductpart.FindByKey(kSoup, kSalt)->qnt, 0.75);
  EXPECT_EQ(explodedproductpart.FindByKey(kSoup, kHam)->qnt, 1);
  EXPECT_FALSE(explodedproductpart.ExistsByKey(kSoup, kFilling));  // Not a base product.
  EXPECT_EQ(rows.size(), 5u);
}

TEST_F(Compositions, APartMayNotHoldItsProduct) {
  AddPart(kSandwich, kFilling, 1);
  AddPart(kFilling, kHam, 1);
  AddPart(kSandwich, kSalt, 1);
  EXPECT_FALSE(CompositionAllowsPart(productpart, kHam, kSandwich));
  EXPECT_FALSE(CompositionAllowsPart(productpart, kFilling, kSandwich));
  EXPECT_FALSE(CompositionAllowsPart(productpart, kHam, kHam));
  EXPECT_TRUE(CompositionAllowsPart(productpart, kFilling, kSalt));  // Shared by two branches.
  EXPECT_TRUE(CompositionAllowsPart(productpart, kSoup, kSandwich));
}

TEST_F(Compositions, AChangeFromAnotherTerminalRebuildsFromWhatIsStored) {
  AddPart(kSandwich, kBread, 2);
  ASSERT_TRUE(productpart.Save());
  productpart.SetChangeCallback(RebuildFlattenedCompositions);
  // Another terminal's new line, as its sealed transaction: written here as a client whose server
  // refuses it, so that only the bytes remain.
  Bytes sealed;
  Replication().send_to_server = [&](ByteSpan bytes) {
    sealed.assign(bytes.begin(), bytes.end());
    return false;
  };
  EXPECT_FALSE(productpart.Insert({kSoup, kWater, 0, 1}) && productpart.Save());
  Replication().send_to_server = nullptr;
  ASSERT_FALSE(sealed.empty());
  // Meanwhile the product file here puts salt in the sandwich, and has not been OK'd.
  EditSession product_file(productpart);
  ASSERT_TRUE(productpart.Insert({kSandwich, kSalt, 0, 0.5}));

  ASSERT_TRUE(OnTransactionMessage(sealed));
  product_file.Cancel();
  productpart.RemoveChangeCallback(RebuildFlattenedCompositions);
  EXPECT_EQ(explodedproductpart.Rows(),
            (std::vector<ExplodedPartRow>{{kSandwich, kBread, 2}, {kSoup, kWater, 1}}));
}

}  // namespace
