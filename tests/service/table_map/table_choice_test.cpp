/*
 * Checks how a table is chosen, from a client's card, from the grid of numbered buttons or from
 * the map. The fixture has two areas, tables 1 to 30 and 100 to 110, and tests turn on client
 * allocation for an area when they need it. `TableFromClientCard` is first tested by itself and
 * then through a card read on the open grid. The screens run inside an `Operator` and return the
 * table through a captured variable, with 0 when they are left by Escape. Shared values keep the
 * last table and the last kind of selection between visits.
 */
#include "service/table_choice.h"

#include <gmock/gmock.h>

#include "core/error_queue.h"
#include "core/set.h"
#include "core/settings.h"
#include "screen/card_read.h"
#include "screen/widgets/lista.h"
#include "service/table_choice_screen.h"
#include "shop/area_options.h"
#include "support/table_grid.h"
#include "table_site.h"
#include "tabledb/shared_values.h"

namespace {

constexpr int kClientArea = 2;

class TableChoice : public TableSite {
 protected:
  TableChoice() {
    Area(1, "1:30");
    Area(kClientArea, "100:110");
  }

  // Stores the setting as a row of `localsetting` for that area. Without such a row, a card is
  // read as a table number.
  static void AllocateByClient(int area) {
    EXPECT_TRUE(
        localsetting.InsertOrUpdate({.local_code = area,
                                     .conf_id = static_cast<int>(AreaSetting::kClientAllocation),
                                     .value = 1}));
  }
  // The area a client belongs to is carried in `discount_group`, and `associate` refers to another
  // client's code.
  static void Client(int code, std::int64_t card, int area = 0, int associate = 0) {
    EXPECT_TRUE(gtrlmcli.InsertOrUpdate(
        {.code = code, .associate = associate, .discount_group = area, .card_number = card}));
  }
};

TEST_F(TableChoice, CardNumbersReduceToTheSitesTableNumbers) {
  // The first four cases keep the card's last four digits and the last keeps five. The result is
  // not held to the setting: with 25500, card 1234567 gives 34567.
  const struct {
    const char* highest;  // The setting MaxTable, or none.
    std::int64_t card;
    int table;
  } cases[] = {{nullptr, 123456, 3456},
               {"10000", 987654321, 4321},
               {"20000", 123456, 3456},
               {"30000", 1234567, 4567},
               {"25500", 1234567, 34567}};
  for (const auto& each : cases) {
    // Begins from empty settings, so a case without `MaxTable` cannot pick up the value of
    // another.
    ProgramSettings = Ini();
    if (each.highest != nullptr) ProgramSettings.SetString("MaxTable", each.highest);
    EXPECT_EQ(CardNumberToTableNumber(each.card), each.table) << each.card;
  }
}

TEST_F(TableChoice, AClientCardFindsItsClientsOpenTableBeforeAFreeOne) {
  AllocateByClient(kClientArea);
  Client(40, 5551);
  // Table 100 is free and comes earlier, so getting 103 shows that the client's own open table
  // goes first.
  Open(103).opening.client_code = 40;
  int client = 0;
  EXPECT_EQ(TableFromClientCard(5551, &client, nullptr, nullptr), 103);
  EXPECT_EQ(client, 40);

  Client(41, 5552);
  // Client 41 has no open table and gets the lowest free one of the area.
  EXPECT_EQ(TableFromClientCard(5552, &client, nullptr, nullptr), 100);
  // The optional set narrows the choice: 100 to 104 are free too, but the first table inside the
  // set is 105.
  const Set only_later("105:110");
  EXPECT_EQ(TableFromClientCard(5552, &client, &only_later, nullptr), 105);
}

TEST_F(TableChoice, WithoutClientAllocationTheCardIsATableNumber) {
  // A client with this very card exists, and still no client is reported.
  Client(40, 123456);
  int client = 0;
  // The number comes from the last four digits, and is returned although no area of the fixture
  // contains it.
  EXPECT_EQ(TableFromClientCard(123456, &client, nullptr, nullptr), 3456);
  EXPECT_EQ(client, kNoClient);
}

TEST_F(TableChoice, AFullAreaQueuesItsErrorAndGivesNoTable) {
  AllocateByClient(kClientArea);
  Client(40, 5551);
  // Takes the area's eleven tables for another client, so there is neither an own table nor a free
  // one.
  for (int number = 100; number <= 110; ++number) Open(number).opening.client_code = 7;
  // Removes earlier messages, so the one taken below is the one this call queued.
  DiscardQueuedMessages();
  EXPECT_EQ(TableFromClientCard(5551, nullptr, nullptr, nullptr), -1);
  const auto message = TakeQueuedMessage();
  // Stops the test if nothing was queued, because the next line reads the message.
  ASSERT_TRUE(message);
  EXPECT_EQ(message->text, "There are no more available tables for this card");
}

TEST_F(TableChoice, TheClientsAreaFollowsAssociatesAndStopsAtALoop) {
  ProgramSettings.SetInt("LocalFromClientCard", 1);
  Area(3, "200:205");
  AllocateByClient(kClientArea);
  AllocateByClient(3);
  // Client 50 belongs to 51, whose area 3 allocates by client.
  Client(51, 1000, 3);
  // Its own area 9 does not allocate by client, so the search moves on to associate 51 and area 3.
  // The result is 200, the first table there, and not 100 from the other allocating area.
  Client(50, 5551, 9, 51);
  EXPECT_EQ(TableFromClientCard(5551, nullptr, nullptr, nullptr), 200);
  // 60 and 61 refer to each other and to no allocating area: every area may serve them.
  Client(60, 6001, 9, 61);
  // Closes the loop from 60 to 61 and back. A search that did not stop would hang the test here.
  Client(61, 6002, 8, 60);
  EXPECT_EQ(TableFromClientCard(6001, nullptr, nullptr, nullptr), 100);
  // The shortest loop, a client that is its own associate.
  Client(62, 6003, 8, 62);
  EXPECT_EQ(TableFromClientCard(6003, nullptr, nullptr, nullptr), 100);
}

TEST_F(TableChoice, SelectableTablesLieInBothSetsOrWereOpenedByTheEmployee) {
  const Set terminal("1:20");
  const Set employee("1:10");
  EXPECT_TRUE(IsTableSelectable(kWaiter, 5, terminal, employee));
  EXPECT_FALSE(IsTableSelectable(kWaiter, 15, terminal, employee));
  // With -1 for the employee, the employee's set is not applied: 15 is outside 1:10 but inside the
  // terminal's 1:20.
  EXPECT_TRUE(IsTableSelectable(-1, 15, terminal, employee));
  EXPECT_FALSE(IsTableSelectable(kWaiter, 25, terminal, employee));
  // Table 25 is outside both sets. Having been opened by this employee is enough to make it
  // selectable.
  Open(25, kWaiter);
  EXPECT_TRUE(IsTableSelectable(kWaiter, 25, terminal, employee));
  EXPECT_FALSE(IsTableSelectable(kWaiter, 999, terminal, employee));
}

TEST_F(TableChoice, AnAreaOfThirtyTablesTakesTwoItemsAndTheNextVisitStartsOnTheChosenOne) {
  int chosen = -1;
  {
    // The block ends this operator before the second visit opens its own.
    Operator waiter([&] { chosen = ChooseTableByNumberGrid(kWaiter, false, nullptr, nullptr); });
    EXPECT_EQ(waiter.Title(), "Table selection");
    // The key to the tables' looks, whose tiles press nothing.
    for (const char* look : {"Free", "Open", "Sub-total printed", "Closed today", "Reserved"}) {
      EXPECT_TRUE(waiter.Shows(look)) << look;
    }
    // The tile has the look of a table button but is part of the key, so the screen must stay as
    // it is.
    waiter.Press("Closed today");
    EXPECT_EQ(waiter.Title(), "Table selection");
    auto& list = *dynamic_cast<Lista*>(WidgetWithCode(13));
    // An item covers 28 tables: area 1 splits into 1 to 28 and 29 to 30, and area 2 fits in one.
    // An item that continues an area leaves the name before the tab empty.
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.items()[0].text, "Area 1\t1");
    EXPECT_EQ(list.items()[1].text, "\t29");
    EXPECT_EQ(list.items()[2].text, "Area 2\t100");
    EXPECT_EQ(list.selected_index(), 0);
    waiter.Choose("29");
    // Two buttons show tables 29 and 30; the others are hidden.
    EXPECT_THAT(waiter.Sees(), testing::EndsWith("\n29 \n30 \n"));
    PressTable(waiter, 29);
    EXPECT_TRUE(waiter.Finished());
  }
  EXPECT_EQ(chosen, 29);
  EXPECT_EQ(GetSharedInt("UME000001"), 29);

