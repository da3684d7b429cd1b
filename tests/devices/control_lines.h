#pragma once

// The lines that the access devices log on CONTROL, captured for a test.

#include <string>
#include <string_view>
#include <vector>

#include "core/log.h"

// Every CONTROL line since the last call of StartCapturingControlLines, as written.
inline std::vector<std::string>& ControlLines() {
  static std::vector<std::string> lines;
  return lines;
}

inline void StartCapturingControlLines() {
  static bool capturing = false;
  if (!capturing) {
    capturing = true;
    AddLogTarget({.levels = {{LogClass::kControl, 2}},
                  .write = [](std::string_view line) { ControlLines().emplace_back(line); }});
  }
  ControlLines().clear();
}
