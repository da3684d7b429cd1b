#pragma once

// A PC scan code, plus 100 for an extended key, plus the modifiers.
using KeyCode = int;

namespace key {

inline constexpr KeyCode kShift = 256;
inline constexpr KeyCode kAlt = 512;
inline constexpr KeyCode kCtrl = 1024;

inline constexpr KeyCode kNone = 0;
inline constexpr KeyCode kEscape = 1;
inline constexpr KeyCode kBackspace = 14;
inline constexpr KeyCode kTab = 15;
inline constexpr KeyCode kEnter = 28;
inline constexpr KeyCode kSpace = 57;
inline constexpr KeyCode kF1 = 59;
inline constexpr KeyCode kF2 = 60;
inline constexpr KeyCode kF3 = 61;
inline constexpr KeyCode kF4 = 62;
inline constexpr KeyCode kF10 = 68;
inline constexpr KeyCode kF5 = 63;
inline constexpr KeyCode kF6 = 64;
inline constexpr KeyCode kPrintScreen = 155;  // 55, extended.
inline constexpr KeyCode kHome = 171;
inline constexpr KeyCode kUp = 172;
inline constexpr KeyCode kPageUp = 173;
inline constexpr KeyCode kLeft = 175;
inline constexpr KeyCode kRight = 177;
inline constexpr KeyCode kEnd = 179;
inline constexpr KeyCode kDown = 180;
inline constexpr KeyCode kPageDown = 181;
inline constexpr KeyCode kInsert = 182;
inline constexpr KeyCode kDelete = 183;

}  // namespace key

struct KeyEvent {
  KeyCode code = key::kNone;
  char character = 0;  // In the program's own code page; 0 for a key that types nothing.
};
