// A newcomer's hands on a starter site: a seeded operator that logs in to each mode, presses,
// types and swipes at random, and always finds its way back to the login. A crash, a sanitizer
// report, a window that cannot be left, a caption that does not fit or a program that ends by
// itself fails the run, which prints its seed and its path, one step a line, as it goes.
//
// A long run by hand, with a seed and a length of its own:
//
//   MONKEY_SEED=7 MONKEY_STEPS=20000 build/sanitize/tests/app_tests --gtest_filter='Monkey.*'
//
// and MONKEY_SCREEN=small or MONKEY_SCREEN=portrait for the 640 x 480 or the turned screen.
//
// It never says yes to what ends the program (leaving the application, the day close). The
// windows that it does not reach are listed in docs/architecture.md, under Tests.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/main_mode_loop.h"
#include "app/run_program.h"
#include "core/format.h"
#include "screen/display.h"
#include "screen/toolbar_result.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/text_box.h"
#include "screen/window.h"
#include "screen/window_stack.h"
#include "support/free_net.h"
#include "support/operator.h"
#include "support/paths.h"
#include "support/temporary_site.h"
#include "support/test_clock.h"
#include "tabledb/config_keys.h"

namespace {

constexpr unsigned kDefaultSeed = 2026;
constexpr int kDefaultSteps = 1000;
// Steps in a mode before heading back to the login, at most.
constexpr int kLongestStay = 90;
// Different ways out tried on one window before it counts as one that cannot be left.
constexpr int kWaysOutTried = 12;
// Windows met on the way back to the login, at most: deeper than any nesting of the program.
constexpr int kDeepestNesting = 40;
// The starter site's manager, whom every mode lets in.
constexpr std::string_view kManagerCode = "1";

// Questions whose yes ends the program, which would end the run.
constexpr std::string_view kEndingQuestions[] = {
    "Are you sure you want to exit application?",
    "Are you sure you want to close the day?",
    "Must start-up program to erase tables.",
};

constexpr std::string_view kWayOutCaptions[] = {"Cancel", "Back", "Exit", "No",     "Quit",
                                                "OK",     "Done", "End",  "Request"};
constexpr std::string_view kModeCaptions[] = {"Tables", "Plug-ins", "Requests",
                                              "Files",  "Cashier",  "System"};
constexpr KeyCode kKeys[] = {key::kEnter,
                             key::kEscape,
                             key::kTab,
                             key::kBackspace,
                             key::kDelete,
                             key::kUp,
                             key::kDown,
                             key::kLeft,
                             key::kRight,
                             key::kHome,
                             key::kEnd,
                             key::kPageUp,
                             key::kPageDown,
                             key::kInsert,
                             key::kSpace,
                             key::kF1,
                             key::kF2,
                             key::kF3,
                             key::kF4,
                             key::kF5,
                             key::kF6,
                             key::kF10,
                             key::kTab | key::kShift};
constexpr KeyCode kModifiers[] = {key::kCtrl, key::kAlt, key::kCtrl | key::kAlt,
                                  key::kCtrl | key::kAlt | key::kShift};
constexpr std::string_view kTypedCharacters = "0123456789abcdefghijklmnopqrstuvwxyz ABCXYZ.,-/";

unsigned SeedFromEnvironment() {
  const char* text = std::getenv("MONKEY_SEED");
  return text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : kDefaultSeed;
}

int StepsFromEnvironment() {
  const char* text = std::getenv("MONKEY_STEPS");
  return text ? std::atoi(text) : kDefaultSteps;
}

struct TopWindow {
  Window* window = nullptr;
  std::string title;
};

TopWindow Top() {
  const std::vector<Window*> active = ActiveWindows();
  if (active.empty()) return {};
  return {active.front(), active.front()->title()};
}

// A terminal 1 of a site as scripts/new-site makes it, started as the program starts.
class Monkey : public testing::Test {
 protected:
  Monkey() : previous_folder_(std::filesystem::current_path()) {
    const std::filesystem::path site = folder_.path() / "site";
    const std::string command =
        SourceFolder() + "/scripts/new-site " + site.string() + " >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    // No fixed port: the built-in web server stays off.
    folder_.Write("site/gastrel.ini", folder_.Read("site/gastrel.ini") + "DisableHTTP=1\r\n");
    std::filesystem::current_path(site);
  }
  ~Monkey() override { std::filesystem::current_path(previous_folder_); }

