// The wait of every screen: input goes from the queues to the topmost window and its widgets.

#include <algorithm>
#include <cstdlib>

#include "core/text.h"
#include "screen/display.h"
#include "screen/entry_dialog.h"
#include "screen/input.h"
#include "screen/widgets/lista.h"
#include "screen/window.h"
#include "screen/window_stack.h"

namespace {

// Letters typed further apart than this start a new quick selection.
constexpr Ticks kQuickSelectPause = 100;
constexpr int kMsPerTick = 1000 / kTicksPerSecond;

}  // namespace

class WindowInput {
 public:
  // A result to answer, or nothing to go on waiting.
  using Answer = std::optional<CommandCode>;

  static CommandCode Run(Window* window, const RunOptions& options);
  // A window that goes takes its touch with it.
  static void Forget(const Window& window) {
    if (captured_ == &window) captured_ = nullptr;
  }

 private:
  using Role = Grob::Role;

  static Answer Key(Window* window, const RunOptions& options);
  static Answer KeyInWindow(Window& target, KeyEvent key);
  static Answer Pointer(Window* window, const RunOptions& options, const PointerEvent& event);
  static Answer Deliver(Window* window, Window& source, CommandCode code,
                        const RunOptions& options);
  static Answer Escape();
  static Answer QuickSelect(Window& target, KeyEvent key);

  static bool Focusable(const Grob& widget);
  static Grob* MainControl(const Window& target, KeyEvent key);
  static void MoveFocus(Window& target, KeyCode direction);
  static void Touch(Window& target, Grob* widget, PixelPoint point);

  // The window that the finger went down on, until it lifts.
  static inline Window* captured_ = nullptr;
};

void ForgetPointerCapture(const Window& window) { WindowInput::Forget(window); }

CommandCode Window::RunLoop(Window* window, const RunOptions& options) {
  return WindowInput::Run(window, options);
}

CommandCode WindowInput::Run(Window* window, const RunOptions& options) {
  // A widget of a window drawn smaller may open this wait, and the tasks that it runs, the
  // windows that it paints and the frame that it shows all go by the screen's cells.
  const CellSizeScope screen_cells(0, 0);
  const Ticks start = TickClock();
  const Ticks refresh_after = std::exchange(WindowRefreshTicks, 0);
  if (window) {
    window->SetExitable(options.exitable);
    // What the caller left of the key passed to it last time is not for this run.
    // A caller that took it may have left the same key typed again, which is for this run.
    const std::optional<KeyEvent> passed = std::exchange(window->passed_key_, std::nullopt);
    const std::optional<KeyEvent> next = PeepKey();
    if (passed && next && next->code == passed->code && next->character == passed->character &&
        KeysTaken() == window->keys_taken_when_passed_) {
      GetKey();
    }
  }
  // A window hidden while it waits, by a task or a nested screen, ends its wait.
  const bool was_shown = window && window->shown();
  for (;;) {
    if (options.exitable && ExitRequested()) return kNoCommand;
    if (was_shown && !window->shown()) return kNoCommand;
    int timeout_ms = kNoTimeout;
    const auto limit = [&](Ticks until) {
      const Ticks left = until - TickClock();
      timeout_ms = std::max<int>(
          0, std::min<Ticks>(timeout_ms == kNoTimeout ? left : timeout_ms, left * kMsPerTick));
      return left > 0;
    };
    if (options.timeout > 0 && !limit(start + options.timeout)) return kNoCommand;
    if (refresh_after > 0 && !limit(start + refresh_after)) return kNoCommand;
    if (options.exitable && InactivityTimeout > 0 && !limit(LastInputTick() + InactivityTimeout)) {
      return *Escape();
    }

    const UserEvent event = WaitUserEvent(kAnyInput, timeout_ms);
    Answer answer;
    switch (event.kind) {
      case InputKind::kRefresh: return kNoCommand;
      case InputKind::kKey: answer = Key(window, options); break;
      case InputKind::kPointer: answer = Pointer(window, options, event.pointer); break;
      default: break;
    }
    if (answer) return *answer;
  }
}

WindowInput::Answer WindowInput::Escape() {
  ToolbarResult = ToolbarChoice::kEscape;
  return kNoCommand;
}

