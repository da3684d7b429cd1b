/*
 * Follows input from raw key numbers to the events and card reads that the program takes. Key
 * numbers are queued, the keyboard task turns them into codes with modifiers and characters by the
 * selected layout, and a fast burst ended by Enter is held back as a card read instead of keys.
 * Reads then pass the filter of their kind, or turn into a key. Layout, filters, macros and the
 * pending read are shared state, so the tests set what they need and clear a read before they
 * expect another.
 */
#include "screen/keyboard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "core/code_page.h"
#include "screen/card_filter.h"
#include "screen/card_read.h"
#include "screen/card_wedge.h"
#include "screen/input.h"
#include "screen/key_macros.h"
#include "screen/keyboard_map.h"
#include "screen/widgets/lista.h"
#include "support/paths.h"
#include "support/temporary_site.h"
#include "support/test_clock.h"

namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

constexpr KeyCode kLeftShift = 42;
constexpr KeyCode kLeftCtrl = 29;
constexpr KeyCode kAltGr = 156;
constexpr KeyCode kCapsLock = 58;

struct Typed {
  KeyCode code;
  char character;
  bool operator==(const Typed&) const = default;
};

class KeyboardTest : public ::testing::Test {
 protected:
  void Tap(KeyCode key) {
    QueueKeyNumber(key, true);
    QueueKeyNumber(key, false);
  }
  // The modifier goes down before the key and up after it, since the key takes the modifiers held
  // at the moment it is pressed.
  void Hold(KeyCode modifier, KeyCode key) {
    QueueKeyNumber(modifier, true);
    Tap(key);
    QueueKeyNumber(modifier, false);
  }
  // Lets the keyboard task run, long enough for a held burst to end.
  std::vector<Typed> Keys() {
    ProcessScanCodes();
    clock.RunForMs(200);
    std::vector<Typed> keys;
    while (KeyWaiting()) {
      const KeyEvent key = GetKey();
      keys.push_back({key.code, key.character});
    }
    return keys;
  }
  // Copies the two starter layouts into the temporary site first, because layouts are looked up in
  // its config folder.
  void UseStarterLayouts(int number) {
    for (const char* name : {"gtrlsc00.500", "gtrlsc00.501"}) {
      std::ifstream file(SourceFolder() + "/assets/starter/config/" + name);
      site.Write(std::string("config/") + name,
                 std::string(std::istreambuf_iterator<char>(file), {}));
    }
    SelectKeyboardLayout(number);
  }

  TemporarySite site;
  TestClock clock;
};

TEST_F(KeyboardTest, KeysCarryTheirModifiersAndCharacters) {
  Tap(30);
  Hold(kLeftShift, 30);
  Hold(kLeftCtrl, 30);
  Tap(2);    // Main-row 1.
  Tap(79);   // Keypad 1.
  Tap(183);  // Delete, with the extended prefix.
  Hold(kLeftShift, key::kEscape);
  // Ctrl+a and Delete carry no character, while Shift+Escape keeps the plain 27. The two keys that
  // type 1 differ only in their code.
  EXPECT_THAT(Keys(), ElementsAre(Typed{30, 'a'}, Typed{30 + key::kShift, 'A'},
                                  Typed{30 + key::kCtrl, 0}, Typed{2, '1'}, Typed{79, '1'},
                                  Typed{183, 0}, Typed{1 + key::kShift, 27}));
}

TEST_F(KeyboardTest, CapsLockTurnsOnlyLetters) {
  Tap(kCapsLock);
  Tap(30);
  Tap(2);
  Hold(kLeftShift, 30);
  // Shift undoes Caps Lock for a letter, and the digit key is not turned into its shifted
  // character. Caps Lock itself gives no key event.
  EXPECT_THAT(Keys(), ElementsAre(Typed{30, 'A'}, Typed{2, '1'}, Typed{30 + key::kShift, 'a'}));
}

