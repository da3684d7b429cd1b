#pragma once

// The dialogs that a field opens. A key that is still queued is the first thing typed in them.

#include <optional>
#include <string>
#include <string_view>

#include "screen/colour.h"

enum class FieldFormat {
  kText = 0,
  kInteger = 1,
  kNumber = 2,
  kDate = 3,  // dd/mm/yyyy
  kAmount = 4,
  kTime = 5,  // hh:mm:ss
};

struct EntryRequest {
  std::string title;
  std::string text;  // Numbers and amounts are plain, with a point: "12.5".
  FieldFormat format = FieldFormat::kText;
  int max_length = 0;  // 0 is no limit.
  bool masked = false;
  bool face_values = false;  // An amount may be counted in notes and coins.
  bool multiline = false;
};

// The text as entered, in the form of `request.text`; nothing when cancelled. The first key typed
// replaces the initial text, and Enter accepts (Ctrl+Enter for a text of several lines). A text is
// typed on an on-screen keyboard, the other formats on a number pad, whose dates and times need no
// separators ("140326", "0930").
std::optional<std::string> RunEntryDialog(const EntryRequest& request);

// A palette index; nothing when cancelled.
std::optional<Colour> AskColour(Colour initial);

// The small dialogs of one field, which start empty. Each answers 0, or an empty text, when
// cancelled.
int AskInteger(std::string_view title, int max_digits);
double AskAmount(std::string_view title, int max_length, int decimals);
std::string AskText(std::string_view title, int max_length, std::string_view initial = {});
