/*
 * Plays a waiter at the keyboard request screen and checks what reaches the table. The fixture
 * ties key codes to functions in gtrlttec, and Screen returns an Operator that types numbers,
 * presses those keys and reads back the shown text. A typed number waits until a function key
 * takes it as a table, a quantity, a number of people or a product code. Lines stay in the request
 * until the ask or cancel key sends them, and Settle runs before the table is read. The arrow keys
 * and the typed entry are also tested without a screen.
 */
#include "service/keyboard_requests_screen.h"

#include <gmock/gmock.h>

#include "core/money.h"
#include "screen/grob.h"
#include "screen/toolbar_result.h"
#include "service/keyboard/keyboard_request.h"
#include "service/tables/table_image.h"
#include "shop/access_rights.h"
#include "support/operator.h"
#include "support/table_fixture.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/site.h"

namespace {

using testing::HasSubstr;

constexpr KeyCode kProductKey = key::kF2;
constexpr KeyCode kAskKey = key::kF3;
constexpr KeyCode kTableKey = key::kF4;
constexpr KeyCode kQuantityKey = 63;   // F5
constexpr KeyCode kPeopleKey = 64;     // F6
constexpr KeyCode kClearLineKey = 65;  // F7
constexpr KeyCode kPickKey = 66;       // F8
constexpr KeyCode kCancelKey = 67;     // F9

class KeyboardRequests : public TableTest {
 protected:
  KeyboardRequests() {
    BuildTableListAtStartup();
    // The value is the product the key gives by itself. A number typed first counts from it,
    // starting at one: 3 gives 100 + 3 - 1 = 102.
    Bind(kProductKey, KeyFunction::kProduct, 100);
    Bind(kAskKey, KeyFunction::kAsk);
    Bind(kTableKey, KeyFunction::kTable);
    Bind(kQuantityKey, KeyFunction::kQuantity);
    Bind(kPeopleKey, KeyFunction::kNumberOfPeople);
    Bind(kClearLineKey, KeyFunction::kClearLine);
  }
  // Runs after a failed test too, so an exit request left by one test does not reach the next.
  ~KeyboardRequests() override { ClearExitRequest(); }

  // A value left at 0 gives a product key no product of its own, so it needs a typed code or a
  // choice from the list.
  static void Bind(KeyCode key, KeyFunction function, int value = 0) {
    EXPECT_TRUE(gtrlttec.InsertOrUpdate({.mtec_post = POSTO,
                                         .mtec_codg = static_cast<int>(key),
                                         .mtec_func = static_cast<int>(function),
                                         .mtec_valo = value}));
  }

