/*
 * Runs each message box inside a lambda given to Operator, where the call blocks until a press or
 * a key answers it, so the test body can look at the screen and at captured variables between
 * steps. The titles of error types are checked without a screen. The last test queues its messages
 * instead, and they come up one after another over a window that waits in Run.
 */
#include "screen/message_dialog.h"

#include <gtest/gtest.h>

#include "core/error_queue.h"
#include "screen/input.h"
#include "screen/widgets/botao.h"
#include "screen/window.h"
#include "support/operator.h"
#include "support/test_clock.h"

namespace {

TEST(MessageDialog, ErrorsCarryTheTitleOfTheirType) {
  // The last case casts a number outside the seven named here, so that the fallback title is
  // covered too.
  const struct {
    ErrorType type;
    std::string_view title;
  } cases[] = {{ErrorType::kAccess, "Access Error"},     {ErrorType::kNetwork, "Network Error"},
               {ErrorType::kInternal, "Internal Error"}, {ErrorType::kDatabase, "Database"},
               {ErrorType::kPrinter, "Printer Error"},   {ErrorType::kHardware, "Hardware Error"},
               {ErrorType::kDevices, "Devices"},         {static_cast<ErrorType>(4242), "Error"}};
  for (const auto& c : cases) EXPECT_EQ(ErrorTitle(c.type), c.title);
}

TEST(MessageDialog, ErrorWaitsForOkAndBreaksItsLines) {
  bool done = false;
  Operator waiter([&] {
    ShowErrorDialog(ErrorType::kDatabase, "Invalid code.|Try another one.");
    done = true;
  });
  EXPECT_EQ(waiter.Title(), "Database");
  // The bar of the message becomes a line feed in the caption, while Find is given the same text
  // on one line with a blank in its place.
  const Grob* message = waiter.Find("Invalid code. Try another one.");
  ASSERT_NE(message, nullptr) << waiter.Sees();
  EXPECT_EQ(message->caption(), "Invalid code.\nTry another one.");
  EXPECT_FALSE(done);
  waiter.Press("OK");
  EXPECT_TRUE(done);
}

TEST(MessageDialog, ConfirmationAnswersByTouchAndByKey) {
  std::vector<bool> answers;
  Operator waiter([&] {
    // Four questions in a row take one answer each: two touches, then Enter for true and Escape
    // for false.
    for (int i = 0; i < 4; ++i) answers.push_back(AskOkCancel("Delete the sequence?"));
  });
  EXPECT_EQ(waiter.Title(), "Confirmation");
  waiter.Press("OK").Press("Cancel").PressKey(key::kEnter).PressKey(key::kEscape);
  EXPECT_TRUE(waiter.Finished());
  EXPECT_EQ(answers, (std::vector<bool>{true, false, true, false}));
}

TEST(MessageDialog, OkTakesDeleteWhileTheRequestScreenIsOpen) {
  bool request_screen = true;
  SetRequestScreenOpenTest([&] { return request_screen; });
  Operator waiter([] { ShowWarningDialog("Paper is low."); });
  waiter.PressKey(key::kEnter);
  // Enter would close the box at other times; while the flag is set it has to leave it open.
  EXPECT_FALSE(waiter.Finished());
  waiter.PressKey(key::kDelete);
  EXPECT_TRUE(waiter.Finished());
  request_screen = false;
  EXPECT_EQ(DefaultButtonHotkey(), key::kEnter);
}

TEST(MessageDialog, QueuedMessagesShowWhenAScreenWaits) {
  TestClock clock;
  StartBufferedDialogs();
  Operator waiter([&] {
    Window window({10, 10, 30, 20}, "Tables");
    Botao done(window, {1, 1, 10, 6}, "Done", 1);
    // Codes other than 1 start Run again, so the window stays up while the messages come and go.
    while (window.Run() != 1) {
    }
  });
  QueueErrorDialog(ErrorType::kNetwork, "The server does not answer.");
  QueueWarningDialog("Paper is low.");
  waiter.LetTimePass(clock, 1000);
  EXPECT_EQ(waiter.Title(), "Network Error");
  // The second message waits for this answer; the two do not stand on the screen together.
  waiter.Press("OK");
  EXPECT_EQ(waiter.Title(), "Warning");
  waiter.PressKey(key::kEscape);
  EXPECT_EQ(waiter.Title(), "Tables");
  waiter.Press("Done");
  EXPECT_TRUE(waiter.Finished());
}

}  // namespace
