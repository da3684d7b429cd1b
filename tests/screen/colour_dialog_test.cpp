/*
 * Opens the colour dialog three times in a row from one starting colour and closes it by Enter, OK
 * and Escape, working it through a simulated person.
 */
#include <gtest/gtest.h>

#include "screen/entry_dialog.h"
#include "support/operator.h"

namespace {

TEST(ColourDialog, ArrowsMoveTheChoiceAndEnterOrOkTakeIt) {
  std::vector<std::optional<Colour>> answers;
  Operator person([&] {
    for (int i = 0; i < 3; ++i) answers.push_back(AskColour(colour::Cube(1, 2, 3)));
  });
  EXPECT_EQ(person.Title(), "Colour");
  // Green runs across a block, blue down it.
  person.PressKey(key::kRight).PressKey(key::kDown).PressKey(key::kEnter);
  person.PressKey(key::kLeft).Press("OK");
  person.PressKey(key::kUp).PressKey(key::kEscape);
  EXPECT_TRUE(person.Finished());
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0], colour::Cube(1, 3, 4));
  EXPECT_EQ(answers[1], colour::Cube(1, 1, 3));
  // Escape drops the moved choice and answers nothing, not the starting colour.
  EXPECT_EQ(answers[2], std::nullopt);
}

}  // namespace