WindowInput::Answer WindowInput::Key(Window* window, const RunOptions& options) {
  const KeyEvent key = *PeepKey();
  if (window_hooks.global_key) {
    if (const std::function<void()> action = window_hooks.global_key(key)) {
      GetKey();
      action();
      return std::nullopt;
    }
  }
  const auto pass = [&]() -> Answer {
    if (window) {
      window->passed_key_ = key;
      window->keys_taken_when_passed_ = KeysTaken();
    }
    return kNoCommand;
  };
  if (options.pass == PassMode::kAllKeys) return pass();

  const std::vector<Window*> active = ActiveWindows();
  if (!active.empty()) {
    Window& target = *active.front();
    if (const Answer used = KeyInWindow(target, key)) {
      if (*used == kNoCommand) return std::nullopt;
      return Deliver(window, target, *used, options);
    }
  }
  if (options.exitable && key.code == key::kEscape) {
    GetKey();
    return Escape();
  }
  if (options.pass == PassMode::kUnboundKeys) return pass();
  GetKey();
  return std::nullopt;
}

// Nothing when the window does not use the key, which is then still queued; else the code to
// answer, kNoCommand for none. A key that it used is taken, unless it starts an entry dialog.
WindowInput::Answer WindowInput::KeyInWindow(Window& target, KeyEvent key) {
  const CellSizeScope cells = target.UseCells();
  // A key that starts an entry stays for the dialog; one that no dialog took is dropped then.
  const auto leave_for_entry = [&](Grob& widget) {
    if (!widget.StartsEntry(key)) GetKey();
  };
  const auto drop_if_left = [&] {
    const std::optional<KeyEvent> next = PeepKey();
    if (next && next->code == key.code && next->character == key.character) GetKey();
  };
  const auto take = [&](Grob& widget) -> Answer {
    const bool starts_entry = widget.StartsEntry(key);
    leave_for_entry(widget);
    const CommandCode code = widget.Press();
    if (starts_entry) drop_if_left();
    return code;
  };

  Grob* focus = target.focus_;
  if (focus && (!focus->IsShownOnPage() || !focus->enabled())) focus = nullptr;
  if (Grob* wants = focus ? focus : MainControl(target, key); wants && wants->WantsKey(key)) {
    const bool starts_entry = wants->StartsEntry(key);
    leave_for_entry(*wants);
    const CommandCode code = wants->HandleKey(key).value_or(kNoCommand);
    if (starts_entry) drop_if_left();
    return code;
  }
  if (focus && target.focus_ring_ && key.code == key::kEnter) return take(*focus);

  for (Grob* widget : target.widgets_) {
    if (widget->hotkey() == key.code && key.code != key::kNone && widget->enabled() &&
        widget->IsShownOnPage()) {
      return take(*widget);
    }
  }

  switch (key.code) {
    case key::kTab:
    case key::kTab | key::kShift:
    case key::kUp:
    case key::kDown:
    case key::kLeft:
    case key::kRight:
      GetKey();
      MoveFocus(target, key.code);
      return kNoCommand;
    default: break;
  }
  if (target.quick_list_) return QuickSelect(target, key);
  return std::nullopt;
}

WindowInput::Answer WindowInput::QuickSelect(Window& target, KeyEvent key) {
  Lista& list = *target.quick_list_;
  const unsigned char character = static_cast<unsigned char>(key.character);
  if (target.find_code_ && character >= '0' && character <= '9') {
    // The digit stays queued and is the first one typed in the prompt.
    const std::optional<std::string> typed =
        RunEntryDialog({.title = "Code", .format = FieldFormat::kInteger, .max_length = 9});
    if (!typed) return kNoCommand;
    const std::optional<CommandCode> code = target.find_code_(ParseInt(*typed));
    const int index = code ? list.IndexOfCode(*code) : -1;
    return index < 0 ? kNoCommand : list.Choose(index);
  }
  if (character < ' ' || key.code & (key::kCtrl | key::kAlt)) return std::nullopt;
  GetKey();
  if (TickClock() - target.typed_at_ > kQuickSelectPause) target.typed_.clear();
  target.typed_at_ = TickClock();
  target.typed_ += static_cast<char>(character);
  const int before = list.selected_index();
  if (!list.SelectByText(target.typed_)) return kNoCommand;
  const int found = list.selected_index();
  if (found == before) return kNoCommand;
  list.SelectIndex(before);
  return list.Choose(found);
}

WindowInput::Answer WindowInput::Deliver(Window* window, Window& source, CommandCode code,
                                         const RunOptions& options) {
  if (&source == window) return code;
  if (&source == DockedToolbar() && window_hooks.toolbar_press) {
    if (code != kNoCommand) window_hooks.toolbar_press(code, options.exitable);
    if (options.exitable && ExitRequested()) return kNoCommand;
    return std::nullopt;
  }
  if (window_hooks.other_window_result) window_hooks.other_window_result(source, code);
  return std::nullopt;
}

