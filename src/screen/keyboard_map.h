#pragma once

// Which character each key types, alone, with Shift and with AltGr: the keyboard map of a layout.
// Layout n is the file config/gtrlsc00.5NN with NN = n - 1: its first line is the layout's name,
// and each further line is a key number and up to three characters (see docs/formats.md).

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/keys.h"

class KeyboardMap {
 public:
  static constexpr int kKeys = 200;  // Key numbers, extended keys included.
  enum class Level { kPlain = 0, kShift = 1, kAltGr = 2 };

  // Nothing when the text has no name line or a line that cannot be read.
  static std::optional<KeyboardMap> Parse(std::string_view utf8);
  // The one used when the site has no layout files.
  static const KeyboardMap& English();

  const std::string& name() const { return name_; }
  // In the program's own code page; 0 for none.
  char Character(KeyCode key, Level level) const;
  // The key number that types the character at some level, or 0.
  KeyCode FindKey(char character) const;

 private:
  std::string name_;
  std::array<std::array<char, 3>, kKeys> characters_{};
};

struct LayoutFile {
  int number = 0;
  KeyboardMap layout;
};
// Every readable layout file of config/, by number.
std::vector<LayoutFile> LoadKeyboardLayouts();

// The layout that the keyboard types with.
void SelectKeyboardLayout(int number);
const KeyboardMap& CurrentKeyboardMap();

// The key whose plain, Shift or AltGr character in the current layout is this one, or 0.
KeyCode FindKeyForCharacter(char character);
