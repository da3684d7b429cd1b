#pragma once

// The keyboard as the program sees it: a ring of raw PC scan codes, as the host window, the
// remote screen and injected input leave them, turned by the task "Keyboard Process" into keys
// with their modifiers and characters. Card readers that type like a keyboard are recognised on
// the way and delivered as card reads.

#include <cstdint>
#include <string>

#include "screen/keys.h"

inline constexpr std::uint8_t kExtendedPrefix = 224;
inline constexpr std::uint8_t kReleaseBit = 0x80;

// One byte of the ring: a key number below 128, with kReleaseBit on release; kExtendedPrefix
// announces that the next byte is an extended key.
void QueueScanCode(std::uint8_t scan);
// The same, from a device or a test: processed like the hardware's.
inline void InjectScanCode(std::uint8_t scan) { QueueScanCode(scan); }
// The bytes of one key number (extended keys above 100), pressed or released.
void QueueKeyNumber(KeyCode key, bool pressed);

// Runs what the task would run: every queued byte, and a held burst that is due.
void ProcessScanCodes();

// "Shift+", "Ctrl+", "Alt+" and the key's character in the current layout, or its name.
std::string FormatKeyName(KeyCode code);