  // The screen, run until Escape leaves it.
  Operator Screen() {
    return Operator([] { KeyboardRequestsScreen(kWaiter); });
  }
};

TEST_F(KeyboardRequests, AProductKeyAddsByItsValueAndTheTypedNumberAndAskMovesItToTheTable) {
  // Table 5 becomes the default, so the request can start without the table key.
  EXPECT_TRUE(SetTerminalConfigInt("MDEF", 5));
  Operator waiter = Screen();
  EXPECT_EQ(waiter.Title(), "Requests by Keyboard");
  EXPECT_THAT(waiter.Sees(), HasSubstr("F1 Help"));
  waiter.Type("3").PressKey(kProductKey);
  EXPECT_THAT(waiter.Sees(), HasSubstr("P102"));
  // The line is still pending: the table gets nothing before the ask key.
  EXPECT_TRUE(FindMesa(5)->lines.empty());

  waiter.PressKey(kAskKey);
  Settle();
  EXPECT_THAT(Quantities(*FindMesa(5)), testing::ElementsAre(testing::Pair(kWine, 1.0)));
  // The default table is selected again, and its consumption shows the wine.
  EXPECT_THAT(waiter.Find("Consumption")->ShownText(), HasSubstr("P102"));

  waiter.PressKey(key::kEscape);
  EXPECT_TRUE(waiter.Finished());
}

TEST_F(KeyboardRequests, TheProductKeyAloneTakesItsValue) {
  // With nothing typed the key asks for code 100 itself, so that product has to exist.
  Product(100, 2.00);
  Operator waiter = Screen();
  // The table key uses up the 5. Were it still in the entry, the product key would look for 100 +
  // 5 - 1 = 104.
  waiter.Type("5").PressKey(kTableKey).PressKey(kProductKey);
  EXPECT_THAT(waiter.Sees(), HasSubstr("P100"));
  waiter.PressKey(kClearLineKey);  // A new line is being entered: only Qt and Pr go back.
  EXPECT_THAT(waiter.Sees(), HasSubstr("P100"));
  // Up leaves the line being entered for the row of P100, so the same key now removes that row.
  waiter.PressKey(key::kUp).PressKey(kClearLineKey);
  EXPECT_THAT(waiter.Sees(), testing::Not(HasSubstr("P100")));
  waiter.PressKey(key::kEscape);
  EXPECT_TRUE(waiter.Finished());
}

TEST_F(KeyboardRequests, ATableWithLinesPendingCannotBeLeftNorTheScreen) {
  Operator waiter = Screen();
  waiter.Type("5").PressKey(kTableKey).Type("2").PressKey(kProductKey);
  // The pending line belongs to table 5, so both the move to table 6 and Escape are refused, with
  // a message that Enter closes.
  waiter.Type("6").PressKey(kTableKey);
  EXPECT_TRUE(waiter.Shows("Cannot alter table with articles to request."));
  waiter.PressKey(key::kEnter);
  waiter.PressKey(key::kEscape);
  EXPECT_TRUE(waiter.Shows("There are products left."));
  waiter.PressKey(key::kEnter);
  EXPECT_FALSE(waiter.Finished());
  waiter.PressKey(kAskKey);
  Settle();
  // One coffee, code 100 + 2 - 1 = 101, and on table 5: the refused 6 did not move the request.
  EXPECT_DOUBLE_EQ(FindMesa(5)->total(), 1.50);
  waiter.PressKey(key::kEscape);
  EXPECT_TRUE(waiter.Finished());
}

TEST_F(KeyboardRequests, TheTypedPeopleGoToATableOpenedByTheRequest) {
  Operator waiter = Screen();
  waiter.Type("5").PressKey(kTableKey).Type("3").PressKey(kPeopleKey);
  // The people key has taken the first 3, so this one counts for the product alone and gives 102.
  waiter.Type("3").PressKey(kProductKey).PressKey(kAskKey);
  Settle();
  EXPECT_EQ(FindMesa(5)->opening.persons, 3);
  waiter.PressKey(key::kEscape);
  EXPECT_TRUE(waiter.Finished());
}

TEST_F(KeyboardRequests, AQuantityAboveTheLimitIsRefusedAndTheNextLineTakesAnAllowedOne) {
  Operator waiter = Screen();
  waiter.Type("5").PressKey(kTableKey);
  // The refused 12000 must not stay behind: the wine, 102, gets the usual quantity of 1, and the
  // 2.5 typed afterwards goes to the coffee, 101.
  waiter.Type("12000").PressKey(kQuantityKey).Type("3").PressKey(kProductKey);
  waiter.Type("2.5").PressKey(kQuantityKey).Type("2").PressKey(kProductKey).PressKey(kAskKey);
  Settle();
  EXPECT_THAT(Quantities(*FindMesa(5)),
              testing::ElementsAre(testing::Pair(kWine, 1.0), testing::Pair(kCoffee, 2.5)));
  waiter.PressKey(key::kEscape);
  EXPECT_TRUE(waiter.Finished());
}

// Without its screen: up from the line being entered reaches the last row, down past the last row
// comes back to it, and a quantity set goes to the selected line.
TEST_F(KeyboardRequests, TheArrowsWalkTheRowsOfTheRequestWithoutItsScreen) {
  EXPECT_TRUE(SetTerminalConfigInt("MDEF", 5));
  int changes = 0;
  KeyboardRequest request({.changed = [&](const KeyboardRequest&) { ++changes; }});
  request.Start(kWaiter);
  request.AddKeyboardProduct(kCoffee);
  request.AddKeyboardProduct(kWine);
  EXPECT_GT(changes, 0);
  // Rows count from zero. The row added last stays selected while a new line is being entered.
  EXPECT_EQ(request.selection(), (LineRow{1, 0}));
  struct Step {
    KeyCode key;
    bool new_line;
    LineRow selected;
  };
  // The first up leaves the new line but keeps row 1, and the second reaches row 0, where a
  // further up stays. Down goes to row 1, and once more returns to the new line with row 1 still
  // selected, so the next up again changes new_line and not the row.
  const Step steps[] = {
      {key::kDown, true, {1, 0}}, {key::kUp, false, {1, 0}},   {key::kUp, false, {0, 0}},
      {key::kUp, false, {0, 0}},  {key::kDown, false, {1, 0}}, {key::kDown, true, {1, 0}},
      {key::kUp, false, {1, 0}},  {key::kUp, false, {0, 0}},
  };
  for (const Step& step : steps) {
    EXPECT_TRUE(request.HandleKey({.code = step.key}));
    EXPECT_EQ(request.new_line(), step.new_line) << step.key;
    EXPECT_EQ(request.selection(), step.selected) << step.key;
  }
  // The walk ended on row 0 outside the new line, so the quantity goes there and row 1 keeps its
  // 1.
  request.SetQuantity(3);
  EXPECT_EQ(request.request().lines[0].qnt, 3);
  EXPECT_EQ(request.request().lines[1].qnt, 1);
  request.Finish();
}

// A second point is dropped while the digits after it are kept, the twenty-first character is
// ignored, a letter adds nothing, and a backspace on an empty entry leaves it empty.
TEST(TypedEntry, TakesDigitsAndOnePointUpToTwentyCharacters) {
  const struct {
    std::string_view keys;
    std::string_view typed;
  } cases[] = {
      {"1.2.3", "1.23"}, {"123456789012345678901", "12345678901234567890"},
      {"12\b", "1"},     {"\b", ""},
      {"4a", "4"},
  };
  for (const auto& [keys, typed] : cases) {
    std::string entry;
    for (const char c : keys) {
      // A backspace arrives as a key code without a character, the other input as a character
      // without a key code.
      EditTypedEntry(entry, c == '\b' ? KeyEvent{key::kBackspace, 0} : KeyEvent{0, c});
    }
    EXPECT_EQ(entry, typed) << keys;
  }
}

TEST(TypedEntry, ABoundMainRowKeyRunsItsFunctionButAKeypadDigitTypes) {
  // The flag tells whether the key is bound. Both keys carry the character 3, so the key code has
  // to decide between the main row and the keypad.
  EXPECT_TRUE(TypesIntoEntry({4, '3'}, false));
  EXPECT_FALSE(TypesIntoEntry({4, '3'}, true));
  EXPECT_TRUE(TypesIntoEntry({81, '3'}, true));  // The keypad's 3.
  // With Shift held the key does not type, even when it is unbound.
  EXPECT_FALSE(TypesIntoEntry({4 | key::kShift, '3'}, false));
  // The first typed number is the key's own product: 100 + 3 - 1 = 102, while 0 stands for nothing
  // typed and leaves 100.
  EXPECT_EQ(KeyRequestCode(100, 3), 102);
  EXPECT_EQ(KeyRequestCode(100, 0), 100);
}

}  // namespace

