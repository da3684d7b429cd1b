/*
 * Drives the program's screens as a person would, from a test that runs on another thread. The two
 * threads take turns: the test posts input and gives the turn away, and the screens give it back
 * when they next wait for input or have ended. As only one side runs at a time, the test can look
 * through windows and widgets while the screens stand still. After each turn handed back to the
 * test, the layout of the shown windows is checked. The destructor requires the screens to have
 * ended, and otherwise reports a failure and tries to leave them.
 */
#include "support/operator.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "core/text.h"
#include "screen/input.h"
#include "screen/widgets/keyboard.h"
#include "screen/widgets/lista.h"
#include "screen/window.h"
#include "screen/window_stack.h"
#include "support/test_clock.h"

namespace {

// Turns to give screens that still wait when the test ends, before giving up on them.
constexpr int kTurnsToUnwind = 64;

// Where a widget lies on the screen, in pixels, for a report.
std::string Placed(const PixelRect& area) {
  return std::to_string(area.width) + "x" + std::to_string(area.height) + " at " +
         std::to_string(area.x) + "," + std::to_string(area.y);
}

// One pair for the whole process; it guards the change of turn and wakes the side that is waiting.
std::mutex turns_mutex;
std::condition_variable turn_changed;

// The windows that take input from the top down, then the toolbar.
std::vector<Window*> WindowsInReach() {
  std::vector<Window*> windows = ActiveWindows();
  // The toolbar comes last, so a window's widget is found before a toolbar button with the same
  // text.
  if (Window* toolbar = DockedToolbar()) windows.push_back(toolbar);
  return windows;
}

// The text must equal all that is shown or one whole line of it: "Pay\nCash" reads as "Cash" but
// not as "Cas".
bool Reads(const Grob& widget, std::string_view text) {
  const std::string shown = widget.ShownText();
  if (shown == text) return true;
  for (const std::string& line : SplitLines(shown)) {
    if (line == text) return true;
  }
  return false;
}

// The keys that type plain text, by the main rows of the keyboard.
KeyCode KeyOf(char character) {
  static const std::string_view kRows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static const int kFirstCodes[] = {2, 16, 30, 44};
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
  for (int row = 0; row < 4; ++row) {
    if (const std::size_t at = kRows[row].find(lower); at != std::string_view::npos) {
      // Codes run on along a row: 'e' is third in the second row, 16 + 2 = 18, and 'E' is the same
      // code with shift.
      const KeyCode code = kFirstCodes[row] + static_cast<int>(at);
      return lower != character ? code | key::kShift : code;
    }
  }
  switch (character) {
    case ' ': return key::kSpace;
    case '.': return 52;
    case ',': return 51;
    case '-': return 12;
    case '/': return 53;
    case ':': return 39 | key::kShift;
    // Other characters have no key code here, but Type() still posts the character itself.
    default: return key::kNone;
  }
}

}  // namespace

Operator::Operator(std::function<void()> screens) : screens_(std::move(screens)) {
  thread_ = std::thread([this] {
    {
      std::unique_lock lock(turns_mutex);
      // The new thread touches no screen until the turn is its own.
      turn_changed.wait(lock, [this] { return turn_ == Turn::kScreens; });
    }
    SetInputIdleHook([this] { YieldToTest(); });
    screens_();
    // The hook holds this object's address, so it is removed before the thread ends.
    SetInputIdleHook({});
    const std::lock_guard lock(turns_mutex);
    // Set together with the turn under the lock, so the test, once woken, sees that the screens
    // have ended.
    finished_ = true;
    turn_ = Turn::kTest;
    turn_changed.notify_all();
  });
  std::unique_lock lock(turns_mutex);
  // Construction lasts until the screens first wait for input, or end without asking for it.
  turn_changed.wait(lock, [this] { return turn_ == Turn::kTest; });
  lock.unlock();
  CheckCaptionsFit();
}

Operator::~Operator() {
  if (!finished_) {
    ADD_FAILURE() << "The screens still wait for input, in \"" << Title() << "\":\n" << Sees();
    // Each turn offers both ways out, the end-program button and Escape, since nested screens may
    // need several turns to close one after another.
    for (int turn = 0; turn < kTurnsToUnwind && !finished_; ++turn) {
      PressToolbarButton(ToolbarChoice::kEndProgram);
      PostKey(key::kEscape);
      GiveTurn();
    }
    if (!finished_) {
      std::fputs("The screens cannot be left.\n", stderr);
      // Joining a thread that still waits for its turn would hang for ever, so the whole test
      // program is stopped instead.
      std::abort();
    }
  }
  thread_.join();
}

