#include "screen/input.h"

#include <algorithm>
#include <deque>
#include <string>
#include <utility>
#include <variant>

#include "screen/display.h"

bool KeyMacrosEnabled = true;

namespace {

// A stuck key or a flooding viewer must not be replayed for minutes.
constexpr std::size_t kMaxQueuedEvents = 4096;
constexpr int kRefreshBurst = 64;
constexpr int kMsPerTick = 1000 / kTicksPerSecond;
constexpr int kScreenSaverCheckMs = 1000;

using Action = PointerEvent::Action;
using Event = std::variant<KeyEvent, PointerEvent>;

struct IdleCall {
  std::string name;
  std::function<void()> call;
};

std::deque<Event> events;
std::map<KeyCode, std::vector<KeyEvent>> key_macros;
bool keys_held = false;
bool pointer_held = false;
PixelPoint pointer_place;
int refreshes_due = 0;
std::deque<IdleCall> idle_calls;
std::optional<Ticks> last_input;
Ticks event_tick = 0;
std::function<int()> screen_saver_seconds;
std::function<void()> run_screen_saver;
bool screen_saver_running = false;
std::function<void()> idle_hook;
std::uint64_t keys_taken = 0;

InputKind KindOf(const Event& event) {
  return std::holds_alternative<KeyEvent>(event) ? InputKind::kKey : InputKind::kPointer;
}

std::deque<Event>::iterator Oldest(Flags<InputKind> kinds) {
  return std::ranges::find_if(events, [&](const Event& e) { return kinds.Has(KindOf(e)); });
}

bool IsPending(Flags<InputKind> kinds) {
  return Oldest(kinds) != events.end() || (kinds.Has(InputKind::kRefresh) && refreshes_due > 0);
}

bool Queue(const Event& event) {
  NoteUserActivity();
  if (events.size() >= kMaxQueuedEvents) return false;
  events.push_back(event);
  return true;
}

std::optional<UserEvent> TakeEvent(Flags<InputKind> kinds) {
  if (const auto oldest = Oldest(kinds); oldest != events.end()) {
    if (KindOf(*oldest) == InputKind::kKey) return {{.kind = InputKind::kKey, .key = *PeepKey()}};
    return {{.kind = InputKind::kPointer, .pointer = *PopPointerEvent()}};
  }
  if (!IsPending(kinds)) return std::nullopt;
  --refreshes_due;
  return {{.kind = InputKind::kRefresh}};
}

bool RunIdleCall() {
  if (idle_calls.empty()) return false;
  const IdleCall next = std::move(idle_calls.front());
  idle_calls.pop_front();
  next.call();
  return true;
}

bool RunScreenSaverWhenDue() {
  const int seconds = screen_saver_seconds && !screen_saver_running ? screen_saver_seconds() : 0;
  if (seconds <= 0 || TickClock() - LastInputTick() < seconds * kTicksPerSecond) return false;
  screen_saver_running = true;
  run_screen_saver();
  screen_saver_running = false;
  NoteUserActivity();
  return true;
}

// Sleeps, running the tasks, until the wait for input has something to look at.
void Block(Flags<InputKind> kinds, int timeout_ms) {
  constexpr std::string_view kReason = "waiting for user input";
  if (idle_hook) {
    if (timeout_ms != 0) idle_hook();
    return RunScheduler({.timeout_ms = 0}, kReason);
  }
  if (timeout_ms == 0) return RunScheduler({.timeout_ms = 0}, kReason);

  const Ticks hold = ScreenUpdateHoldUntil - TickClock();
  const int limit = hold > 0 ? kMsPerTick : kScreenSaverCheckMs;
  const bool repaints_itself = ScreenNeedsUpdate();
  WaitUntil(
      [&] {
        return IsPending(kinds) || !idle_calls.empty() || (ScreenNeedsUpdate() && !repaints_itself);
      },
      timeout_ms == kNoTimeout ? limit : std::min(timeout_ms, limit), Urgency::kAllTasks, kReason);
}

}  // namespace

void PostKey(KeyCode code, char character) {
  const auto macro = KeyMacrosEnabled ? key_macros.find(code) : key_macros.end();
  if (macro == key_macros.end()) {
    Queue(KeyEvent{code, character});
  } else {
    for (const KeyEvent& step : macro->second) Queue(step);
  }
}

