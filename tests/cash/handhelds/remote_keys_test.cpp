#include "cash/handhelds/remote_keys.h"

#include <gmock/gmock.h>

#include <vector>

#include "cash/handhelds/employee_command.h"
#include "core/settings.h"
#include "screen/input.h"
#include "screen/keyboard.h"
#include "support/handheld_employees.h"
#include "support/program_exit.h"

namespace {

using testing::ElementsAre;

class RemoteKeysTest : public HandheldEmployees {
 protected:
  ~RemoteKeysTest() override { ProgramSettings.Remove(kEndOfDayKeysSetting); }

  static void Keys(std::vector<RadioPair> pairs) {
    EXPECT_EQ(Command(EmployeeSubCommand::kRemoteKeys, std::move(pairs)), std::nullopt);
  }
};

TEST_F(RemoteKeysTest, TheBodyOfKeysPassedOnIsReadBackWholeOrNotAtAll) {
  const RadioRequest request{.letter = 'O', .handheld = 7, .pair_count = 2, .table = 3, .aux = 7};
  const std::vector<RadioPair> pairs = {{903, 30}, {0, 28}};
  const Bytes body = KeyscanFromAntenaMessage(request, pairs);
  EXPECT_EQ(body.size(), 33U + 8 * 2);
  EXPECT_EQ(body[0], 25);

  const auto read = ReadKeyscanFromAntena(body);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->first, request);
  EXPECT_EQ(read->second, pairs);
  // One byte short, or a count that the body does not hold, is dropped.
  EXPECT_FALSE(ReadKeyscanFromAntena(ByteSpan(body).first(body.size() - 1)));
  Bytes longer = body;
  longer.resize(longer.size() + 8);
  EXPECT_FALSE(ReadKeyscanFromAntena(longer));
}

TEST_F(RemoteKeysTest, KeysForThisTerminalAreTypedOnItsKeyboard) {
  // Terminal 1's first code is 900. An arrow comes as the keyboard's own extended key.
  Keys({{900, 30}, {0, 684}, {0, 72}});
  ProcessScanCodes();
  std::vector<KeyEvent> typed;
  while (KeyWaiting()) typed.push_back(GetKey());
  // 684 is no key, and is left out.
  ASSERT_EQ(typed.size(), 2U);
  EXPECT_EQ(typed[0].character, 'a');
  EXPECT_EQ(typed[1].code, key::kUp);

  // Another terminal's, or no terminal's: nothing is typed here.
  for (const int target : {903, 925, 700}) {
    Keys({{target, 30}});
    clock.RunForMs(1000);
    EXPECT_FALSE(KeyWaiting()) << target;
  }
}

TEST_F(RemoteKeysTest, KeysPassedOnAreTypedOnlyWhenTheServerSentThem) {
  const RadioRequest request{.letter = 'O', .handheld = 7, .pair_count = 1, .aux = 7};
  const std::vector<RadioPair> pairs = {{900, 30}};
  const Bytes body = KeyscanFromAntenaMessage(request, pairs);
  // A lone character waits a moment, as a card reader's first might: the time runs each time.
  HandleKeyscanFromAntena({.body = body, .source = 2});
  clock.RunForMs(1000);
  EXPECT_FALSE(KeyWaiting());
  HandleKeyscanFromAntena({.body = body, .source = 1});
  clock.RunForMs(1000);
  ASSERT_TRUE(KeyWaiting());
  EXPECT_EQ(GetKey().character, 'a');
}

TEST_F(RemoteKeysTest, TheEndOfDayKeysComeFromTheSettingAndAnEmptyOneHasNone) {
  EXPECT_EQ(EndOfDayKeys(), (std::pair{684, 351}));
  ProgramSettings.SetString(kEndOfDayKeysSetting, "12,34");
  EXPECT_EQ(EndOfDayKeys(), (std::pair{12, 34}));
  ProgramSettings.SetString(kEndOfDayKeysSetting, " 7 , 8 ");
  EXPECT_EQ(EndOfDayKeys(), (std::pair{7, 8}));
  // Neither an empty setting nor one that names no two numbers lets a hand-held end the day.
  for (const char* text : {"", "abc,def", "12,", "12,3x", "12", "1,2,3"}) {
    ProgramSettings.SetString(kEndOfDayKeysSetting, text);
    EXPECT_EQ(EndOfDayKeys(), std::nullopt) << text;
  }
}

TEST_F(RemoteKeysTest, TheEndOfDayKeysStopTheTerminalOnlyWhileTheSettingHasThem) {
  ProgramSettings.SetString(kEndOfDayKeysSetting, "");
  EXPECT_EQ(ExitCodeOf([] { Keys({{900, 684}, {0, 351}}); }), std::nullopt);
  ProgramSettings.Remove(kEndOfDayKeysSetting);
  EXPECT_EQ(ExitCodeOf([] { Keys({{900, 684}, {0, 351}}); }), 1);
}

}  // namespace