  Operator again([&] { chosen = ChooseTableByNumberGrid(kWaiter, false, nullptr, nullptr); });
  // Table 29 is remembered, and it belongs to the second item.
  EXPECT_EQ(dynamic_cast<Lista*>(WidgetWithCode(13))->selected_index(), 1);
  again.PressKey(key::kEscape);
  EXPECT_TRUE(again.Finished());
  EXPECT_EQ(chosen, 0);
}

TEST_F(TableChoice, ASingleTableIsTakenAtOnceOnlyWhenTheEmployeeMayWorkOnIt) {
  // A group of one table leaves nothing to choose, so the function returns without showing the
  // grid and reports that through `auto_pick`.
  gtrlmemp.Update({.code = kWaiter, .name = "Ana", .category = kLevel, .table_group = "7"});
  int auto_pick = 0;
  EXPECT_EQ(ChooseTableByNumberGrid(kWaiter, false, &auto_pick, nullptr), 7);
  EXPECT_EQ(auto_pick, 1);

  // Another employee's open table is selectable, but not without option 310.
  Deny(AccessOption::kOtherEmployeesTables);
  Open(7, kOtherWaiter);
  // Set back to zero, so the final check shows that the second call did not set it.
  auto_pick = 0;
  int chosen = -1;
  Operator waiter([&] { chosen = ChooseTableByNumberGrid(kWaiter, false, &auto_pick, nullptr); });
  EXPECT_EQ(waiter.Title(), "Table selection");
  PressTable(waiter, 7);  // Disabled: nothing happens.
  EXPECT_FALSE(waiter.Finished());
  waiter.PressKey(key::kEscape);
  EXPECT_EQ(chosen, 0);
  EXPECT_EQ(auto_pick, 0);
}

