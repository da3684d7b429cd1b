#include <gtest/gtest.h>

#include <optional>

#include "network/connected_map.h"
#include "network/lock_message.h"
#include "network/message_types.h"
#include "screen/widgets.h"
#include "service/request/table_names_screen.h"
#include "support/closing_fixture.h"
#include "support/operator.h"
#include "support/scripted_terminal.h"

namespace {

class NamedTabs : public ClosingTest {
 protected:
  static constexpr CommandCode kJoin = 3;
  // Runs the window on the table; gives what it returned.
  int Name(int table, const std::function<void(Operator&)>& act) {
    int result = -2;
    {
      Operator waiter([&] { result = TableNamesEditor(*FindMesa(table), kWaiter); });
      EXPECT_EQ(waiter.Title(), "Tab Name");
      act(waiter);
      EXPECT_TRUE(waiter.Finished());
    }
    Settle();
    return result;
  }
};

TEST_F(NamedTabs, ANewTabTakesTheBillUnderItsNameAndAnotherBillJoinsIt) {
  Ordered(5, {{kCoffee, 2}});
  const int tab = Name(5, [](Operator& waiter) {
    EXPECT_FALSE(waiter.Find("OK")->enabled());  // Not without a name.
    waiter.Press("Name").Type("Rui").PressKey(key::kEnter).Press("OK");
  });
  ASSERT_GT(tab, 0);
  ASSERT_NE(tab, 5);
  EXPECT_FALSE(FindMesa(5)->is_open());
  const Mesa& named = *FindMesa(tab);
  EXPECT_TRUE(named.is_open());
  EXPECT_EQ(named.name, "Rui");
  EXPECT_THAT(Quantities(named), testing::ElementsAre(testing::Pair(kCoffee, 2.0)));

  Ordered(7, {{kWine, 1}});
  EXPECT_EQ(Name(7,
                 [](Operator& waiter) {
                   waiter.Choose("Rui");
                   waiter.PressCode(kJoin);  // The join button shows only its glyph.
                 }),
            tab);
  EXPECT_FALSE(FindMesa(7)->is_open());
  EXPECT_THAT(Quantities(named), testing::UnorderedElementsAre(testing::Pair(kCoffee, 2.0),
                                                               testing::Pair(kWine, 1.0)));
  EXPECT_EQ(named.name, "Rui");
}

TEST_F(NamedTabs, ABillThatAnotherTerminalHoldsIsLeftAsItWas) {
  Ordered(5, {{kCoffee, 2}});
  Name(5, [](Operator& waiter) {
    waiter.Press("Name").Type("Rui").PressKey(key::kEnter).Press("OK");
  });
  Ordered(7, {{kWine, 1}});
  // Terminal 3 holds table 7 for long.
  ScriptedTerminal three(3);
  three.Send(kToServer, Bytes{TypeByte(NetMessageType::kAskServerTime)});
  ASSERT_TRUE(WaitFor([] { return IsTerminalConnected(3); }));
  three.Send(kToServer, EncodeLockMessage({NetMessageType::kRequestLock, "MESA7", 1}));
  ASSERT_TRUE(three.WaitForType(TypeByte(NetMessageType::kAcceptLock)));
  static_cast<void>(QueuedTexts());

  EXPECT_EQ(Name(7,
                 [](Operator& waiter) {
                   waiter.Choose("Rui");
                   waiter.PressCode(kJoin);  // The join button shows only its glyph.
                 }),
            -1);
  EXPECT_THAT(QueuedTexts(), testing::ElementsAre("Table being used by another terminal."));
  EXPECT_THAT(Quantities(*FindMesa(7)), testing::ElementsAre(testing::Pair(kWine, 1.0)));
  EXPECT_TRUE(FindMesa(7)->is_open());
}

}  // namespace
