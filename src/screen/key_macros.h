#pragma once

// Key sequences: one key that replays the keys recorded for it. They are rows of this terminal's
// key table whose code is 4096 or more: 4096 + the key for the header, whose value is the number
// of steps, and (i + 2) x 4096 + the key for step i, whose value is the recorded key x 256 + its
// character.

#include <map>
#include <span>
#include <vector>

#include "screen/keys.h"

inline constexpr int kKeySequenceBase = 4096;
inline constexpr int kMaxKeySequenceSteps = 32;

struct KeyTableRow {
  int mtec_codg = 0;
  int mtec_func = 0;
  int mtec_valo = 0;
};

// The sequences that the rows hold whole; one that misses a step is left out.
std::map<KeyCode, std::vector<KeyEvent>> BuildKeyMacros(std::span<const KeyTableRow> rows);
