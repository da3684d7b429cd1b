#include "service/rights/access_option_list_screen.h"

#include <gtest/gtest.h>

#include "core/settings.h"
#include "screen/widgets/lista.h"
#include "shop/access_rights.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/edit_session.h"

namespace {

using enum AccessOption;

class AccessOptionList : public testing::Test {
 protected:
  AccessOptionList() {
    EXPECT_TRUE(gtrlaccs.Open());
    gtrlmemp.Insert({.code = 12, .category = 2});
  }

  TemporarySite site;
  Lista list;
};

TEST_F(AccessOptionList, UncheckingAnOptionRefusesItOnceSaved) {
  EXPECT_TRUE(EmployeeMay(12, kDeleteRequests));
  EXPECT_FALSE(EmployeeMay(12, kCreateCreditNotes));
  {
    EditSession edit(gtrlaccs);
    FillAccessOptionList(2, list);
    const int index = list.IndexOfCode(AccessOptionItemCode(312));
    ASSERT_GE(index, 0);
    EXPECT_EQ(list.ItemAt(index)->text, "Delete requests");
    EXPECT_EQ(list.ItemAt(index)->indent, 1);
    EXPECT_TRUE(list.IsMarked(index));
    EXPECT_FALSE(list.IsMarkedByCode(AccessOptionItemCode(530)));
    list.SetMarked(index, false);
    SaveAccessOptionList(2, list);
    // The list shows the unsaved change when it is filled again.
    FillAccessOptionList(2, list);
    EXPECT_FALSE(list.IsMarkedByCode(AccessOptionItemCode(312)));
    ASSERT_TRUE(edit.Commit());
  }
  ASSERT_TRUE(gtrlaccs.Open());
  EXPECT_EQ(gtrlaccs.FindByKey(2, 312), (AccessRightRow{2, 312, 0}));
  EXPECT_FALSE(EmployeeMay(12, kDeleteRequests));
}

TEST_F(AccessOptionList, TheSafebagOptionShowsOnlyWithItsSetting) {
  gtrlaccs.Insert({.group_code = 2, .access_id = 527, .allow = 0});
  FillAccessOptionList(2, list);
  EXPECT_EQ(list.size(), 98);
  list.MarkAll(true);
  SaveAccessOptionList(2, list);
  EXPECT_EQ(gtrlaccs.FindByKey(2, 527)->allow, 0);
  EXPECT_EQ(gtrlaccs.FindByKey(2, 530)->allow, 1);

  ProgramSettings.SetString("SAFEBAG", "1");
  FillAccessOptionList(2, list);
  EXPECT_EQ(list.size(), 99);
}

}  // namespace