namespace {

TEST_F(KeyboardRequests, AProductKeyWithoutValueOrCodeOpensTheProductList) {
  Bind(kPickKey, KeyFunction::kProduct);
  Operator waiter = Screen();
  waiter.Type("5").PressKey(kTableKey).PressKey(kPickKey);
  EXPECT_EQ(waiter.Title(), "Products");
  waiter.Choose("P102 102").Press("OK");
  EXPECT_THAT(waiter.Sees(), HasSubstr("P102"));
  // On a key without a value the number is the whole code: 101 finds the coffee, with no counting
  // from a base.
  waiter.Type("101").PressKey(kPickKey);  // A typed request code.
  waiter.PressKey(kAskKey);
  Settle();
  EXPECT_THAT(Quantities(*FindMesa(5)), testing::UnorderedElementsAre(testing::Pair(kWine, 1.0),
                                                                      testing::Pair(kCoffee, 1.0)));
  waiter.PressKey(key::kEscape);
  EXPECT_TRUE(waiter.Finished());
}

// A terminal without OPC3 asks the PIN of every login, as the main loop does, so an employee typed
// here must give it too.
TEST_F(KeyboardRequests, AnEmployeeKeyAsksThePinOnATerminalWithoutItsRequestOptions) {
  constexpr int kRui = 8;
  constexpr KeyCode kEmployeeKey = 68;  // F10
  Bind(kEmployeeKey, KeyFunction::kEmployee);
  EmployeeRow rui{.code = kRui, .name = "Rui", .internal_name = "Rui", .table_group = "1:50"};
  // The row holds the PIN in encoded form, so the plain 1234 typed below is what has to match it.
  rui.passwfo = EncodeEmployeePin(1234);
  ASSERT_TRUE(gtrlmemp.Insert(rui));
  ASSERT_TRUE(gtrlses.Insert({.codigo = kRui, .numero = 1}));
  Operator waiter = Screen();
  waiter.Type("8").PressKey(kEmployeeKey);
  ASSERT_EQ(waiter.Title(), "Password");
  waiter.Type("1111").PressKey(key::kEnter);
  EXPECT_TRUE(waiter.Shows("Invalid password"));
  waiter.PressKey(key::kEnter);
  EXPECT_THAT(waiter.Find("Employee")->ShownText(), testing::Not(HasSubstr("RUI")));
  // The typed code stays for another try.
  waiter.PressKey(kEmployeeKey).Type("1234").PressKey(key::kEnter);
  // The name is shown in capitals although the row holds Rui, which is why the refusal above also
  // looks for RUI.
  EXPECT_THAT(waiter.Find("Employee")->ShownText(), HasSubstr("8 RUI"));
  waiter.PressKey(key::kEscape);
  EXPECT_TRUE(waiter.Finished());
}

// The employee's own table stands in for another's only when it is a self-consumption table: the
// number may fall among the tables of the next area.
TEST_F(KeyboardRequests, ASelfConsumptionTableIsNeverReplacedByATableOfAnotherArea) {
  ASSERT_TRUE(gtrltloc.Insert(
      {.code = 8, .tables = "9001:9002", .mloc_autf = AreaOption::kSelfConsumptionArea}));
  ASSERT_TRUE(gtrltloc.Insert({.code = 9, .tables = "9003:9010"}));
  // The fixture built the table list before these two areas existed, so it has to be built again.
  BuildTableListAtStartup();
  // The employee's own number is the base plus the employee code. Here it is 9007, which lies in
  // area 9 and not in the self-consumption range 9001 to 9002.
  ASSERT_EQ(SelfConsumptionBase() + kWaiter, 9007);
  ASSERT_TRUE(gtrlaccs.Insert(
      {.group_code = 0, .access_id = static_cast<int>(AccessOption::kOthersSelfRequests)}));
  Operator waiter = Screen();
  waiter.Type("9001").PressKey(kTableKey);
  EXPECT_THAT(waiter.Find("Table")->ShownText(), testing::Not(HasSubstr("9007")));
  waiter.PressKey(key::kEscape);
  EXPECT_TRUE(waiter.Finished());
}

TEST_F(KeyboardRequests, ACancellationKeyTakesTheTypedLinesOffTheTable) {
  Bind(kCancelKey, KeyFunction::kCancel);
  Operator waiter = Screen();
  waiter.Type("5").PressKey(kTableKey).Type("3").PressKey(kProductKey).PressKey(kAskKey);
  Settle();
  ASSERT_DOUBLE_EQ(FindMesa(5)->total(), 10.00);
  // The same entry, ended by the cancel key: the pending line now says what to take off table 5.
  waiter.Type("5").PressKey(kTableKey).Type("3").PressKey(kProductKey).PressKey(kCancelKey);
  Settle();
  EXPECT_TRUE(FindMesa(5)->lines.empty());
  EXPECT_EQ(FindMesa(5)->cancellations.size(), 2);
  waiter.PressKey(key::kEscape);
  EXPECT_TRUE(waiter.Finished());
}

}  // namespace