void Operator::GiveTurn() {
  // Once the screens have ended, nobody would hand the turn back and the wait would never finish.
  if (finished_) return;
  std::unique_lock lock(turns_mutex);
  turn_ = Turn::kScreens;
  turn_changed.notify_all();
  // The lock is released while waiting, which lets the other thread take it and change the turn.
  turn_changed.wait(lock, [this] { return turn_ == Turn::kTest; });
  lock.unlock();
  CheckCaptionsFit();
}

// Runs on the screens' thread, from the idle hook, and holds it there until the test gives the
// next turn.
void Operator::YieldToTest() {
  std::unique_lock lock(turns_mutex);
  turn_ = Turn::kTest;
  turn_changed.notify_all();
  turn_changed.wait(lock, [this] { return turn_ == Turn::kScreens; });
}

void Operator::CheckCaptionsFit() {
  std::vector<Window*> windows = ShownWindows();
  if (Window* toolbar = DockedToolbar()) windows.push_back(toolbar);
  for (const Window* window : windows) {
    // The check runs after every turn, so reported_ remembers each finding and it fails the test
    // only once.
    if (!window->TitleFits() && reported_.insert("title: " + window->title()).second) {
      ADD_FAILURE() << "The title \"" << window->title() << "\" does not fit its window";
    }
    // Widgets are measured in their own window's cell size, which holds for the rest of this pass.
    const CellSizeScope cells = window->UseCells();
    for (const Grob* widget : window->widgets()) {
      if (!widget->IsShownOnPage() || widget->TextFits()) continue;
      const std::string what = window->title() + ": " + widget->ShownText();
      if (reported_.insert(what).second) {
        ADD_FAILURE() << "\"" << widget->ShownText() << "\" does not fit its widget in \""
                      << window->title() << "\"";
      }
    }
    for (const auto& [one, other] : window->OverlappingControls()) {
      const std::string what =
          window->title() + ": " + one->ShownText() + " on " + other->ShownText();
      if (reported_.insert(what).second) {
        ADD_FAILURE() << "\"" << one->ShownText() << "\" and \"" << other->ShownText()
                      << "\" lie on one another in \"" << window->title() << "\", at "
                      << Placed(one->area()) << " and " << Placed(other->area());
      }
    }
  }
}

Grob* Operator::Find(std::string_view caption) const {
  for (const Window* window : WindowsInReach()) {
    const std::vector<Grob*>& widgets = window->widgets();
    // Searched from the last widget to the first, so of two that read the same the later one is
    // found.
    for (auto widget = widgets.rbegin(); widget != widgets.rend(); ++widget) {
      if ((*widget)->IsShownOnPage() && Reads(**widget, caption)) return *widget;
    }
  }
  return nullptr;
}

std::vector<std::string> Operator::Rows(std::string_view caption) const {
  std::vector<std::string> rows;
  // The result is empty both when nothing reads the caption and when what does is not a list.
  if (const auto* list = dynamic_cast<const Lista*>(Find(caption))) {
    for (int index = 0; index < list->size(); ++index) {
      rows.push_back(list->RowText(*list->ItemAt(index)));
    }
  }
  return rows;
}

void Operator::TouchWidget(const Grob& widget, PixelPoint point) {
  const Window& window = *widget.window();
  // The touch goes out only if the window would give this point to this widget; otherwise another
  // widget would silently take it.
  if (window.WidgetAt(point) != &widget) {
    ADD_FAILURE() << "\"" << widget.ShownText() << "\" is covered, or cannot be pressed";
    return;
  }
  Touch(point);
}

Operator& Operator::Press(std::string_view caption) {
  if (finished_) {
    ADD_FAILURE() << "The screens have ended; \"" << caption << "\" cannot be pressed";
    return *this;
  }
  const Grob* widget = Find(caption);
  if (!widget) {
    ADD_FAILURE() << "Nothing reads \"" << caption << "\" on the screen, which shows:\n" << Sees();
  } else if (!widget->enabled()) {
    ADD_FAILURE() << "\"" << caption << "\" cannot be pressed: it is disabled";
  } else if (const auto* keyboard = dynamic_cast<const Keyboard*>(widget)) {
    // A key of the keyboard on the screen, rather than the keyboard.
    const CellSizeScope cells = widget->window()->UseCells();
    TouchWidget(*widget, keyboard->KeyArea(caption)->centre());
  } else {
    TouchWidget(*widget, widget->area().centre());
  }
  return *this;
}