TEST_F(KeyboardTest, PortugueseLayoutTypesItsOwnCharacters) {
  UseStarterLayouts(2);
  EXPECT_EQ(CurrentKeyboardMap().name(), "Português"_own);
  Tap(39);
  Hold(kLeftShift, 3);
  Hold(kAltGr, 18);
  // The _own form has one byte for each of these characters, so its first char is the whole
  // character. AltGr is reported as Alt.
  EXPECT_THAT(Keys(), ElementsAre(Typed{39, "ç"_own[0]}, Typed{3 + key::kShift, '"'},
                                  Typed{18 + key::kAlt, "€"_own[0]}));
  EXPECT_EQ(FindKeyForCharacter("ç"_own[0]), 39);
  EXPECT_EQ(FormatKeyName(39 + key::kCtrl), "Ctrl+"_own + "ç"_own);
}

TEST_F(KeyboardTest, LayoutsAreFoundByNumberAndAMissingOneFallsBack) {
  UseStarterLayouts(1);
  EXPECT_EQ(CurrentKeyboardMap().name(), "English");
  SelectKeyboardLayout(7);
  EXPECT_EQ(CurrentKeyboardMap().name(), "English");
  site.Write("config/gtrlsc00.502", "Broken\n300 x\n");
  EXPECT_EQ(LoadKeyboardLayouts().size(), 2u);
}

TEST_F(KeyboardTest, KeyNames) {
  EXPECT_EQ(FormatKeyName(59 + key::kShift), "Shift+F1");
  EXPECT_EQ(FormatKeyName(30 + key::kCtrl + key::kAlt), "Ctrl+Alt+a");
  EXPECT_EQ(FormatKeyName(72), "Num 8");
  EXPECT_EQ(FormatKeyName(183), "Del");
  EXPECT_EQ(FindKeyForCharacter('7'), 8);  // The main row before the keypad.
}

TEST_F(KeyboardTest, ReaderBurstsBecomeCardReadsAndPeopleTypeOn) {
  for (const KeyCode key : {39, 2, 3, 4, 5, 53}) {  // ";1234/"
    Tap(key);
  }
  Tap(key::kEnter);
  // The whole burst is taken, Enter included, so nothing is left for a field that reads keys.
  EXPECT_TRUE(Keys().empty());
  ASSERT_TRUE(CardReadReady());
  EXPECT_EQ(CardReadKind(), CardKind::kBarCode);  // Ends with "/" rather than "?".
  EXPECT_EQ(CardReadText(), ";1234/");
  ClearCardRead();

  for (const KeyCode key : {39, 2, 3, 4, 5}) Tap(key);
  Hold(kLeftShift, 53);  // "?"
  Tap(key::kEnter);
  Keys();
  EXPECT_EQ(CardReadKind(), CardKind::kMagnetic);
  EXPECT_EQ(CardReadText(), ";1234?");
  ClearCardRead();

  // Slower than any reader, or too short: plain keys.
  Tap(2);
  ProcessScanCodes();
  clock.RunForMs(100);
  Tap(3);
  Tap(key::kEnter);
  EXPECT_THAT(Keys(), ElementsAre(Typed{2, '1'}, Typed{3, '2'}, Typed{key::kEnter, '\r'}));
  EXPECT_FALSE(CardReadReady());

  // With no format enabled, a burst as fast as the others comes through as its five keys.
  SetEnabledCardFormats({});
  for (const KeyCode key : {2, 3, 4, 5, key::kEnter}) Tap(key);
  EXPECT_EQ(Keys().size(), 5u);
}

TEST(CardFilter, FiltersTurnReadsIntoTheTextsThatTheProgramUses) {
  struct Case {
    std::string_view read;
    CardFilter filter;
    std::optional<std::string> result;
  };
  // An input filter reads like scanf and an output filter writes like printf: %*3c%4d skips ABC
  // and reads 9876 from ABC987654, and #%d# prints it as #9876#. __END__= keeps the text before
  // the equals sign, and a text that does not match gives no result.
  const Case cases[] = {
      {";123=45?", {}, ";123=45?"},
      {";123=45?", {"__END__="}, ";123"},
      {";00123=45?", {";%lld="}, "123"},
      {";00123=45?", {";%d", "%08d"}, "00000123"},
      {"ABC987654", {"%*3c%4d", "#%d#"}, "#9876#"},
      {"card", {"%d"}, std::nullopt},
      {"42", {"%d", "%s"}, "42"},  // An output filter without a number prints it plainly.
      {"0x1F", {"%x"}, "31"},
      {"00123abc", {"%Ld", "C%Ld"}, "C123"},
      {"12345678901234", {"%Ld", "N%Ld"}, "N12345678901234"},  // "L" reads 64 bits.
      // A width the output cannot hold, or a second number, is not taken from the pattern.
      {"42", {"%d", "%999999999d"}, "42"},
      {"42", {"%d", "%d%d%s"}, "42"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FilterCardData(c.read, c.filter), c.result) << c.read << " " << c.filter.input;
  }
}

