#pragma once

#include "screen/colour.h"
#include "screen/icon.h"

struct ButtonFace {
  Icon icon = Icon::kNone;
  Colour colour = colour::kDefault;

  // As tables and outside programs hold it: icon x 256 + colour.
  static constexpr ButtonFace FromValue(int value) {
    return {static_cast<Icon>((value >> 8) & 0xffff), value & 0xff};
  }
  constexpr int value() const { return static_cast<int>(icon) << 8 | colour; }

  constexpr bool operator==(const ButtonFace&) const = default;
};

// The state that a table's button shows.
enum class TableLook { kUsedToday = 1, kFree, kSubtotalPrinted, kOpen, kReserved };
