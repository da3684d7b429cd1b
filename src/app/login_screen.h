#pragma once

// The screen that waits for somebody to log in, by a typed code or a card.

#include <optional>
#include <string>

#include "screen/toolbar_result.h"

struct Login {
  std::string code;  // As typed, or the card's number.
  bool by_card = false;
};

// Nothing when the toolbar asked for another mode or for the end: ToolbarResult says which.
std::optional<Login> RunLoginScreen(ToolbarChoice mode);

// The name of a mode as the toolbar shows it.
std::string ModeName(ToolbarChoice mode);
