/*
 * Builds a button's appearance from its caption, face, mode and state. Look gathers all of it into
 * one ButtonLook, and both Draw and TextFits use that, so the caption is measured with the same
 * settings it is painted with. Press updates the down state before it returns the command code.
 */
#include "screen/widgets/botao.h"

#include "core/translation.h"
#include "screen/display.h"
#include "screen/theme.h"
#include "screen/window.h"

namespace {

struct SplitCaption {
  std::string corner;
  std::string text;
};

// "#12#Terrace" shows 12 in the corner and "Terrace" on the face.
SplitCaption Split(std::string_view caption) {
  // Needs digits between two # signs: "#12#Terrace" finds the second at 3 and splits into "12" and
  // "Terrace". "##x" and "#A#x" stay whole.
  if (caption.size() > 2 && caption[0] == '#') {
    const std::size_t end = caption.find('#', 1);
    if (end != caption.npos && end > 1 &&
        caption.substr(1, end - 1).find_first_not_of("0123456789") == caption.npos) {
      return {std::string(caption.substr(1, end - 1)), std::string(caption.substr(end + 1))};
    }
  }
  return {"", std::string(caption)};
}

// The translated caption, with its breaks as line feeds.
std::string FaceText(std::string_view caption) {
  // The translation is looked up with the backslashes still in place; they become line feeds only
  // afterwards.
  std::string text = TranslateText(caption);
  std::ranges::replace(text, '\\', '\n');
  return text;
}

}  // namespace

Botao::Botao(ParentWindow parent, CellRect place, std::string_view caption, CommandCode code,
             ButtonFace face, KeyCode hotkey)
    : Grob(parent, place, caption, code, hotkey), face_(face) {}

// The look is kept in the face's colour, so the mode must be set too, or Look would take the
// number for an ordinary colour. The icon is kept.
void Botao::SetTableLook(TableLook look) {
  Flags<ButtonMode> mode = mode_;
  mode.Set(ButtonMode::kTable);
  SetMode(mode);
  SetColour({face_.icon, static_cast<Colour>(look)});
}

CommandCode Botao::Press() {
  // Toggling wins when both modes are set. A latched button stays down through further presses
  // until SetDown(false).
  if (mode_.Has(ButtonMode::kToggle)) {
    SetDown(!down_);
  } else if (mode_.Has(ButtonMode::kLatching)) {
    SetDown(true);
  }
  return code();
}

ButtonLook Botao::Look() const {
  const SplitCaption split = Split(caption());
  ButtonLook look;
  look.caption = FaceText(split.text);
  look.corner = split.corner;
  look.face = face_;
  if (mode_.Has(ButtonMode::kTable)) {
    const int state = face_.colour;
    // A colour outside the table looks is left as the face's own colour.
    if (state >= static_cast<int>(TableLook::kUsedToday) &&
        state <= static_cast<int>(TableLook::kReserved)) {
      look.table = static_cast<TableLook>(state);
      look.face.colour = colour::kDefault;
    }
  }
  look.down = down_;
  look.glyph_above = mode_.Has(ButtonMode::kGlyphAbove);
  look.font = font_;
  look.image = image_;
  look.state = {.enabled = enabled(), .held = held(), .focused = focused()};
  return look;
}

void Botao::Draw(gtrl_bitmap& bitmap, PixelRect area) const {
  CurrentTheme().PaintButton(bitmap, area, Look());
}

bool Botao::TextFits() const {
  if (!window()) return true;
  return CurrentTheme().LayOutButton(area(), Look()).caption.fits;
}

std::string Botao::ShownText() const {
  const SplitCaption split = Split(caption());
  std::string text = CaptionAsRead(split.text);
  // The corner comes last: "#12#Terrace" reads as "Terrace", then "12".
  if (!split.corner.empty()) text += (text.empty() ? "" : "\n") + split.corner;
  return text;
}
