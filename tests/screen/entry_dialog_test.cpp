/*
 * Runs each dialog inside a simulated person, who presses buttons or keys as the test says, and
 * then checks the text or value that came back. By the time a press returns, the dialog has dealt
 * with it, so the tests read the result without waiting. A result of nullopt stands for a dialog
 * that was cancelled or is still open, which Finished tells apart. The last test covers the small
 * functions that return plain values instead.
 */
#include "screen/entry_dialog.h"

#include <gtest/gtest.h>

#include "core/format.h"
#include "screen/input.h"
#include "support/operator.h"

namespace {

using Result = std::optional<std::string>;

// Runs one dialog for the test to work, and keeps its answer.
struct Entry {
  explicit Entry(EntryRequest request)
      : person([this, request] { result = RunEntryDialog(request); }) {}

  // Declared before person because members are built in this order and destroyed in reverse: the
  // function given to person writes here, so the result must exist first and outlive it.
  Result result;
  Operator person;
};

TEST(EntryDialog, NumberPadWorksByTouchAlone) {
  Entry entry({.title = "Quantity", .format = FieldFormat::kInteger});
  EXPECT_EQ(entry.person.Title(), "Quantity");
  entry.person.Press("4").Press("2").Press("Backspace").Press("7").Press("OK");
  EXPECT_TRUE(entry.person.Finished());
  EXPECT_EQ(entry.result, "47");

  Entry date({.title = "Day", .format = FieldFormat::kDate});
  for (const char* digit : {"1", "4", "0", "3", "2", "6"}) date.person.Press(digit);
  date.person.Press("OK");
  EXPECT_EQ(date.result, "14/03/2026");
}

TEST(EntryDialog, KeyboardAloneTypesBothRowsOfDigits) {
  Entry entry({.title = "Quantity", .format = FieldFormat::kInteger});
  // Codes 3 and 80 are two keys that both carry a 2; the integer format refuses the letter, which
  // leaves 22.
  entry.person.PressKey(3, '2').PressKey(80, '2').PressKey(30, 'a').PressKey(key::kEnter);
  EXPECT_EQ(entry.result, "22");

  // Keys typed faster than the screen follows all count, the same one twice too.
  Entry quick({.title = "Quantity", .format = FieldFormat::kInteger});
  quick.person.Type("1001").PressKey(key::kEnter);
  EXPECT_EQ(quick.result, "1001");
}

TEST(EntryDialog, FirstKeyReplacesTheTextAndEraseEditsIt) {
  Entry replaced({.title = "Price", .text = "5", .format = FieldFormat::kAmount});
  replaced.person.PressKey(8, '7').PressKey(key::kEnter);
  EXPECT_EQ(replaced.result, "7");

  Entry edited({.title = "Price", .text = "56", .format = FieldFormat::kAmount});
  edited.person.PressKey(key::kBackspace).PressKey(key::kEnter);
  EXPECT_EQ(edited.result, "5");
}

TEST(EntryDialog, APeekedDigitIsTheFirstOneTyped) {
  Result result;
  Operator person([&] {
    // The key is already waiting when the dialog opens, and must become its first digit rather
    // than be lost.
    PostKey(8, '7');
    result = RunEntryDialog({.title = "Code", .format = FieldFormat::kInteger});
  });
  person.PressKey(key::kEnter);
  EXPECT_EQ(result, "7");
}

TEST(EntryDialog, EachFormatKeepsItsOwnForm) {
  const struct {
    FieldFormat format;
    std::string_view typed;
    Result expected;
  } cases[] = {
      {FieldFormat::kAmount, "12,5.3", "12.53"},  // A comma is the point; a second is ignored.
      {FieldFormat::kNumber, "-3.", "-3"},
      {FieldFormat::kInteger, "", "0"},
      {FieldFormat::kDate, "1/2/26", "01/02/2026"},
      {FieldFormat::kTime, "9:5", "09:05:00"},
      {FieldFormat::kDate, "140326", "14/03/2026"},  // As a number pad types them.
      {FieldFormat::kTime, "0930", "09:30:00"},
      {FieldFormat::kDate, "31/2/2026", std::nullopt},  // Stays open: Escape leaves it.
      {FieldFormat::kTime, "25:00", std::nullopt},
  };
  for (const auto& c : cases) {
    Entry entry({.title = "Field", .format = c.format});
    entry.person.Type(c.typed).PressKey(key::kEnter);
    // Enter refuses an impossible date or hour, so Escape has to close the dialog before its
    // result can be checked.
    if (!c.expected) {
      EXPECT_FALSE(entry.person.Finished()) << c.typed;
      entry.person.PressKey(key::kEscape);
    }
    EXPECT_EQ(entry.result, c.expected) << c.typed;
  }
}

TEST(EntryDialog, OnScreenKeyboardTypesLettersAndShift) {
  Entry entry({.title = "Name", .max_length = 4});
  // Shift raises just the next letter, so W is followed by a small e. With the space that makes
  // four characters, the longest text allowed, and the xyz typed next is dropped.
  entry.person.Press("q").Press("Shift").Press("W").Press("e").Press("Space");
  entry.person.Type("xyz").Press("OK");
  EXPECT_EQ(entry.result, "qWe ");

  Entry cancelled({.title = "Name", .text = "Ana"});
  cancelled.person.Type("Rui").Press("Cancel");
  EXPECT_EQ(cancelled.result, std::nullopt);
}

TEST(EntryDialog, TextOfSeveralLinesTakesEnterAsALineBreak) {
  Entry entry({.title = "Notes", .multiline = true});
  // Enter alone breaks the line here, so Ctrl+Enter is what accepts the text.
  entry.person.Type("ab").PressKey(key::kEnter).Type("c").PressKey(key::kEnter | key::kCtrl);
  EXPECT_EQ(entry.result, "ab\nc");
}

TEST(EntryDialog, MaskedEntryShowsNoCharacter) {
  Entry entry({.title = "Password", .format = FieldFormat::kInteger, .masked = true});
  entry.person.Type("1234");
  EXPECT_TRUE(entry.person.Shows("****"));
  EXPECT_FALSE(entry.person.Shows("1234"));
  entry.person.PressKey(key::kEnter);
  EXPECT_EQ(entry.result, "1234");
}

}  // namespace

namespace {

TEST(EntryDialog, SmallDialogsAnswerTheirTypeAndNothingWhenCancelled) {
  std::vector<std::string> answers;
  Operator person([&] {
    answers.push_back(std::to_string(AskInteger("Covers", 2)));
    answers.push_back(std::to_string(AskInteger("Covers", 2)));
    answers.push_back(Format("%.2f", AskAmount("Tip", 8, 2)));
    answers.push_back(AskText("Name", 10, "Ana"));
    answers.push_back(AskText("Name", 10, "Ana"));
  });
  person.Type("123").PressKey(key::kEnter);  // Two digits at most.
  person.PressKey(key::kEscape);
  // The double nearest to 1.005 lies just below it and would print as 1.00, so the expected 1.01
  // shows that AskAmount rounds the amount itself.
  person.Type("1.005").PressKey(key::kEnter);
  person.PressKey(key::kEnter);
  person.Type("Rui").PressKey(key::kEscape);
  EXPECT_TRUE(person.Finished());
  // Escape gives 0 or an empty text, not the starting Ana, so a caller cannot tell it from an
  // entered 0.
  EXPECT_EQ(answers, (std::vector<std::string>{"12", "0", "1.01", "Ana", ""}));
}

}  // namespace