TEST(CardFilter, AnInputFilterOfOneIntegerIsValidAndAnyOtherBecomesTheDefault) {
  for (const std::string_view valid : {"%Ld", "%*3c%Ld", "ID%Ld", "%%%5ld", "", "__END__;"}) {
    EXPECT_EQ(ValidateInputFilter(valid), valid);
  }
  // Refused are two numbers, a text, a floating-point number, characters, %n, a set, and a lone %
  // at the end.
  for (const std::string_view invalid : {"%d%d", "%s", "%Lf", "%5c", "%n", "%[0-9]", "ID%"}) {
    EXPECT_EQ(ValidateInputFilter(invalid), "%Ld") << invalid;
  }
}

TEST(CardFilter, DeliveredReadsPassTheTerminalsFilterOrBecomeTheirKey) {
  SetCardFilters({.magnetic = {";%d="}, .bar_code = {}});
  DeliverCardRead(";0042=99?", CardKind::kMagnetic);
  EXPECT_EQ(CardReadText(), "42");
  EXPECT_EQ(CardReadNumber(), 42);
  ClearCardRead();
  // The filter wants a leading semicolon and a number, so this read is dropped rather than
  // delivered as it is.
  DeliverCardRead("no number", CardKind::kMagnetic);
  EXPECT_FALSE(CardReadReady());

  CardFilterEnabled = false;
  DeliverCardRead("no number", CardKind::kMagnetic);
  EXPECT_EQ(CardReadText(), "no number");

  SetCardKeyLookup([](std::string_view text) -> std::optional<KeyCode> {
    if (text == "MANAGER") return 59;
    return std::nullopt;
  });
  ClearCardRead();
  // A text that the lookup knows is posted as its key, and no card read is left behind.
  DeliverCardRead("MANAGER", CardKind::kBarCode);
  EXPECT_FALSE(CardReadReady());
  ASSERT_TRUE(KeyWaiting());
  EXPECT_EQ(GetKey().code, 59);
}

TEST(KeyMacros, SequencesAreBuiltFromWholeRows) {
  // The first column is a row number times 4096 plus the key. Row 1 gives the number of steps, and
  // the rows after it hold one step each as code * 256 + character: 30 * 256 + 'a' is 7777, key 30
  // typing a.
  const KeyTableRow rows[] = {
      {59, 3, 1001},      // An assignment, not a sequence.
      {4096 + 60, 0, 2},  // F2: two steps.
      {2 * 4096 + 60, 0, 30 * 256 + 'a'},
      {3 * 4096 + 60, 0, 28 * 256 + '\r'},
      {4096 + 61, 0, 2},  // F3 misses its second step.
      {2 * 4096 + 61, 0, 31 * 256 + 's'},
      {4096 + 62, 0, 0},  // F4: empty.
  };
  const auto macros = BuildKeyMacros(rows);
  // F3 is left out whole because a step is missing, while the empty F4 stays as a macro of no
  // steps.
  ASSERT_EQ(macros.size(), 2u);
  EXPECT_EQ(macros.at(60).size(), 2u);
  EXPECT_EQ(macros.at(60)[0].code, 30);
  EXPECT_EQ(macros.at(60)[1].character, '\r');
  EXPECT_TRUE(macros.at(62).empty());

  SetKeyMacros(macros);
  PostKey(60);
  EXPECT_EQ(GetKey().code, 30);
  EXPECT_EQ(GetKey().code, 28);
  KeyMacrosEnabled = false;
  PostKey(60);
  EXPECT_EQ(GetKey().code, 60);
}

}  // namespace

namespace {

TEST(CardWedge, FormatsAreListedBySlot) {
  Lista list;
  FillCardFormatList(list, 1000);
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list.ItemAt(0)->text, "Magnetic card");
  // Codes rise by 16 a slot from the given base: 1000 + 1 * 16.
  EXPECT_EQ(list.ItemAt(1)->code, 1016);
}

}  // namespace
