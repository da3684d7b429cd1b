/*
 * Counts a cash amount by notes and coins from within an amount field, and checks that the field
 * offers this only when face values are set. The values are shared by the whole program, so each
 * test sets its own before it opens a dialog.
 */
#include "screen/face_value_dialog.h"

#include <gtest/gtest.h>

#include "screen/entry_dialog.h"
#include "support/operator.h"

namespace {

TEST(FaceValueDialog, AmountFieldCountsNotesAndCoins) {
  // The zero is dropped and the rest are sorted from the largest down.
  SetFaceValues({0.5, 20, 0, 5});
  ASSERT_TRUE(FaceValuesConfigured());
  EXPECT_EQ(FaceValues(), (std::vector<double>{20, 5, 0.5}));

  std::optional<std::string> typed;
  Operator cashier([&] {
    typed = RunEntryDialog({.title = "Float", .format = FieldFormat::kAmount, .face_values = true});
  });
  cashier.Press("Count");
  EXPECT_EQ(cashier.Title(), "Notes and coins");
  cashier.Press("20.00").Press("20.00").Press("0.50");
  // By keyboard: up to 5, one more, and one 0.50 taken back.
  cashier.PressKey(key::kUp).PressKey(key::kRight).PressKey(key::kDown).PressKey(key::kLeft);
  cashier.Press("OK");
  EXPECT_EQ(cashier.Title(), "Float");
  cashier.PressKey(key::kEnter);
  // 20 + 20 + 0.50 counted by touch, then + 5 - 0.50 by keyboard, makes 45.
  EXPECT_EQ(typed, "45");
}

TEST(FaceValueDialog, WithoutFaceValuesAmountsAreOnlyTyped) {
  SetFaceValues({});
  EXPECT_FALSE(FaceValuesConfigured());
  Operator cashier([] {
    RunEntryDialog({.title = "Float", .format = FieldFormat::kAmount, .face_values = true});
  });
  EXPECT_FALSE(cashier.Shows("Count"));
  cashier.PressKey(key::kEscape);
  EXPECT_TRUE(cashier.Finished());
}

}  // namespace
