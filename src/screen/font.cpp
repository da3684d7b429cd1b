#include "screen/font.h"

#include <array>
#include <cmath>

#include "core/text.h"
#include "screen/display.h"
#include "screen/font_cache.h"

namespace {

constexpr int kSteps = SizedFont::kStepsPerPixel;
// By FontSize, in cells. A line is about 1.21 times as high as its em.
constexpr std::array kEmInCells = {1.0, 1.2, 1.4, 1.63, 2.4, 3.25, 4.5};
// The width of a fixed-width character, in ems.
constexpr double kMonoAdvance = 0.602;

// How many characters fit in `width`; at least one, so that wrapping always gets on.
std::size_t FittingLength(SizedFont& font, std::string_view text, int width) {
  std::int64_t steps = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    steps += font.Advance(text[i]);
    if (steps > std::int64_t{width} * kSteps) return std::max<std::size_t>(i, 1);
  }
  return text.size();
}

void WrapParagraph(std::string_view text, int width, SizedFont& font,
                   std::vector<std::string>& lines) {
  do {
    std::size_t length = FittingLength(font, text, width);
    if (length < text.size()) {
      const std::size_t blank = text.rfind(' ', length);
      if (blank != text.npos && blank > text.find_first_not_of(' ')) length = blank;
    }
    const std::string_view line = text.substr(0, length);
    lines.push_back(length < text.size() ? StrTrimRight(line) : std::string(line));
    text.remove_prefix(std::min(text.find_first_not_of(' ', length), text.size()));
  } while (!text.empty());
}

}  // namespace

Font::Font(FontSize size) {
  if (size == FontSize::kFixed) {
    typeface = Typeface::kMono;
    pixels = std::lround(CellWidth() / kMonoAdvance);
    return;
  }
  const int index = std::clamp<int>(static_cast<int>(size), 0, kEmInCells.size() - 1);
  pixels = static_cast<int>(kEmInCells[index] * std::min(CellWidth(), CellHeight()));
}

int TextWidth(Font font, std::string_view text) {
  SizedFont& sized = SizedFont::Of(font);
  int steps = 0;
  for (const char character : text) steps += sized.Advance(character);
  return (steps + kSteps - 1) / kSteps;
}

int TextHeight(Font font) { return SizedFont::Of(font).height(); }

std::vector<std::string> WrapTextLines(std::string_view text, int width, Font font) {
  std::vector<std::string> lines;
  for (const std::string& paragraph : SplitLines(text)) {
    WrapParagraph(paragraph, width, SizedFont::Of(font), lines);
  }
  return lines;
}
