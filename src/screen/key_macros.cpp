#include "screen/key_macros.h"

#include <optional>

std::map<KeyCode, std::vector<KeyEvent>> BuildKeyMacros(std::span<const KeyTableRow> rows) {
  std::map<KeyCode, int> lengths;
  std::map<KeyCode, std::map<int, KeyEvent>> steps;
  for (const KeyTableRow& row : rows) {
    if (row.mtec_codg < kKeySequenceBase) continue;
    const KeyCode key = row.mtec_codg % kKeySequenceBase;
    const int slot = row.mtec_codg / kKeySequenceBase;
    if (slot == 1) {
      lengths[key] = row.mtec_valo;
    } else {
      steps[key][slot - 2] = {row.mtec_valo / 256, static_cast<char>(row.mtec_valo & 0xff)};
    }
  }
  std::map<KeyCode, std::vector<KeyEvent>> macros;
  for (const auto& [key, length] : lengths) {
    if (length < 0 || length > kMaxKeySequenceSteps) continue;
    std::vector<KeyEvent> events;
    for (int step = 0; step < length; ++step) {
      const auto found = steps[key].find(step);
      if (found == steps[key].end()) break;
      events.push_back(found->second);
    }
    if (static_cast<int>(events.size()) == length) macros[key] = std::move(events);
  }
  return macros;
}
