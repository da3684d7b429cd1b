#include "screen/keyboard_map.h"

#include <algorithm>

#include "core/code_page.h"
#include "core/file.h"
#include "core/log.h"
#include "core/text.h"

namespace {

constexpr std::size_t kMaxNameLength = 127;
constexpr std::string_view kLayoutPattern = "config/gtrlsc00.5*";

// The keys that type the same on every layout.
constexpr std::string_view kCommonKeys = R"(1 U+001B
14 U+0008
15 U+0009
28 U+000D
57 space space
16 q Q
17 w W
18 e E
19 r R
20 t T
21 y Y
22 u U
23 i I
24 o O
25 p P
30 a A
31 s S
32 d D
33 f F
34 g G
35 h H
36 j J
37 k K
38 l L
44 z Z
45 x X
46 c C
47 v V
48 b B
49 n N
50 m M
55 *
71 7
72 8
73 9
74 -
75 4
76 5
77 6
78 +
79 1
80 2
81 3
82 0
83 .
128 U+000D
153 /
)";

constexpr std::string_view kEnglish = R"(English
2 1 !
3 2 @
4 3 #
5 4 $
6 5 %
7 6 ^
8 7 &
9 8 *
10 9 (
11 0 )
12 - _
13 = +
26 [ {
27 ] }
39 ; :
40 ' "
41 ` ~
43 \ |
51 , <
52 . >
53 / ?
86 \ |
)";

struct Selection {
  std::vector<LayoutFile> files;
  const KeyboardMap* main = nullptr;
};

Selection& Selected() {
  static Selection selection;
  return selection;
}

// One character of a layout line: itself, "space", "none" or "U+" and its hexadecimal code.
std::optional<char> ParseCharacter(std::string_view token) {
  if (token == "none") return '\0';
  if (token == "space") return ' ';
  if (token.size() > 2 && token.starts_with("U+")) {
    const int code = ParseIntAnyBase(std::string("0x").append(token.substr(2)));
    return code > 0 && code < 0x110000 ? std::optional(UnicodeToOwnCharacter(code)) : std::nullopt;
  }
  std::string_view rest = token;
  const char32_t code_point = Utf8DecodeChar(rest);
  if (!rest.empty() || code_point == U'\uFFFD') return std::nullopt;
  return UnicodeToOwnCharacter(code_point);
}

bool ParseKeys(std::string_view lines, std::array<std::array<char, 3>, KeyboardMap::kKeys>& keys) {
  for (const std::string& line : SplitLines(lines)) {
    std::vector<std::string> tokens;
    for (std::string& token : Split(StrTrim(line), ' ')) {
      if (!token.empty()) tokens.push_back(std::move(token));
    }
    if (tokens.empty() || tokens.front().starts_with('#')) continue;
    const int key = StrIsAllDigits(tokens.front()) ? ParseInt(tokens.front()) : 0;
    if (key <= 0 || key >= KeyboardMap::kKeys || tokens.size() > 4) return false;
    for (std::size_t level = 1; level < tokens.size(); ++level) {
      const std::optional<char> character = ParseCharacter(tokens[level]);
      if (!character) return false;
      keys[key][level - 1] = *character;
    }
  }
  return true;
}

}  // namespace

std::optional<KeyboardMap> KeyboardMap::Parse(std::string_view utf8) {
  const std::size_t end = utf8.find('\n');
  KeyboardMap layout;
  layout.name_ = Utf8ToOwnText(StrTrim(utf8.substr(0, end))).substr(0, kMaxNameLength);
  if (layout.name_.empty() || end == utf8.npos) return std::nullopt;
  if (!ParseKeys(kCommonKeys, layout.characters_)) return std::nullopt;
  if (!ParseKeys(utf8.substr(end + 1), layout.characters_)) return std::nullopt;
  return layout;
}

const KeyboardMap& KeyboardMap::English() {
  static const KeyboardMap english = *Parse(kEnglish);
  return english;
}

char KeyboardMap::Character(KeyCode key, Level level) const {
  if (key <= 0 || key >= kKeys) return 0;
  return characters_[key][static_cast<int>(level)];
}

KeyCode KeyboardMap::FindKey(char character) const {
  if (character == 0) return 0;
  for (int level = 0; level < 3; ++level) {
    for (KeyCode key = 1; key < kKeys; ++key) {
      if (characters_[key][level] == character) return key;
    }
  }
  return 0;
}

std::vector<LayoutFile> LoadKeyboardLayouts() {
  std::vector<LayoutFile> layouts;
  for (const std::string& name : NetListDirectory(kLayoutPattern)) {
    const std::string file = ExtractFileName(name);
    const std::size_t dot = file.rfind('.');
    const std::string_view extension =
        dot == file.npos ? "" : std::string_view(file).substr(dot + 1);
    if (extension.size() != 3 || extension[0] != '5' || !StrIsAllDigits(extension)) continue;
    const std::optional<std::string> text = ReadWholeFile("config/" + file);
    std::optional<KeyboardMap> layout = text ? KeyboardMap::Parse(*text) : std::nullopt;
    if (!layout) {
      LogMessage(LogClass::kGui, 1, "keyboard layout %s could not be read", file);
      continue;
    }
    layouts.push_back({ParseInt(extension.substr(1)) + 1, std::move(*layout)});
  }
  std::ranges::sort(layouts, {}, &LayoutFile::number);
  return layouts;
}

void SelectKeyboardLayout(int number) {
  Selection& selection = Selected();
  selection.files = LoadKeyboardLayouts();
  const auto find = [&](int wanted) -> const KeyboardMap* {
    for (const LayoutFile& file : selection.files) {
      if (file.number == wanted) return &file.layout;
    }
    return nullptr;
  };
  selection.main = find(number);
  if (!selection.main) {
    if (number > 1) LogMessage(LogClass::kGui, 1, "keyboard layout %d not found", number);
    selection.main = selection.files.empty() ? &KeyboardMap::English() : &selection.files[0].layout;
  }
}

const KeyboardMap& CurrentKeyboardMap() {
  const Selection& selection = Selected();
  return selection.main ? *selection.main : KeyboardMap::English();
}

KeyCode FindKeyForCharacter(char character) { return CurrentKeyboardMap().FindKey(character); }