bool WindowInput::Focusable(const Grob& widget) {
  const Role role = widget.role();
  return (role == Role::kControl || role == Role::kMainControl) && widget.enabled() &&
         widget.IsShownOnPage();
}

Grob* WindowInput::MainControl(const Window& target, KeyEvent key) {
  for (Grob* widget : target.widgets_) {
    if (widget->role() == Role::kMainControl && Focusable(*widget) && widget->WantsKey(key)) {
      return widget;
    }
  }
  return nullptr;
}

void WindowInput::MoveFocus(Window& target, KeyCode direction) {
  std::vector<Grob*> controls;
  for (Grob* widget : target.widgets_) {
    if (Focusable(*widget)) controls.push_back(widget);
  }
  if (controls.empty()) return;
  Grob* current = target.focus_;
  const auto at = std::ranges::find(controls, current);
  Grob* next = nullptr;
  if (at == controls.end()) {
    next = controls.front();
  } else if (direction == key::kTab) {
    next = at + 1 == controls.end() ? controls.front() : *(at + 1);
  } else if (direction == (key::kTab | key::kShift)) {
    next = at == controls.begin() ? controls.back() : *(at - 1);
  } else {
    // The nearest control whose middle lies that way.
    const CellRect from = current->place();
    const int dx = direction == key::kLeft ? -1 : direction == key::kRight ? 1 : 0;
    const int dy = direction == key::kUp ? -1 : direction == key::kDown ? 1 : 0;
    long best = 0;
    for (Grob* other : controls) {
      const CellRect to = other->place();
      const int ahead =
          dx * (to.centre().x - from.centre().x) + dy * (to.centre().y - from.centre().y);
      if (other == current || ahead <= 0) continue;
      const int aside = std::abs(dy * (to.centre().x - from.centre().x)) +
                        std::abs(dx * (to.centre().y - from.centre().y));
      const long cost = long(ahead) * ahead + 4L * aside * aside;
      if (!next || cost < best) next = other, best = cost;
    }
    if (!next) next = current;
  }
  target.SetFocus(next);
  target.SetFocusRing(true);
}

void WindowInput::Touch(Window& target, Grob* widget, PixelPoint point) {
  target.SetFocusRing(false);
  target.touched_ = widget;
  target.finger_on_touched_ = widget != nullptr;
  if (!widget) return;
  if (Focusable(*widget)) target.SetFocus(widget);
  const CellSizeScope cells = target.UseCells();
  widget->PointerDown(point);
  widget->Invalidate();
}

WindowInput::Answer WindowInput::Pointer(Window* window, const RunOptions& options,
                                         const PointerEvent& event) {
  using Action = PointerEvent::Action;
  if (event.action == Action::kPress) {
    Window* target = nullptr;
    for (Window* active : ActiveWindows()) {
      if (active->area().Contains(event.point)) {
        target = active;
        break;
      }
    }
    Window* docked = DockedToolbar();
    if (!target && docked && docked->area().Contains(event.point)) target = docked;
    if (!target) return options.exitable ? Escape() : std::nullopt;
    captured_ = target;
    if (const std::optional<PixelRect> close = target->CloseButtonArea();
        close && close->Contains(event.point)) {
      target->close_held_ = true;
      target->Invalidate();
      return std::nullopt;
    }
    Touch(*target, target->WidgetAt(event.point), event.point);
    return std::nullopt;
  }

  Window* target = captured_;
  if (!target || !IsOnScreen(target)) return std::nullopt;
  if (target->close_held_) {
    const bool inside =
        target->CloseButtonArea() && target->CloseButtonArea()->Contains(event.point);
    if (event.action == Action::kMove) return std::nullopt;
    target->close_held_ = false;
    captured_ = nullptr;
    target->Invalidate();
    if (!inside) return std::nullopt;
    if (target == window || window == nullptr) return Escape();
    return Deliver(window, *target, kNoCommand, options);
  }
  Grob* widget = target->touched_;
  if (!widget) return std::nullopt;
  const CellSizeScope cells = target->UseCells();
  if (event.action == Action::kMove) {
    const bool on = widget->area().Contains(event.point);
    if (on != target->finger_on_touched_) {
      target->finger_on_touched_ = on;
      widget->Invalidate();
    }
    widget->PointerMove(event.point);
    return std::nullopt;
  }
  target->touched_ = nullptr;
  target->finger_on_touched_ = false;
  captured_ = nullptr;
  widget->Invalidate();
  const Answer answer = widget->PointerUp(event.point);
  if (!answer || *answer == kNoCommand) return std::nullopt;
  return Deliver(window, *target, *answer, options);
}
