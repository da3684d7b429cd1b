#include "shop/area_options.h"

#include <gtest/gtest.h>

#include "support/temporary_site.h"
#include "tabledb/edit_session.h"

namespace {

class AreaOptions : public testing::Test {
 protected:
  TemporarySite site;
  AreaRow area{.code = 3, .description = "Terrace"};
};

TEST_F(AreaOptions, CodesReachEachWordFieldAndSetting) {
  const struct {
    AreaOptionCode code;
    int value;
  } cases[] = {{AreaOptionCodeOf(AreaOption::kFastTableLoading), 1},
               {AreaOptionCodeOf(AreaOption2::kSelectiveSubtotal), 1},
               {kEmployeeColourOnLists, 1},
               {kTakeOutTax, 2},
               {kSubtotalOnRemote, 1},
               {kRequestClosesTableOnRemote, 1},
               {AreaSettingCode(AreaSetting::kUseLoyaltySystem), 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(GetAreaOptionFlag(c.code, area), 0) << c.code;
    SetAreaOptionFlag(c.code, c.value, area);
    EXPECT_EQ(GetAreaOptionFlag(c.code, area), c.value) << c.code;
  }
  EXPECT_TRUE(area.mloc_autf.Has(AreaOption::kFastTableLoading));
  EXPECT_EQ(area.mloc_aut2.bits(), 0x40u);
  EXPECT_EQ(area.direct_tax, 2);
  SetAreaOptionFlag(AreaOptionCodeOf(AreaOption::kFastTableLoading), 0, area);
  EXPECT_FALSE(area.mloc_autf.Has(AreaOption::kFastTableLoading));

  // A heading and an unknown place read 0 and write nothing.
  const AreaRow before = area;
  SetAreaOptionFlag(0, 1, area);
  SetAreaOptionFlag(-0x06000001, 1, area);
  EXPECT_EQ(area, before);
  EXPECT_EQ(GetAreaOptionFlag(0, area), 0);
  EXPECT_EQ(GetAreaOptionFlag(-0x06000001, area), 0);
}

TEST_F(AreaOptions, ASavedAreaKeepsItsSecondWordAndItsSetting) {
  ASSERT_TRUE(gtrltloc.Open());
  ASSERT_TRUE(localsetting.Open());
  ASSERT_TRUE(gtrltloc.Insert(area));
  {
    EditSession edit(gtrltloc, localsetting);
    AreaRow edited = *gtrltloc.FindByKey(3);
    SetAreaOptionFlag(-1, 1, edited);
    SetAreaOptionFlag(-83886117, 1, edited);
    // The screen sees its own unsaved setting.
    EXPECT_EQ(GetAreaOptionFlag(-83886117, edited), 1);
    ASSERT_TRUE(gtrltloc.Update(edited));
    ASSERT_TRUE(edit.Commit());
  }
  ASSERT_TRUE(gtrltloc.Open());
  ASSERT_TRUE(localsetting.Open());
  EXPECT_EQ(gtrltloc.FindByKey(3)->mloc_aut2.bits(), 1u);
  ASSERT_EQ(localsetting.size(), 1);
  EXPECT_EQ(localsetting.GetRowCopyAt(0), (AreaSettingRow{3, 37, 1}));
}

TEST_F(AreaOptions, TheWordsHoldEveryCombinationOnDisk) {
  ASSERT_TRUE(gtrltloc.Open());
  // Every second-word option of the list with the pub type adds up to 117.
  for (const AreaOptionEntry& entry : AreaOptionList()) {
    if (entry.code != 0) SetAreaOptionFlag(entry.code, 1, area);
  }
  SetAreaOptionFlag(AreaOptionCodeOf(AreaOption2::kPub), 1, area);
  area.mloc_autf = Flags<AreaOption>::FromBits(0x3FFFFFFF);
  ASSERT_TRUE(gtrltloc.Insert(area));
  ASSERT_TRUE(gtrltloc.Save());
  ASSERT_TRUE(gtrltloc.Open());
  const AreaRow stored = *gtrltloc.FindByKey(3);
  EXPECT_EQ(stored.mloc_aut2.bits(), 117u);
  EXPECT_EQ(stored.mloc_autf.bits(), 0x3FFFFFFFu);
}

TEST_F(AreaOptions, ASelfConsumptionAreaPrintsNoSubtotal) {
  area.mloc_autf = {AreaOption::kSelfConsumptionArea, AreaOption::kSubtotalOnRequest};
  EXPECT_EQ(GetAreaOptionFlag(4, area), 0);
  SetAreaOptionFlag(0x20, 1, area);
  SetAreaOptionFlag(kSubtotalOnRemote, 1, area);
  SetAreaOptionFlag(8, 1, area);
  EXPECT_FALSE(area.mloc_autf.Has(AreaOption::kSubtotalOnCancellation));
  EXPECT_FALSE(area.mloc_cmco);
  EXPECT_EQ(GetAreaOptionFlag(8, area), 1);
}

TEST_F(AreaOptions, ASettingOfZeroIsStoredAndHidesTheDefault) {
  EXPECT_EQ(GetAreaOptionValue(3, 43, 7), 7);
  SetAreaOptionFlag(-0x0500002B, 0, area);
  EXPECT_EQ(GetAreaOptionValue(3, 43, 7), 0);
  EXPECT_EQ(GetAreaOptionValue(4, 43, 7), 7);
}

TEST_F(AreaOptions, TypesList) {
  EXPECT_EQ(AreaOptionList().size(), 58u);
  EXPECT_EQ(AreaTypeIndex(area), 0);
  area.mloc_aut2 = AreaOption2::kRefund;
  EXPECT_EQ(AreaTypeIndex(area), 5);
  EXPECT_EQ(AreaTypeList()[4].text, "Refund");
}

TEST(CardSeriesRanges, OverlapCountsBothEndsAndSkipsItsOwnRow) {
  Table<CardSeriesRow> series;
  series.Insert({.id = 1, .start = 100, .end = 199});
  series.Insert({.id = 2, .start = 300, .end = 399});
  EXPECT_EQ(RangeOverlapsOther(series, 3, 199, 250), 1);
  EXPECT_EQ(RangeOverlapsOther(series, 3, 200, 299), 0);
  EXPECT_EQ(RangeOverlapsOther(series, 3, 250, 300), 1);
  EXPECT_EQ(RangeOverlapsOther(series, 1, 120, 150), 0);
}

TEST(AutomaticProducts, SortByTheTextAfterTheTab) {
  EXPECT_TRUE(AutomaticProductItemBefore("9\tapple", "1\tBread"));
  EXPECT_FALSE(AutomaticProductItemBefore("1\tBread", "9\tapple"));
  EXPECT_TRUE(AutomaticProductItemBefore("1\tzz", "aa"));
  EXPECT_FALSE(AutomaticProductItemBefore("aa", "1\tzz"));
}

}  // namespace
