/*
 * Turns a text into a barcode, either as printer command bytes or as a bitmap. For Code 128,
 * EncodeCode128 first has Code128Search find the shortest run of values and then adds check value,
 * stop and final bar; EscPosCode128 translates that sequence back into the printer's own notation,
 * while Code128Image draws its modules. Interleaved 2 of 5 needs no search, so its two functions
 * work straight from the digits. The two Render functions only choose by symbology.
 */
#include "devices/barcode.h"

#include <array>
#include <limits>

#include "core/text.h"

namespace {

using namespace code128;

// Bar and space widths of values 0 to 105 and of the stop, as the public standard gives them.
constexpr std::array<std::string_view, 107> kCode128Widths = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",  "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122",  "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122",  "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123",  "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",  "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311",  "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411",  "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412",  "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",  "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211",  "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113",  "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

// The character that reaches each function value in a text; 0 is never matched.
constexpr std::array<int, 11> kFunctionCharacters = {0, 3, 2, 5, 12, 4, 10, 1, 26, 27, 28};

// Spells out the widths as bits, bars and spaces in turn, starting with a bar: "212222" gives
// 11011001100. The count limit matters for the stop alone, whose "2331112" adds up to 13 modules:
// it is cut to 11000111010, and its last two-module bar is supplied by kFinalBar.
constexpr std::uint16_t Modules(std::string_view widths) {
  std::uint32_t bits = 0;
  int count = 0;
  bool bar = true;
  for (const char width : widths) {
    for (int i = 0; i < width - '0' && count < kModules; ++i, ++count) {
      bits = bits << 1 | (bar ? 1 : 0);
    }
    bar = !bar;
  }
  return static_cast<std::uint16_t>(bits);
}

// The numbers are used by Index as part of the cell's place, so they must stay 0 and 1.
enum CodeSet { kSetB = 0, kSetC = 1 };

// The fewest values from every position, set and "just switched" mark to the end of the text,
// reckoned from the end. Following it in the order in which a depth-first search tries its
// branches gives the sequence that such a search keeps: the first of the shortest ones.
class Code128Search {
 public:
  // Marks a state from which the end cannot be reached, such as set C just after a switch with no
  // digit pair ahead. Half the maximum leaves room to add to it without overflow.
  static constexpr int kNone = std::numeric_limits<int>::max() / 2;

  // Four cells for each position, plus four for the end of the text. Those last ones stay at 0,
  // since nothing is left to encode there, and the backward loop builds on them.
  explicit Code128Search(std::string_view text) : text_(text), cost_((text.size() + 1) * 4, 0) {
    for (std::size_t position = text.size(); position-- > 0;) {
      // A branch that has just switched sets cannot switch back, so those go first.
      for (const bool mark : {true, false}) {
        for (const CodeSet set : {kSetB, kSetC}) {
          int best = kNone;
          for (const Step& step : Steps(position, set, mark)) best = std::min(best, Through(step));
          cost_[Index(position, set, mark)] = best;
        }
      }
    }
  }

  int Cost(std::size_t position, CodeSet set, bool mark) const {
    return cost_[Index(position, set, mark)];
  }

  // Walks from the given state to the end, taking at each point the first step that keeps the
  // total at the stored cost. The starting state must have a finite cost: in a state without steps
  // nothing would move `position`, and the loop would not end.
  void Follow(std::size_t position, CodeSet set, bool mark, std::vector<int>& values) const {
    while (position < text_.size()) {
      const int wanted = Cost(position, set, mark);
      for (const Step& step : Steps(position, set, mark)) {
        if (Through(step) != wanted) continue;
        if (step.appends) values.push_back(step.value);
        position = step.position;
        set = step.set;
        mark = step.mark;
        break;
      }
    }
  }

 private:
  struct Step {
    bool appends = true;
    int value = 0;
    std::size_t position = 0;
    CodeSet set = kSetB;
    bool mark = false;
  };

  std::size_t Index(std::size_t position, CodeSet set, bool mark) const {
    return position * 4 + static_cast<std::size_t>(set) * 2 + (mark ? 1 : 0);
  }

  int Through(const Step& step) const {
    const int rest = Cost(step.position, step.set, step.mark);
    return rest == kNone ? kNone : rest + (step.appends ? 1 : 0);
  }

