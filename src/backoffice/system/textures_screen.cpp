/*
 * Lets the user replace the texture of buttons, windows and background by a single colour for one
 * terminal. The stored texts fill the boxes and swatches, the window runs until an exit is
 * requested, and then all three keys are written. It has no cancel of its own.
 */
#include <array>

#include "backoffice/system/terminal_hardware_screen.h"
#include "core/format.h"
#include "core/text.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "tabledb/config_keys.h"

namespace {

constexpr int kNoColour = -1;
// Only the swatch's starting colour; it is stored if the box is ticked without choosing another.
constexpr int kShownWhenUnset = 313;
// The desktop takes one colour only: 0.
constexpr int kDesktopColour = 0;

struct Texture {
  const char* caption;
  const char* key;
  bool has_swatch;
};
constexpr std::array<Texture, 3> kTextures = {{
    {"Buttons", "CORBOT", true},
    {"Windows", "CORJAN", true},
    {"Background", "CORFND", false},
}};

}  // namespace

void TexturesScreen(int terminal) {
  Window window({24, 17, 27, 13}, "Textures");
  std::array<CheckBox*, 3> boxes{};
  std::array<ColorBox*, 3> swatches{};
  for (std::size_t n = 0; n < kTextures.size(); ++n) {
    const int top = 1 + 4 * static_cast<int>(n);
    const Texture& texture = kTextures[n];
    window.Add<Texto>(CellPoint{1, top}, texture.caption, TextoOptions{.font = FontSize::kSmall});
    boxes[n] = &window.Add<CheckBox>(CellSpan{1, top + 1, 18}, "Use one color");
    const std::optional<std::string> stored = FindConfigText(texture.key, terminal);
    // A missing or blank text counts as no colour. Since 0 is a valid colour, the box is ticked
    // from 0 up: "0" ticks it, "-1" does not.
    const int colour = stored && !StrIsBlank(*stored) ? ParseInt(*stored) : kNoColour;
    boxes[n]->SetChecked(colour >= 0);
    if (texture.has_swatch) {
      swatches[n] =
          &window.Add<ColorBox>(CellPoint{20, top}, colour >= 0 ? colour : kShownWhenUnset,
                                ColorBoxOptions{.editable = true, .height = 4});
    }
  }
  while (!ExitRequested()) window.Run({.exitable = true});
  // Cleared so that the request is no longer pending when the caller's window runs again.
  ClearExitRequest();
  window.hide();
  for (std::size_t n = 0; n < kTextures.size(); ++n) {
    int colour = kNoColour;
    // The background has no swatch, so its pointer is null and ticking it stores 0. An unticked
    // box stores -1, whatever its swatch shows.
    if (boxes[n]->checked()) colour = swatches[n] ? swatches[n]->colour() : kDesktopColour;
    (void)gtrlsc01.InsertOrUpdate({terminal, kTextures[n].key, Format("%d", colour), 0});
  }
}