  TemporaryFolder folder_;
  std::filesystem::path previous_folder_;
  TestClock clock_;
};

// The hands. Every step is printed before it is taken, so that the path to a crash is on record.
class Hands {
 public:
  Hands(Operator& screens, TestClock& clock, unsigned seed, std::string password)
      : screens_(screens), clock_(clock), random_(seed), password_(std::move(password)) {}

  // Wanders for `steps` steps; false once something failed.
  bool Wander(int steps) {
    int stay = 0;
    for (int step = 0; step < steps && Healthy(); ++step) {
      reached_.insert(screens_.Title());
      if (screens_.Title() == "Login") {
        LogIn();
        stay = Chance(kLongestStay) + 1;
        continue;
      }
      if (--stay <= 0) {
        if (!GoBackToTheLogin()) return false;
        continue;
      }
      Act();
    }
    return Healthy() && GoBackToTheLogin();
  }

  const std::set<std::string>& reached() const { return reached_; }

 private:
  int Chance(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
  template <typename Element, std::size_t count>
  const Element& OneOf(const Element (&choices)[count]) {
    return choices[Chance(static_cast<int>(count))];
  }

  void Note(const std::string& what) {
    std::fprintf(stderr, "monkey %zu [%s] %s\n", ++steps_taken_, screens_.Title().c_str(),
                 what.c_str());
  }

  bool Healthy() {
    if (screens_.Finished()) {
      ADD_FAILURE() << "The program ended by itself after step " << steps_taken_;
      return false;
    }
    return !testing::Test::HasFailure();
  }

  void LogIn() {
    if (Chance(3) == 0) {
      const std::string_view mode = OneOf(kModeCaptions);
      Note(Format("mode %s", mode));
      TouchCaption(mode);
    }
    Note("log in");
    screens_.Type(kManagerCode).PressKey(key::kEnter);
  }

  // True when a widget reads so and a touch at its middle reaches it.
  bool TouchCaption(std::string_view caption) {
    const Grob* widget = screens_.Find(caption);
    if (!widget || !widget->enabled()) return false;
    const PixelPoint middle = widget->area().centre();
    if (widget->window()->WidgetAt(middle) != widget) return false;
    screens_.Touch(middle);
    return true;
  }

  std::vector<Window*> WindowsInReach() const {
    std::vector<Window*> windows = ActiveWindows();
    if (Window* toolbar = DockedToolbar()) windows.push_back(toolbar);
    return windows;
  }

  // The widgets of the top window that a touch reaches, and, once in a while, the toolbar's.
  std::vector<const Grob*> Pressable() {
    std::vector<Window*> windows = ActiveWindows();
    if (windows.empty() || Chance(12) == 0) windows = WindowsInReach();
    std::vector<const Grob*> found;
    for (const Window* window : windows) {
      for (const Grob* widget : window->widgets()) {
        if (!widget->IsShownOnPage() || !widget->enabled()) continue;
        if (window->WidgetAt(widget->area().centre()) == widget) found.push_back(widget);
      }
      if (!found.empty() && window != windows.back()) break;
    }
    return found;
  }

  PixelPoint PointIn(const PixelRect& area) {
    return {area.x + Chance(std::max(1, area.width)), area.y + Chance(std::max(1, area.height))};
  }

  void Act() {
    if (AnswerEndingQuestion() || OpenMaintenance()) return;
    const int choice = Chance(100);
    if (choice < 55) return PressSomething();
    if (choice < 65) return TypeText();
    if (choice < 77) return PressAKey();
    if (choice < 85) return Swipe();
    if (choice < 90) {
      const PixelRect screen = CellsToPixels(WholeGrid());
      const PixelPoint point = PointIn(screen);
      Note(Format("touch %d,%d", point.x, point.y));
      screens_.Touch(point);
      return;
    }
    if (choice < 94) {
      const int milliseconds = 1 + Chance(120000);
      Note(Format("wait %d ms", milliseconds));
      screens_.LetTimePass(clock_, milliseconds);
      return;
    }
    Note("escape");
    screens_.PressKey(key::kEscape);
  }

  void PressSomething() {
    const std::vector<const Grob*> widgets = Pressable();
    if (widgets.empty()) {
      Note("nothing to press: escape");
      screens_.PressKey(key::kEscape);
      return;
    }
    const Grob& widget = *widgets[Chance(static_cast<int>(widgets.size()))];
    // Anywhere on it, so that a list's row or a keyboard's key is chosen too.
    PixelPoint point = PointIn(widget.area());
    if (widget.window()->WidgetAt(point) != &widget) point = widget.area().centre();
    std::string caption = widget.ShownText();
    if (const std::size_t end = caption.find('\n'); end != std::string::npos) caption.resize(end);
    Note(Format("press \"%s\" at %d,%d", caption, point.x, point.y));
    screens_.Touch(point);
  }

  void TypeText() {
    std::string text;
    // Now and then more than any field holds.
    for (int length = Chance(5) == 0 ? 20 + Chance(60) : 1 + Chance(10); length > 0; --length) {
      text += kTypedCharacters[Chance(static_cast<int>(kTypedCharacters.size()))];
    }
    Note(Format("type \"%s\"", text));
    screens_.Type(text);
  }

  void PressAKey() {
    KeyCode code = OneOf(kKeys);
    // With Ctrl, Alt and Shift too: the maintenance keys, and letters as no field expects them.
    if (Chance(8) == 0) {
      code = (Chance(2) ? OneOf(kKeys) : 16 + Chance(35)) | OneOf(kModifiers);
    }
    Note(Format("key %d", code));
    screens_.PressKey(code);
  }

  void Swipe() {
    std::vector<const Grob*> lists;
    for (const Window* window : ActiveWindows()) {
      for (const Grob* widget : window->widgets()) {
        if (widget->IsShownOnPage() && dynamic_cast<const Lista*>(widget)) lists.push_back(widget);
      }
      if (!lists.empty()) break;
    }
    const PixelRect area =
        lists.empty() ? CellsToPixels(WholeGrid()) : lists[Chance(lists.size())]->area();
    const PixelPoint from = PointIn(area);
    const PixelPoint to = PointIn(area);
    Note(Format("swipe %d,%d to %d,%d", from.x, from.y, to.x, to.y));
    screens_.Drag(from, to);
  }

  bool AnswerEndingQuestion() {
    for (const std::string_view question : kEndingQuestions) {
      if (!screens_.Shows(question)) continue;
      Note(Format("refuse \"%s\"", question));
      if (!TouchCaption("Cancel") && !TouchCaption("No")) screens_.PressKey(key::kEscape);
      return true;
    }
    return false;
  }

  // The keypad of the maintenance password shows a digit under each letter.
  bool OpenMaintenance() {
    if (password_.empty() || screens_.Title() != "Password" || Chance(4) == 0) return false;
    std::string digits;
    for (const char letter : password_) {
      const auto* field = dynamic_cast<const TextBox*>(screens_.Find(std::string(1, letter)));
      if (!field) return false;
      digits += field->text();
    }
    Note("type the maintenance password");
    if (!TouchCaption("Password")) return false;
    screens_.Type(digits).PressKey(key::kEnter);
    TouchCaption("OK");
    return true;
  }

  // A way out of the top window that a person would try: escape, the exit bar, the window's own
  // buttons that end it, its close button; the next attempt on the same window tries the next.
  void TryWayOut(const Window& window, int attempt) {
    std::vector<const Grob*> buttons;
    for (const std::string_view caption : kWayOutCaptions) {
      for (const Grob* widget : window.widgets()) {
        if (widget->IsShownOnPage() && widget->enabled() && widget->ShownText() == caption &&
            window.WidgetAt(widget->area().centre()) == widget) {
          buttons.push_back(widget);
        }
      }
    }
    const std::optional<PixelRect> close = window.CloseButtonArea();
    const int ways = 2 + static_cast<int>(buttons.size()) + (close ? 1 : 0);
    const int way = attempt % ways;
    if (way == 0 && screens_.Shows("Shift+Esc")) {
      Note("leave: shift escape, as the window says");
      screens_.PressKey(key::kShift | key::kEscape);
    } else if (way == 0) {
      Note("leave: escape");
      screens_.PressKey(key::kEscape);
    } else if (way == 1) {
      Note("leave: the exit bar");
      if (!TouchCaption("Back")) screens_.PressKey(key::kEscape);
    } else if (way - 2 < static_cast<int>(buttons.size())) {
      const Grob& button = *buttons[way - 2];
      Note(Format("leave: \"%s\"", button.ShownText()));
      screens_.Touch(button.area().centre());
    } else {
      Note("leave: the close button");
      screens_.Touch(close->centre());
    }
  }

  // Leaves window after window, each at most kWaysOutTried times, until the login shows. A
  // window that comes up on the way (a warning) is left as well, and the one under it tried again.
  bool GoBackToTheLogin() {
    std::map<std::pair<const Window*, std::string>, int> attempts;
    for (int round = 0; round < kDeepestNesting * kWaysOutTried; ++round) {
      if (!Healthy()) return false;
      if (screens_.Title() == "Login") return true;
      if (AnswerEndingQuestion()) continue;
      const std::vector<Window*> shown = ShownWindows();
      std::erase_if(attempts, [&](const auto& entry) {
        return std::ranges::find(shown, entry.first.first) == shown.end();
      });
      const TopWindow top = Top();
      if (!top.window) {
        ADD_FAILURE() << "No window takes input, and the login is not there";
        return false;
      }
      int& tried = attempts[{top.window, top.title}];
      if (tried == kWaysOutTried) {
        ADD_FAILURE() << "The window \"" << top.title << "\" cannot be left; it shows:\n"
                      << screens_.Sees();
        return false;
      }
      TryWayOut(*top.window, tried++);
    }
    ADD_FAILURE() << "The login did not come back; on top is \"" << screens_.Title() << "\"";
    return false;
  }

  Operator& screens_;
  TestClock& clock_;
  std::mt19937 random_;
  std::string password_;
  std::size_t steps_taken_ = 0;
  std::set<std::string> reached_;
};

TEST_F(Monkey, RandomHandsAlwaysFindTheirWayBackToTheLogin) {
  const unsigned seed = SeedFromEnvironment();
  const int steps = StepsFromEnvironment();
  std::fprintf(stderr, "monkey seed %u, %d steps\n", seed, steps);
  // The start-up's own windows are the first that the hands meet.
  Operator screens([] {
    StartTerminal({.terminal = 1, .network = FreeNetNumber()});
    if (const char* screen = std::getenv("MONKEY_SCREEN")) {
      ChangeScreenMode({.mode = std::string_view(screen) == "small" ? ScreenMode::k640x480
                                                                    : ScreenMode::kAutomatic,
                        .portrait = std::string_view(screen) == "portrait"});
    }
    MainModeLoop();
  });
  Hands hands(screens, clock_, seed, GetConfigText("PASSBM"));
  const bool wandered = hands.Wander(steps);
  std::string reached;
  for (const std::string& title : hands.reached()) reached += " \"" + title + "\"";
  std::fprintf(stderr, "monkey reached%s\n", reached.c_str());
  EXPECT_TRUE(wandered) << "seed " << seed << ", " << steps << " steps: the path is above";
  screens.Do([] { PressToolbarButton(ToolbarChoice::kEndProgram); });
  EXPECT_TRUE(screens.Finished());
}

}  // namespace
