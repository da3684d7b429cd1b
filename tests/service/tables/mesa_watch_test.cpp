#include "service/tables/mesa_watch.h"

#include <gmock/gmock.h>

#include "core/money.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/text_box.h"
#include "service/closing/line_transfer.h"
#include "service/table_map/shown_table_screen.h"
#include "service/tables/table_image.h"
#include "support/table_fixture.h"

namespace {

class MesaWatches : public TableTest {
 protected:
  MesaWatches() { BuildTableListAtStartup(); }

  // A request as the request screen makes it: the release of the lock stores and tells.
  void Order(int table_number, int product, double quantity) {
    Mesa& table = *FindMesa(table_number);
    ASSERT_EQ(table.RetryLockWhileShort(0), 0);
    ListaDetalhe request = Request({{product, quantity}});
    ASSERT_EQ(table.AddRequestRedirect(request, kWaiter, 0, 0, 0, true), RequestResult::kOk);
    ASSERT_TRUE(FindMesa(table_number)->Unlock(true));
  }

  // Each table that a watch was told of, in order.
  std::vector<int> told;
  MesaWatch Watch(int table_number) {
    return MesaWatch(table_number, [this](const Mesa& table) { told.push_back(table.number()); });
  }
};

TEST_F(MesaWatches, AWatchIsToldAtOnceAndOfEveryChangeOfItsOwnTableOnly) {
  {
    const MesaWatch five = Watch(5);
    EXPECT_THAT(told, testing::ElementsAre(5));
    Order(5, kCoffee, 1);
    EXPECT_THAT(told, testing::Contains(5).Times(testing::Ge(2)));

    told.clear();
    Order(6, kCoffee, 1);
    // A working copy of the table tells no one.
    Mesa copy = WorkingCopy(*FindMesa(5), true);
    copy.NotifyWatches();
    EXPECT_THAT(told, testing::IsEmpty());

    // A watch moved keeps watching; the one moved from watches nothing.
    MesaWatch moved = Watch(5);
    MesaWatch keeper = std::move(moved);
    told.clear();
    FindMesa(5)->NotifyWatches();
    EXPECT_THAT(told, testing::ElementsAre(5, 5));
  }
  told.clear();
  FindMesa(5)->NotifyWatches();
  EXPECT_THAT(told, testing::IsEmpty());
}

TEST_F(MesaWatches, AShownTableFollowsItsLinesAndTotalAndIsTakenOffWhenLeft) {
  Lista lines(nullptr, {0, 0, 20, 20});
  TextBox total(nullptr, {0, 0, 10}, "",
                TextBoxOptions{.format = FieldFormat::kAmount, .editable = false});
  ShownTable shown(&lines, &total);
  shown.Show(5);
  EXPECT_TRUE(lines.empty());
  Order(5, kCoffee, 2);
  EXPECT_EQ(lines.size(), 1);
  EXPECT_THAT(total.text(), testing::HasSubstr(FormatMoney(3.00)));
  // Another table, with no lines, takes its place; once it is left, it is no longer followed.
  shown.Show(6);
  EXPECT_TRUE(lines.empty());
  EXPECT_THAT(total.text(), testing::HasSubstr(FormatMoney(0)));
  shown.Leave();
  Order(6, kWine, 1);
  EXPECT_TRUE(lines.empty());
}

}  // namespace
