#pragma once

// What the operator does, queued until a screen waits for it. None of it needs a start-up.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "core/clock.h"
#include "core/flags.h"
#include "core/scheduler.h"
#include "screen/geometry.h"
#include "screen/keys.h"

// Queues the key, or the steps of its key sequence.
void PostKey(KeyCode code, char character = 0);
bool KeyWaiting();
// The oldest key, which stays queued.
std::optional<KeyEvent> PeepKey();
// Takes the oldest key, waiting for one if need be.
KeyEvent GetKey();
// How many keys GetKey has taken so far: tells a key that was taken from the same key again.
std::uint64_t KeysTaken();

// This terminal's key sequences, by the key that starts each.
void SetKeyMacros(std::map<KeyCode, std::vector<KeyEvent>> macros);
// While clear, a key that has a sequence arrives as itself.
extern bool KeyMacrosEnabled;

struct PointerEvent {
  enum class Action { kPress, kMove, kRelease };  // It only moves while pressed.

  Action action = Action::kPress;
  PixelPoint point;  // On the frame bitmap.
};

// Tells where the finger or mouse is; a press, a drag or a release is queued as the case may be.
void PostPointerEvent(PixelPoint point, bool pressed);
std::optional<PointerEvent> PopPointerEvent();

// Makes the next wait that takes refreshes return, so that the open screen reads its state again.
void PostRefreshEvent();
// The same for the next 64 waits.
void PostRefreshBurst();
bool RefreshBurstRunning();

// Runs `call` once, from the wait for input, when no input is pending. False when a call of that
// name is already queued.
bool QueueIdleCall(std::string_view name, std::function<void()> call);

enum class InputKind {
  kNone = 0,  // The time ran out.
  kPointer = 1,
  kKey = 4,
  kRefresh = 16,  // Also announces a card read.
};
inline constexpr Flags<InputKind> kAnyInput = {InputKind::kPointer, InputKind::kKey,
                                               InputKind::kRefresh};

struct UserEvent {
  InputKind kind = InputKind::kNone;
  PointerEvent pointer;  // Taken from its queue.
  KeyEvent key;          // Still queued: GetKey takes it.
};

// Updates the screen and runs the scheduler until there is input of one of these kinds. Keys and
// pointer events come in the order in which they happened, and before a refresh.
UserEvent WaitUserEvent(Flags<InputKind> kinds = kAnyInput, int timeout_ms = kNoTimeout);
// Waits until no key or pointer is held, and drops the rest of a press that was taken.
void WaitInputReleased(int timeout_ms = kNoTimeout);
// The keyboard tells whether any key is down.
void SetKeysHeld(bool held);

// When the operator last pressed or read anything.
Ticks LastInputTick();
// Counts as input for LastInputTick, and so puts off the screen saver.
void NoteUserActivity();
// The present time, as the wait for input last saw it.
Ticks CurrentEventTick();

// The wait for input calls `run` after `idle_seconds()` without input (0: never), but not from
// inside `run` itself.
void SetScreenSaverHook(std::function<int()> idle_seconds, std::function<void()> run);
// Called each time a wait for input is about to block: the screen is up to date, and no input that
// it wants and no idle call is pending. The hook may post input or advance the clock. While one is
// set the wait never sleeps: it makes one pass of the scheduler and calls the hook again.
void SetInputIdleHook(std::function<void()> hook);