void SetKeyMacros(std::map<KeyCode, std::vector<KeyEvent>> macros) {
  key_macros = std::move(macros);
}

bool KeyWaiting() { return IsPending(InputKind::kKey); }

std::optional<KeyEvent> PeepKey() {
  const auto oldest = Oldest(InputKind::kKey);
  if (oldest == events.end()) return std::nullopt;
  return std::get<KeyEvent>(*oldest);
}

KeyEvent GetKey() {
  const KeyEvent key = KeyWaiting() ? *PeepKey() : WaitUserEvent(InputKind::kKey).key;
  events.erase(Oldest(InputKind::kKey));
  ++keys_taken;
  return key;
}

std::uint64_t KeysTaken() { return keys_taken; }

void PostPointerEvent(PixelPoint point, bool pressed) {
  const bool moved = std::exchange(pointer_place, point) != point;
  if (pressed != pointer_held) {
    if (Queue(PointerEvent{pressed ? Action::kPress : Action::kRelease, point})) {
      pointer_held = pressed;
    }
  } else if (pressed && moved) {
    // Only the newest place of a drag matters.
    const PointerEvent* last = events.empty() ? nullptr : std::get_if<PointerEvent>(&events.back());
    if (last && last->action == Action::kMove) events.pop_back();
    Queue(PointerEvent{Action::kMove, point});
  }
}

std::optional<PointerEvent> PopPointerEvent() {
  const auto oldest = Oldest(InputKind::kPointer);
  if (oldest == events.end()) return std::nullopt;
  const PointerEvent event = std::get<PointerEvent>(*oldest);
  events.erase(oldest);
  return event;
}

void PostRefreshEvent() { refreshes_due = std::max(refreshes_due, 1); }
void PostRefreshBurst() { refreshes_due = kRefreshBurst; }
bool RefreshBurstRunning() { return refreshes_due > 1; }

bool QueueIdleCall(std::string_view name, std::function<void()> call) {
  if (std::ranges::count(idle_calls, name, &IdleCall::name) > 0) return false;
  idle_calls.push_back({std::string(name), std::move(call)});
  return true;
}

UserEvent WaitUserEvent(Flags<InputKind> kinds, int timeout_ms) {
  const std::int64_t deadline = MillisecondClock() + timeout_ms;
  const auto time_left = [&]() -> int {
    if (timeout_ms == kNoTimeout) return kNoTimeout;
    return std::max<std::int64_t>(0, deadline - MillisecondClock());
  };
  for (bool waited = false;; waited = true) {
    UpdateScreen();
    event_tick = TickClock();
    if (const std::optional<UserEvent> event = TakeEvent(kinds)) return *event;
    if (waited && time_left() == 0) return {};
    if (!RunIdleCall() && !RunScreenSaverWhenDue()) Block(kinds, time_left());
  }
}

void WaitInputReleased(int timeout_ms) {
  constexpr std::string_view kReason = "waiting for the release";
  UpdateScreen();
  const auto released = [] { return !keys_held && !pointer_held; };
  if (idle_hook) {
    // Whoever drives the input lifts the finger, so it has its turn at every pass of this wait.
    const Ticks start = TickClock();
    while (!released() &&
           (timeout_ms == kNoTimeout || TickClock() - start < timeout_ms / kMsPerTick)) {
      idle_hook();
      RunScheduler({.timeout_ms = 0}, kReason);
    }
  } else {
    WaitUntil(released, timeout_ms, Urgency::kAllTasks, kReason);
  }
  for (auto next = Oldest(InputKind::kPointer);
       next != events.end() && std::get<PointerEvent>(*next).action != Action::kPress;
       next = Oldest(InputKind::kPointer)) {
    events.erase(next);
  }
}

void SetKeysHeld(bool held) { keys_held = held; }

Ticks LastInputTick() {
  if (!last_input) NoteUserActivity();
  return *last_input;
}

void NoteUserActivity() { last_input = TickClock(); }

Ticks CurrentEventTick() { return event_tick; }

void SetScreenSaverHook(std::function<int()> idle_seconds, std::function<void()> run) {
  screen_saver_seconds = std::move(idle_seconds);
  run_screen_saver = std::move(run);
}

void SetInputIdleHook(std::function<void()> hook) { idle_hook = std::move(hook); }