  // The branches in the order the search tries them. A character without a value is passed over
  // without appending anything.
  std::vector<Step> Steps(std::size_t position, CodeSet set, bool mark) const {
    const int value = Code128Value(text_[position]);
    // Set and mark pass through unchanged, so a skipped character right after a switch still does
    // not allow switching back.
    if (value < 0) return {{.appends = false, .position = position + 1, .set = set, .mark = mark}};
    const bool two_digits =
        position + 1 < text_.size() && IsDigit(text_[position]) && IsDigit(text_[position + 1]);
    std::vector<Step> steps;
    if (set == kSetC) {
      if (two_digits) {
        const int pair = (text_[position] - '0') * 10 + (text_[position + 1] - '0');
        // A pair costs one value for two characters: "42" becomes 42. As it is listed before the
        // switch to B, it wins when both come out equally long.
        steps.push_back({.value = pair, .position = position + 2, .set = kSetC});
      }
      if (!mark) steps.push_back({.value = kCodeB, .position = position, .mark = true});
    } else {
      steps.push_back({.value = value, .position = position + 1, .set = kSetB});
      // Without two digits ahead set C could only switch back at once, so the step is not offered.
      if (!mark && two_digits) {
        steps.push_back({.value = kCodeC, .position = position, .set = kSetC, .mark = true});
      }
    }
    return steps;
  }

  std::string_view text_;
  std::vector<int> cost_;
};

}  // namespace

// A value outside the table gives 0, which is eleven modules of space.
std::uint16_t Code128Pattern(int value) {
  if (value == kFinalBar) return 0b11000000000;
  if (value < 0 || value > kStop) return 0;
  return Modules(kCode128Widths[static_cast<std::size_t>(value)]);
}

// Printable characters map to their code less 32, so 'A' (65) is 33. A control character gets 95
// plus its place in kFunctionCharacters: 3 stands at place 1 and gives 96, 1 stands at place 7 and
// gives 102. The cast keeps bytes above 127 from turning negative; they end at -1, and so does
// NUL, because the loop starts at 1.
int Code128Value(char character) {
  const int code = static_cast<unsigned char>(character);
  if (code >= 32 && code <= 126) return code - 32;
  for (std::size_t i = 1; i < kFunctionCharacters.size(); ++i) {
    if (kFunctionCharacters[i] == code) return 95 + static_cast<int>(i);
  }
  return -1;
}

std::vector<int> EncodeCode128(std::string_view text) {
  Code128Search search(text);
  // Both starts are reckoned with the mark set, as a start code has already chosen the set; a
  // switch directly after it would only be a longer way to the other start.
  const int through_b = search.Cost(0, kSetB, true);
  const int through_c = search.Cost(0, kSetC, true);
  if (through_b == Code128Search::kNone && through_c == Code128Search::kNone) return {};
  const bool start_b = through_b <= through_c;
  std::vector<int> values = {start_b ? kStartB : kStartC};
  search.Follow(0, start_b ? kSetB : kSetC, true, values);
  // The three are the check value, the stop and the final bar. With the start code that leaves 124
  // values for the text, or 248 digits in pairs.
  if (values.size() + 3 > kMaxValues) return {};
  int check = values[0];
  // The start code counts once and each later value is weighted by its place. "1234" gives 105,
  // 12, 34, so the sum is 105 + 12 + 2 * 34 = 185 and the check value is 185 % 103 = 82.
  for (std::size_t i = 1; i < values.size(); ++i) check += static_cast<int>(i) * values[i];
  values.push_back(check % 103);
  values.push_back(kStop);
  values.push_back(kFinalBar);
  return values;
}

Bytes EscPosCode128(std::string_view text) {
  const std::vector<int> values = EncodeCode128(text);
  Bytes data;
  const auto selector = [&data](char set) {
    data.push_back('{');
    data.push_back(static_cast<std::uint8_t>(set));
  };
  if (!values.empty()) {
    CodeSet set = values[0] == kStartC ? kSetC : kSetB;
    selector(values[0] == kStartC ? 'C' : values[0] == kStartA ? 'A' : 'B');
    // The check value and the stop are the printer's to add.
    for (std::size_t i = 1; i + 3 < values.size(); ++i) {
      const int value = values[i];
      switch (value) {
        case kCodeC: selector('C'), set = kSetC; continue;
        case kCodeB: selector('B'), set = kSetB; continue;
        case kCodeA: selector('A'), set = kSetB; continue;
        case 96: selector('3'); continue;   // FNC3
        case 97: selector('2'); continue;   // FNC2
        case 98: selector('S'); continue;   // SHIFT
        case 102: selector('1'); continue;  // FNC1
        default: break;
      }
      // The printer wants a pair in set C as a byte of that number, so "42" is byte 42, but
      // characters in set B as themselves: 33 goes back to 'A'. A literal brace is doubled, since
      // a single one opens a selector.
      if (set == kSetC) {
        data.push_back(static_cast<std::uint8_t>(value));
      } else if (value == '{' - 32) {
        selector('{');
      } else {
        data.push_back(static_cast<std::uint8_t>(value + 32));
      }
    }
  }
  // The length fits its single byte: at most 124 values of two bytes each, and two for the opening
  // selector, make 250.
  return ByteWriter()
      .U8(0x1D)
      .U8(0x6B)
      .U8(0x49)
      .U8(static_cast<std::uint8_t>(data.size()))
      .Append(data)
      .Take();
}

