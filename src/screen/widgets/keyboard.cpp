#include "screen/widgets/keyboard.h"

#include <cctype>
#include <span>

#include "core/code_page.h"
#include "screen/input.h"
#include "screen/theme.h"

namespace {

// PC scan codes of the keys of the main rows.
constexpr KeyCode kShiftKey = 42;
constexpr KeyCode kComma = 51;
constexpr KeyCode kPoint = 52;
constexpr KeyCode kMinus = 12;
// Not a key of the keyboard: it turns the page of letters.
constexpr KeyCode kAccentsKey = -1;

bool IsLetter(char character) {
  const auto byte = static_cast<unsigned char>(character);
  return std::isalpha(byte) || byte >= 0x80;
}

char UpperCase(char character) {
  const std::string upper = Utf8ToOwnText(ToUpperUtf8(OwnTextToUtf8(std::string(1, character))));
  return upper.size() == 1 ? upper[0] : character;
}

}  // namespace

Keyboard::Keyboard(ParentWindow parent, CellRect place, KeyboardLayout layout)
    : Grob(parent, place), layout_(layout) {
  const auto letters = [](std::string_view characters, KeyCode first) {
    std::vector<Key> row;
    for (const char character : characters) {
      row.push_back({std::string(1, character), first++, character});
    }
    return row;
  };
  if (layout == KeyboardLayout::kNumberPad) {
    // As a pad: 7 8 9 on top. Main-row codes, since the keys type digits.
    rows_ = {letters("789", 8),
             letters("456", 5),
             letters("123", 2),
             {{"0", 11, '0'}, {".", kPoint, '.'}, {"Backspace", key::kBackspace, 0}}};
    rows_.push_back({{"Enter", key::kEnter, '\r', 6}});
    return;
  }
  rows_ = {letters("1234567890", 2),
           letters("qwertyuiop", 16),
           letters("asdfghjkl", 30),
           letters("zxcvbnm", 44),
           {}};
  rows_[0].push_back({"Backspace", key::kBackspace, 0, 3});
  rows_[2].push_back({"Enter", key::kEnter, '\r', 3});
  rows_[3].insert(rows_[3].begin(), {"Shift", kShiftKey, 0, 3});
  rows_[3].push_back({",", kComma, ','});
  rows_[3].push_back({".", kPoint, '.'});
  rows_[3].push_back({"-", kMinus, '-'});
  rows_[4] = {{"áé"_own, kAccentsKey, 0, 3}, {"Space", key::kSpace, ' ', 12}};

  // The same board with the accented letters in place of the plain ones.
  const auto accents = [](std::string_view utf8) {
    std::vector<Key> row;
    for (const char character : Utf8ToOwnText(utf8)) {
      row.push_back({std::string(1, character), key::kNone, character});
    }
    return row;
  };
  accent_rows_ = rows_;
  accent_rows_[1] = accents("áàâãéêí");
  accent_rows_[2] = accents("óôõúüç");
  accent_rows_[2].push_back({"Enter", key::kEnter, '\r', 3});
  accent_rows_[3] = {{"Shift", kShiftKey, 0, 3}};
  for (const Key& sign : accents("ªº€")) accent_rows_[3].push_back(sign);
  for (const Key& sign : std::span(rows_[3]).last(3)) accent_rows_[3].push_back(sign);
  accent_rows_[4][0].caption = "abc";
}

char Keyboard::CharacterOf(const Key& key) const {
  return shifted_ && IsLetter(key.character) ? UpperCase(key.character) : key.character;
}

std::string Keyboard::CaptionOf(const Key& key) const {
  if (key.caption.size() == 1 && IsLetter(key.caption[0])) return std::string(1, CharacterOf(key));
  return key.caption;
}

std::vector<std::pair<const Keyboard::Key*, PixelRect>> Keyboard::KeyAreas() const {
  std::vector<std::pair<const Key*, PixelRect>> areas;
  const PixelRect box = area();
  int widest = 1;
  for (const std::vector<Key>& row : rows_) {
    int halves = 0;
    for (const Key& key : row) halves += key.width;
    widest = std::max(widest, halves);
  }
  const std::vector<std::vector<Key>>& shown = Rows();
  const int rows = static_cast<int>(shown.size());
  for (int r = 0; r < rows; ++r) {
    int halves = 0;
    for (const Key& key : shown[r]) halves += key.width;
    // Each row is centred, as on a real keyboard.
    int x = box.x + (widest - halves) * box.width / widest / 2;
    const int top = box.y + r * box.height / rows;
    const int bottom = box.y + (r + 1) * box.height / rows;
    for (const Key& key : shown[r]) {
      const int width = key.width * box.width / widest;
      areas.push_back({&key, {x, top, width, bottom - top}});
      x += width;
    }
  }
  return areas;
}

std::optional<PixelRect> Keyboard::KeyArea(std::string_view caption) const {
  for (const auto& [key, place] : KeyAreas()) {
    if (CaptionOf(*key) == caption) return place;
  }
  return std::nullopt;
}

const Keyboard::Key* Keyboard::KeyAt(PixelPoint point) const {
  for (const auto& [key, place] : KeyAreas()) {
    if (place.Contains(point)) return key;
  }
  return nullptr;
}

void Keyboard::Draw(gtrl_bitmap& bitmap, PixelRect) const {
  const Theme& theme = CurrentTheme();
  for (const auto& [key, place] : KeyAreas()) {
    ButtonLook look{.caption = CaptionOf(*key), .font = FontSize::kNormal};
    // Backspace shows its sign, and the space bar nothing.
    if (key->code == key::kBackspace) {
      look.caption.clear();
      look.face.icon = Icon::kDeleteLine;
    } else if (key->code == key::kSpace) {
      look.caption.clear();
    }
    look.down = key->code == kShiftKey && shifted_;
    look.state = {.enabled = enabled(), .held = key == held_key_};
    theme.PaintButton(bitmap, place, look);
  }
}

void Keyboard::PointerDown(PixelPoint point) {
  held_key_ = KeyAt(point);
  Invalidate();
}

void Keyboard::PointerMove(PixelPoint point) {
  const Key* key = KeyAt(point);
  if (key == held_key_) return;
  held_key_ = key;
  Invalidate();
}

std::optional<CommandCode> Keyboard::PointerUp(PixelPoint point) {
  const Key* key = KeyAt(point);
  held_key_ = nullptr;
  Invalidate();
  if (!key) return std::nullopt;
  if (key->code == kShiftKey) {
    shifted_ = !shifted_;
    return std::nullopt;
  }
  if (key->code == kAccentsKey) {
    accented_ = !accented_;
    return std::nullopt;
  }
  const char character = CharacterOf(*key);
  PostKey(shifted_ && key->code != key::kNone ? key->code | key::kShift : key->code, character);
  shifted_ = false;
  return std::nullopt;
}

std::string Keyboard::ShownText() const {
  std::string text;
  for (const std::vector<Key>& row : Rows()) {
    for (const Key& key : row) {
      if (key.caption.empty()) continue;
      text += (text.empty() ? "" : "\n") + CaptionOf(key);
    }
  }
  return text;
}

bool Keyboard::TextFits() const {
  if (!window()) return true;
  const Theme& theme = CurrentTheme();
  for (const auto& [key, place] : KeyAreas()) {
    if (key->code == key::kBackspace || key->code == key::kSpace) continue;
    if (!theme.LayOutButton(place, {.caption = CaptionOf(*key)}).caption.fits) return false;
  }
  return true;
}