TEST_F(TableChoice, ACardReadOnTheGridChoosesTheClientsTable) {
  AllocateByClient(kClientArea);
  Client(40, 5551);
  Open(104).opening.client_code = 40;
  int chosen = -1;
  int client = 0;
  Operator waiter([&] { chosen = ChooseTableByNumberGrid(kWaiter, false, nullptr, &client); });
  // Delivered while the grid is open. The card closes the screen by itself, without a button being
  // pressed.
  waiter.Do([] { DeliverCardRead("5551", CardKind::kMagnetic); });
  EXPECT_TRUE(waiter.Finished());
  EXPECT_EQ(chosen, 104);
  EXPECT_EQ(client, 40);
}

TEST_F(TableChoice, MapTurnsTheRememberedChoiceOver) {
  EXPECT_TRUE(gtrltmap.Insert({.maparea = 1, .areadesc = "Room"}));
  // Starts from 0, the button grid. Changing to the map stores 1 and changing back stores 0, so
  // the next visit can open the kind used last.
  SetSharedInt("UVT000001", 0, Broadcast::kNo);
  int chosen = -1;
  Operator waiter([&] { chosen = ChooseTable(kWaiter, false, nullptr, nullptr); });
  waiter.Press("Map");
  EXPECT_EQ(waiter.Title(), "Graphical table selection");
  EXPECT_EQ(GetSharedInt("UVT000001"), 1);
  waiter.Press("Button Selection");
  EXPECT_EQ(waiter.Title(), "Table selection");
  EXPECT_EQ(GetSharedInt("UVT000001"), 0);
  // The table is picked after two changes of screen, and still comes back through the one call to
  // `ChooseTable`.
  PressTable(waiter, 12);
  EXPECT_TRUE(waiter.Finished());
  EXPECT_EQ(chosen, 12);
}

}  // namespace