Operator& Operator::PressCode(CommandCode code) {
  // Found before the touch, which may end the window and its widgets.
  const Grob* found = nullptr;
  // Unlike Find(), this takes the first widget in the window's order that has the code.
  for (const Window* window : WindowsInReach()) {
    for (const Grob* widget : window->widgets()) {
      if (widget->IsShownOnPage() && widget->code() == code) {
        found = widget;
        break;
      }
    }
    if (found) break;
  }
  if (!found) {
    ADD_FAILURE() << "No widget answers " << code << " on the screen, which shows:\n" << Sees();
  } else if (!found->enabled()) {
    ADD_FAILURE() << "The widget that answers " << code << " is disabled";
  } else {
    TouchWidget(*found, found->area().centre());
  }
  return *this;
}

Operator& Operator::PressKey(KeyCode code, char character) {
  PostKey(code, character);
  GiveTurn();
  return *this;
}

Operator& Operator::Type(std::string_view text) {
  // All the keys are queued before the one turn, so the layout is checked after the whole text and
  // not after each key.
  for (const char character : text) PostKey(KeyOf(character), character);
  GiveTurn();
  return *this;
}

Operator& Operator::Touch(PixelPoint point) {
  // Press and release are queued together, so the screens can handle the whole touch in one turn.
  PostPointerEvent(point, true);
  PostPointerEvent(point, false);
  GiveTurn();
  return *this;
}

Operator& Operator::Drag(PixelPoint from, PixelPoint to) {
  constexpr int kSteps = 8;
  PostPointerEvent(from, true);
  for (int step = 1; step <= kSteps; ++step) {
    // Multiplying before dividing makes the last step land exactly on the end point: from x 100 to
    // 180 the steps are 110, 120 and so on to 180.
    PostPointerEvent(
        {from.x + (to.x - from.x) * step / kSteps, from.y + (to.y - from.y) * step / kSteps}, true);
    // A turn for each step lets the screens follow the movement instead of finding it all queued
    // at once.
    GiveTurn();
  }
  PostPointerEvent(to, false);
  GiveTurn();
  return *this;
}

Operator& Operator::Refresh() {
  PostRefreshEvent();
  GiveTurn();
  return *this;
}

Operator& Operator::LetTimePass(TestClock& clock, int milliseconds) {
  // The clock moves while the screens stand still, so they find the new time when their turn
  // comes.
  clock.AdvanceMs(milliseconds);
  GiveTurn();
  return *this;
}

Operator& Operator::Do(const std::function<void()>& action) {
  // The action runs on the test's thread before the turn is given, and the screens then react to
  // what it changed.
  action();
  GiveTurn();
  return *this;
}

std::string Operator::Sees() const {
  std::string seen;
  for (const Window* window : WindowsInReach()) {
    // Titles come before their window's widgets, one text a line, in the order in which the
    // windows take input.
    if (!window->title().empty()) seen += CaptionAsRead(window->title()) + "\n";
    for (const Grob* widget : window->widgets()) {
      if (!widget->IsShownOnPage()) continue;
      const std::string text = widget->ShownText();
      if (!text.empty()) seen += text + "\n";
    }
  }
  return seen;
}

// Any part of the seen text will do, even part of a caption, whereas Press() needs a whole line.
bool Operator::Shows(std::string_view text) const { return Sees().find(text) != std::string::npos; }

std::string Operator::Title() const {
  const std::vector<Window*> active = ActiveWindows();
  // The title is that of the topmost active window, or empty when there is none.
  return active.empty() ? "" : CaptionAsRead(active.front()->title());
}
Operator& Operator::Choose(std::string_view row) {
  for (const Window* window : WindowsInReach()) {
    // Rows lie where the window's own cells put them.
    const CellSizeScope cells = window->UseCells();
    for (Grob* widget : window->widgets()) {
      Lista* list = dynamic_cast<Lista*>(widget);
      if (!list || !list->IsShownOnPage()) continue;
      for (int index = 0; index < list->size(); ++index) {
        // The row's whole text must match, and the first match in the topmost window that has one
        // is taken.
        if (list->RowText(*list->ItemAt(index)) != row) continue;
        // A row outside the visible part is scrolled to the top first, because a touch there would
        // miss the list.
        if (!list->Viewport().Contains(list->RowArea(index).centre())) {
          list->SetTopRow(index);
        }
        // Asked for again, since scrolling moves the row.
        const PixelRect shown = list->RowArea(index);
        // A selector is touched at its own centre, whichever row matched; any other list is
        // touched on the row.
        TouchWidget(*list, list->IsSelector() ? list->area().centre() : shown.centre());
        return *this;
      }
    }
  }
  ADD_FAILURE() << "No list has the row \"" << row << "\"; the screen shows:\n" << Sees();
  return *this;
}