// The printer makes the bars from the digits. The length goes in one byte, so the text must not
// exceed 255 characters.
Bytes EscPosItf(std::string_view text) {
  return ByteWriter()
      .U8(0x1D)
      .U8(0x6B)
      .U8(0x46)
      .U8(static_cast<std::uint8_t>(text.size()))
      .Append(AsBytes(text))
      .Take();
}

Bytes RenderBarcodeEscPos(std::string_view text, BarcodeSymbology symbology) {
  switch (symbology) {
    case BarcodeSymbology::kCode128: return EscPosCode128(text);
    case BarcodeSymbology::kInterleaved2of5: return EscPosItf(text);
  }
  return {};
}

std::optional<gtrl_bitmap> Code128Image(std::string_view text, int height_units, int module_width,
                                        int spread) {
  constexpr std::size_t kMaxImageText = 32;
  if (text.empty() || text.size() > kMaxImageText || module_width < 1 || height_units < 1) {
    return std::nullopt;
  }
  const std::vector<int> values = EncodeCode128(text);
  if (values.empty()) return std::nullopt;
  const int modules = kModules * static_cast<int>(values.size());
  gtrl_bitmap image(module_width * (modules + 2), height_units * module_width,
                    PixelFormat::kIndexed);
  image.Clear(colour::kInk);
  const auto is_bar = [&values](int module) {
    const std::uint16_t pattern =
        Code128Pattern(values[static_cast<std::size_t>(module / kModules)]);
    return (pattern >> (kModules - 1 - module % kModules) & 1) != 0;
  };
  // The image starts as solid ink and only the spaces are painted. Module 0 can be left out
  // because each start code begins with a bar, and so is_bar(module - 1) has no negative module to
  // look up. The last two turns lie past the symbol and leave a blank margin.
  for (int module = 1; module < modules + 2; ++module) {
    if (module < modules && is_bar(module)) continue;
    // A space that follows a bar reaches `spread` pixels back into it. With modules of 3 pixels
    // and a spread of 1, the two-module bar that opens Start B ends at pixel 5 instead of 6. The
    // bound keeps the look-back within the symbol's modules.
    const int left =
        module_width * module - (module < modules + 1 && is_bar(module - 1) ? spread : 0);
    image.FillRect({left, 0, module_width * (module + 1) - left, image.height()}, colour::kPaper);
  }
  return image;
}

std::optional<gtrl_bitmap> ItfImage(std::string_view text, int height_units, int module_width) {
  constexpr std::array<std::string_view, 10> kDigits = {
      "NNWWN", "WNNNW", "NWNNW", "WWNNN", "NNWNW", "WNWNN", "NWWNN", "NNNWW", "WNNWN", "NWNWN"};
  if (text.size() % 2 != 0 || module_width < 1 || height_units < 1) return std::nullopt;
  // The digits index kDigits further down, so anything else must be turned away first.
  for (const char character : text) {
    if (!IsDigit(character)) return std::nullopt;
  }
  const int narrow = module_width;
  const int wide = 2 * module_width;
  // Each digit has two wide and three narrow elements, 2 * 2 + 3 = 7 modules; the start pattern
  // and the stop pattern take 4 each. "12" is thus 22 modules wide.
  gtrl_bitmap image(module_width * (7 * static_cast<int>(text.size()) + 8),
                    (module_width + 1) * height_units, PixelFormat::kIndexed);
  image.Clear(colour::kInk);
  int x = 0;
  // Bars are already there as ink, so for them only `x` moves on.
  const auto element = [&](bool bar, int width) {
    if (!bar) image.FillRect({x, 0, width, image.height()}, colour::kPaper);
    x += width;
  };
  const auto width_of = [&](char kind) { return kind == 'W' ? wide : narrow; };
  for (int i = 0; i < 2; ++i) element(true, narrow), element(false, narrow);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    // Digits go in pairs, the first in the bars and the second in the spaces between them; this is
    // why an odd count is refused above.
    const std::string_view bars = kDigits[static_cast<std::size_t>(text[i] - '0')];
    const std::string_view spaces = kDigits[static_cast<std::size_t>(text[i + 1] - '0')];
    for (std::size_t k = 0; k < 5; ++k) {
      element(true, width_of(bars[k]));
      element(false, width_of(spaces[k]));
    }
  }
  element(true, wide);
  element(false, narrow);
  element(true, narrow);
  return image;
}

// Interleaved 2 of 5 has no thinning of bars, so `spread` has no effect on it.
std::optional<gtrl_bitmap> RenderBarcodeBitmap(std::string_view text, int height_units,
                                               int module_width, int spread,
                                               BarcodeSymbology symbology) {
  switch (symbology) {
    case BarcodeSymbology::kCode128: return Code128Image(text, height_units, module_width, spread);
    case BarcodeSymbology::kInterleaved2of5: return ItfImage(text, height_units, module_width);
  }
  return std::nullopt;
}
