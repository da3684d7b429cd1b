#include "interfaces/vnc_key_map.h"

#include <utility>

#include "core/code_page.h"
#include "screen/keyboard_map.h"

namespace {

constexpr std::uint32_t kF1 = 0xffbe;
constexpr std::uint32_t kF10 = 0xffc7;
constexpr std::uint32_t kF11 = 0xffc8;
constexpr std::uint32_t kF12 = 0xffc9;
constexpr KeyCode kF1Key = 59;
constexpr KeyCode kF11Key = 87;

// Searched in order: the first match wins.
constexpr std::pair<std::uint32_t, KeyCode> kKeysyms[] = {
    {0x20, 57},    {0xff09, 15},  {0xff0d, 28},  {0xff1b, 1},   {0xff08, 14},  {0xff63, 182},
    {0xffff, 183}, {0xff50, 171}, {0xff57, 179}, {0xff55, 173}, {0xff56, 181}, {0xff52, 172},
    {0xff53, 177}, {0xff54, 180}, {0xff51, 175}, {0xffe1, 42},  {0xffe2, 54},  {0xffe3, 29},
    {0xffe4, 129}, {0xffe9, 56},  {0xff7e, 156}, {0xffe5, 58},  {0xfe03, 156}, {0x20ac, 18},
    {0xe7, 39},    {0xba, 40},    {0xfe50, 27},  {0xfe51, 27},  {0xfe52, 43},  {0xfe53, 43},
};

}  // namespace

KeyCode KeysymToKeyNumber(std::uint32_t keysym) {
  const std::uint32_t low = keysym & 0xffff;
  if (low >= kF1 && low <= kF10) return kF1Key + static_cast<KeyCode>(low - kF1);
  if (low == kF11 || low == kF12) return kF11Key + static_cast<KeyCode>(low - kF11);
  for (const auto& [known, key] : kKeysyms) {
    if (known == low) return key;
  }
  // Below 256 a keysym is the Latin-1 character itself.
  if (low < 256) return FindKeyForCharacter(UnicodeToOwnCharacter(low));
  return 0;
}
