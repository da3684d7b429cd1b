#pragma once

// A person at the screen, for tests. The screens run on a thread of their own, and the test and
// they take strict turns: the screens run until they wait for input, then the test looks and acts,
// then the screens run again. So a test reads top to bottom through nested dialogs:
//
//   Operator waiter([&] { StorageScreen(); });
//   waiter.Press("New").Type("Cellar").PressKey(key::kEnter).Press("OK");
//   EXPECT_TRUE(waiter.Finished());
//
// Every caption shown on the way must fit its widget, or the test fails.

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "screen/geometry.h"
#include "screen/grob.h"
#include "screen/keys.h"

class Grob;
class TestClock;
class Window;

class Operator {
 public:
  // Starts `screens` and waits until they wait for input or end.
  explicit Operator(std::function<void()> screens);
  Operator(const Operator&) = delete;
  Operator& operator=(const Operator&) = delete;
  // Fails the test when the screens still wait, and leaves them.
  ~Operator();

  // Touches the widget that shows this text, in the topmost window that has one.
  Operator& Press(std::string_view caption);
  // Touches the shown widget that answers this command, in the topmost window that has one: for
  // the buttons that show only a glyph.
  Operator& PressCode(CommandCode code);
  // Touches the row of a list that reads so; its columns are parted by tabs.
  Operator& Choose(std::string_view row);
  Operator& PressKey(KeyCode code, char character = 0);
  // Each character as the key that types it.
  Operator& Type(std::string_view text);
  Operator& Touch(PixelPoint point);
  Operator& Drag(PixelPoint from, PixelPoint to);
  // What a device or a task does: it posts a refresh, and the screens look again.
  Operator& Refresh();
  Operator& LetTimePass(TestClock& clock, int milliseconds);
  // Anything else, done at the test's turn, such as a card read.
  Operator& Do(const std::function<void()>& action);

  // The shown text of the windows that take input, the topmost first, one thing a line.
  std::string Sees() const;
  bool Shows(std::string_view text) const;
  // The title of the topmost window, empty when there is none.
  std::string Title() const;
  // The widget that shows this text, as Press finds it; null when there is none.
  Grob* Find(std::string_view caption) const;
  // The rows of the list of that caption, as it shows them; none when there is no such list.
  std::vector<std::string> Rows(std::string_view caption) const;
  bool Finished() const { return finished_; }

 private:
  enum class Turn { kScreens, kTest };

  // Lets the screens run until they wait for input again, or end.
  void GiveTurn();
  // On the screens' thread: waits for the test to act.
  void YieldToTest();
  void CheckCaptionsFit();
  void TouchWidget(const Grob& widget, PixelPoint point);

  std::function<void()> screens_;
  Turn turn_ = Turn::kScreens;
  bool finished_ = false;
  std::set<std::string> reported_;
  std::thread thread_;
};
