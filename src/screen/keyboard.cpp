#include "screen/keyboard.h"

#include <array>
#include <bitset>
#include <deque>
#include <utility>

#include "core/scheduler.h"
#include "core/text.h"
#include "screen/card_read.h"
#include "screen/card_wedge.h"
#include "screen/input.h"
#include "screen/keyboard_map.h"

namespace {

constexpr KeyCode kExtended = 100;
constexpr std::size_t kRingSize = 1024;
constexpr int kHoldCheckMs = 10;

namespace scan {
constexpr KeyCode kLeftShift = 42;
constexpr KeyCode kRightShift = 54;
constexpr KeyCode kLeftCtrl = 29;
constexpr KeyCode kRightCtrl = kExtended + 29;
constexpr KeyCode kLeftAlt = 56;
constexpr KeyCode kAltGr = kExtended + 56;
constexpr KeyCode kCapsLock = 58;
// The extended prefix that comes before Print Screen and Pause: nothing of its own.
constexpr KeyCode kFakeShift = kExtended + 42;
}  // namespace scan

struct HeldKey {
  KeyEvent event;
  std::int64_t at_ms = 0;
};

struct Keyboard {
  std::deque<std::uint8_t> ring;
  bool extended = false;
  std::bitset<KeyboardMap::kKeys> down;
  bool caps_lock = false;
  // A quick burst of typing that may be a card reader's.
  std::vector<HeldKey> burst;
  SchedulerTask task;
};

Keyboard& TheKeyboard() {
  static Keyboard& keyboard = *new Keyboard;
  return keyboard;
}

bool IsModifier(KeyCode key) {
  switch (key) {
    case scan::kLeftShift:
    case scan::kRightShift:
    case scan::kLeftCtrl:
    case scan::kRightCtrl:
    case scan::kLeftAlt:
    case scan::kAltGr:
    case scan::kCapsLock:
    case scan::kFakeShift: return true;
    default: return false;
  }
}

std::string BurstText(const std::vector<HeldKey>& burst) {
  std::string text;
  for (const HeldKey& held : burst) text += held.event.character;
  return text;
}

void ReleaseBurst() {
  for (const HeldKey& held : std::exchange(TheKeyboard().burst, {})) {
    PostKey(held.event.code, held.event.character);
  }
}

// Holds the characters that may be a reader's until the burst ends. Enter ends it, as a read when
// a card format takes it.
void Type(KeyEvent event) {
  Keyboard& keyboard = TheKeyboard();
  const std::int64_t now = MillisecondClock();
  if (!keyboard.burst.empty() && now - keyboard.burst.back().at_ms > kWedgeBurstGapMs) {
    ReleaseBurst();
  }
  const bool plain = (event.code & (key::kAlt | key::kCtrl)) == 0;
  if (EnabledCardFormats().empty() || !plain) {
    ReleaseBurst();
    return PostKey(event.code, event.character);
  }
  if (event.code == key::kEnter && !keyboard.burst.empty()) {
    const std::string text = BurstText(keyboard.burst);
    if (const std::optional<WedgeMatch> match = MatchCardReaders(text)) {
      keyboard.burst.clear();
      return DeliverCardRead(text, match->kind, match->slot);
    }
  }
  const unsigned char character = static_cast<unsigned char>(event.character);
  if (character < ' ' || character == 127) {
    ReleaseBurst();
    return PostKey(event.code, event.character);
  }
  keyboard.burst.push_back({event, now});
  keyboard.task.SetPeriod(kHoldCheckMs);
}

void Press(KeyCode key) {
  const Keyboard& keyboard = TheKeyboard();
  const bool shift = keyboard.down[scan::kLeftShift] || keyboard.down[scan::kRightShift];
  const bool ctrl = keyboard.down[scan::kLeftCtrl] || keyboard.down[scan::kRightCtrl];
  const bool alt = keyboard.down[scan::kLeftAlt];
  const bool alt_gr = keyboard.down[scan::kAltGr];

  const KeyboardMap& layout = CurrentKeyboardMap();
  char character = 0;
  if (alt_gr) {
    character = layout.Character(key, KeyboardMap::Level::kAltGr);
  } else if (!ctrl && !alt) {
    const char plain = layout.Character(key, KeyboardMap::Level::kPlain);
    const char shifted = layout.Character(key, KeyboardMap::Level::kShift);
    // Caps Lock turns only the letters.
    const bool letter =
        plain != shifted && ToUpper(std::string(1, plain)) == std::string(1, shifted);
    character = (shift != (keyboard.caps_lock && letter)) && shifted ? shifted : plain;
  }
  const KeyCode code =
      key + (shift ? key::kShift : 0) + (alt || alt_gr ? key::kAlt : 0) + (ctrl ? key::kCtrl : 0);
  Type({code, character});
}

void Take(std::uint8_t byte) {
  Keyboard& keyboard = TheKeyboard();
  if (byte == kExtendedPrefix) {
    keyboard.extended = true;
    return;
  }
  const KeyCode key =
      (byte & ~kReleaseBit) + (std::exchange(keyboard.extended, false) ? kExtended : 0);
  const bool pressed = (byte & kReleaseBit) == 0;
  if (key <= 0 || key >= KeyboardMap::kKeys) return;
  const bool repeat = pressed && keyboard.down[key];
  keyboard.down[key] = pressed;
  SetKeysHeld(keyboard.down.any());
  NoteUserActivity();
  if (!pressed) return;
  if (key == scan::kCapsLock) {
    if (!repeat) keyboard.caps_lock = !keyboard.caps_lock;
    return;
  }
  if (!IsModifier(key)) Press(key);
}

bool RunKeyboardTask() {
  Keyboard& keyboard = TheKeyboard();
  const bool had_work = !keyboard.ring.empty();
  ProcessScanCodes();
  if (keyboard.burst.empty()) keyboard.task.SetPeriod(0);
  return had_work;
}

void Wake() {
  Keyboard& keyboard = TheKeyboard();
  if (!keyboard.task) {
    keyboard.task = SchedulerTask("Keyboard Process", RunKeyboardTask, TaskFlag::kUrgent);
  }
  keyboard.task.SetPeriod(kHoldCheckMs);
}

}  // namespace

void QueueScanCode(std::uint8_t scan) {
  Keyboard& keyboard = TheKeyboard();
  if (keyboard.ring.size() >= kRingSize) return;
  keyboard.ring.push_back(scan);
  Wake();
}

void QueueKeyNumber(KeyCode key, bool pressed) {
  if (key <= 0 || key >= KeyboardMap::kKeys) return;
  if (key > kExtended) QueueScanCode(kExtendedPrefix);
  QueueScanCode(static_cast<std::uint8_t>((key > kExtended ? key - kExtended : key) |
                                          (pressed ? 0 : kReleaseBit)));
}

void ProcessScanCodes() {
  Keyboard& keyboard = TheKeyboard();
  while (!keyboard.ring.empty()) {
    const std::uint8_t byte = keyboard.ring.front();
    keyboard.ring.pop_front();
    Take(byte);
  }
  if (!keyboard.burst.empty() &&
      MillisecondClock() - keyboard.burst.back().at_ms > kWedgeBurstGapMs) {
    ReleaseBurst();
  }
}
