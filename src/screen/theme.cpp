/*
 * Turns what a widget says about itself into fills, frames, icons and fitted text on a bitmap.
 * Palette colours pass through Shown, and TextOn then picks an ink that reads on the result;
 * distances derive from the cell size through Unit. Layout is kept apart from painting: methods
 * such as LayOutButton, FieldBox and FitCaption work out places and fitted text, and the paint
 * methods use those same results. The state shared between calls is the three configurable colours
 * in the one theme and the hook that PaintText calls. LoadThemeColours fills in those colours and
 * then asks for a repaint.
 */
#include "screen/theme.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "screen/display.h"
#include "tabledb/config_keys.h"

namespace {

// Empty until SetPaintedTextHook sets it, and an empty function tests false, so PaintText then
// skips the call. It is shared by the whole process, not held per theme.
std::function<void(const FittedText&)> painted_text_hook;

// kDesktop, kSurface and, for buttons, kWhite are fallbacks: they show when no colour is
// configured. The other tones cannot be configured.
constexpr Rgb kDesktop = Rgb::Hex(0xD8DDE4);
constexpr Rgb kSurface = Rgb::Hex(0xF3F4F6);
constexpr Rgb kTitleBand = Rgb::Hex(0x1F2937);
constexpr Rgb kText = Rgb::Hex(0x111827);
constexpr Rgb kMuted = Rgb::Hex(0x6B7280);
constexpr Rgb kAccent = Rgb::Hex(0x2563EB);
constexpr Rgb kAccentLight = Rgb::Hex(0xDBEAFE);
constexpr Rgb kDivider = Rgb::Hex(0xCBD2DA);
constexpr Rgb kWhite = Rgb::Hex(0xFFFFFF);
constexpr Rgb kPanel = Rgb::Hex(0xE8EBEF);
constexpr Rgb kDisabledFill = Rgb::Hex(0xE9EBEE);
constexpr Rgb kDisabledText = Rgb::Hex(0xA0A6AF);
constexpr Rgb kTrack = Rgb::Hex(0xE3E6EA);
constexpr Rgb kThumb = Rgb::Hex(0xA9B1BC);
constexpr Rgb kDimmer = Rgb::Hex(0x0F172A);
constexpr Rgb kInvalid = Rgb::Hex(0xB91C1C);
constexpr int kDimPercent = 38;
constexpr int kHeldDarkenPercent = 14;

// The table states. Each differs in lightness and carries its own sign, so none rests on hue alone.
struct TableStyle {
  Rgb fill;
  Rgb border;
  int border_eighths;  // Thickness in eighths of a unit.
  Icon sign;
};

// The switch names each look and has no default case; the return below it covers a value outside
// those and shows it like a free table.
TableStyle StyleOf(TableLook look) {
  switch (look) {
    case TableLook::kUsedToday: return {Rgb::Hex(0xD1D5DB), Rgb::Hex(0x9CA3AF), 1, Icon::kOk};
    case TableLook::kFree: return {kWhite, kDivider, 1, Icon::kNone};
    case TableLook::kSubtotalPrinted:
      return {Rgb::Hex(0xF59E0B), Rgb::Hex(0xB45309), 1, Icon::kPrint};
    case TableLook::kOpen: return {Rgb::Hex(0x1E3A8A), Rgb::Hex(0x1E3A8A), 1, Icon::kMenu};
    case TableLook::kReserved: return {Rgb::Hex(0xF5F3FF), Rgb::Hex(0x7C3AED), 3, Icon::kCalendar};
  }
  return {kWhite, kDivider, 1, Icon::kNone};
}

// Undoes the screen's gamma for each channel, then weights the channels by how bright they look.
// The weights add up to 1, so black gives 0 and white gives 1.
double Luminance(Rgb rgb) {
  const auto linear = [](int level) {
    const double v = level / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(rgb.red) + 0.7152 * linear(rgb.green) + 0.0722 * linear(rgb.blue);
}

// The lighter colour is divided by the darker, so the order of the arguments does not matter. The
// added 0.05 keeps the divisor above zero and limits the range: 1 for equal colours, 1.05 / 0.05 =
// 21 for black on white.
double Contrast(Rgb a, Rgb b) {
  const double la = Luminance(a) + 0.05;
  const double lb = Luminance(b) + 0.05;
  return std::max(la, lb) / std::min(la, lb);
}

Rgb Darker(Rgb rgb, int percent) { return Mix(rgb, {0, 0, 0}, percent); }

// A code point of 0 means that there is nothing to draw, so LayOutButton gives the caption all the
// room.
bool HasPicture(Icon icon) { return IconCodePoint(icon) != 0; }

}  // namespace

// The index is normalised first, because the comparisons below hold only for palette indexes.
// White and black must be caught before the softening, which would turn both into greys; black
// becomes the theme's own text colour.
Rgb Theme::Shown(Colour colour) {
  colour = ColourToPaletteIndex(colour);
  if (colour == colour::kWhite) return kWhite;
  if (colour == colour::kBlack) return kText;
  const Rgb raw = PaletteColour(colour);
  // Only the cube below index 216 is softened; the entries from there on show as the palette has
  // them.
  if (colour >= 216) return raw;
  // The cube's levels are pulled in from the extremes and lose a little of their saturation.
  const auto soften = [](int level) { return 26 + level * 78 / 100; };
  // Softening maps 0 to 26 and 255 to 26 + 198 = 224, so the results fit a byte and the casts lose
  // nothing.
  const Rgb pulled = {static_cast<std::uint8_t>(soften(raw.red)),
                      static_cast<std::uint8_t>(soften(raw.green)),
                      static_cast<std::uint8_t>(soften(raw.blue))};
  // A weighted grey of the same colour, with green counting most. Pure red, softened to (224, 26,
  // 26), gives (672 + 156 + 26) / 10 = 85. The sum is made in int, so it does not overflow the
  // bytes.
  const std::uint8_t grey = (pulled.red * 3 + pulled.green * 6 + pulled.blue) / 10;
  return Mix(pulled, {grey, grey, grey}, 12);
}

Rgb Theme::TextOn(Rgb fill) {
  // The contrast that both theme inks must reach. kText against white is about 17.7, less than 4.5
  // times 4.5, so no fill satisfies both tests and their order does not change the result.
  constexpr double kReadable = 4.5;
  if (Contrast(fill, kText) >= kReadable) return kText;
  if (Contrast(fill, kWhite) >= kReadable) return kWhite;
  // Mid tones need the extremes.
  return Contrast(fill, kWhite) >= Contrast(fill, {0, 0, 0}) ? kWhite : Rgb{0, 0, 0};
}

Rgb Theme::Desktop() const { return desktop_colour_ ? Shown(*desktop_colour_) : kDesktop; }

// A window's own colour comes first, then the configured window colour, then the built-in surface.
Rgb Theme::Surface(Colour colour) const {
  if (colour != colour::kDefault) return Shown(colour);
  return window_colour_ ? Shown(*window_colour_) : kSurface;
}

Rgb Theme::Text() const { return kText; }
Rgb Theme::MutedText() const { return kMuted; }
Rgb Theme::Accent() const { return kAccent; }
Rgb Theme::Divider() const { return kDivider; }

// Splits colours by their contrast with white: below 3.0 they become a tint under normal text,
// from 3.0 to below 4.5 they are darkened to serve as ink, and from 4.5 up they are ink as they
// stand. Both kinds of ink also get a faint tint of the undarkened colour.
RowColours Theme::Row(Colour colour) const {
  if (colour == colour::kNormalRow || colour == colour::kDefault) return {kText, std::nullopt};
  const Rgb shown = Shown(colour);
  // A light colour cannot be read as ink on white, so it tints the row instead.
  if (Contrast(shown, kWhite) < 3.0) return {kText, Mix(kWhite, shown, 55)};
  return {Contrast(shown, kWhite) < 4.5 ? Darker(shown, 25) : shown, Mix(kWhite, shown, 8)};
}

// The shorter side of a cell, so that sizes derived from it suit both directions. With a unit of
// 16 the radius is 10, the gap 2 and the title gap 8. The lower bounds keep the first three from
// reaching zero on a very small grid.
int Theme::Unit() const { return std::max(1, std::min(CellWidth(), CellHeight())); }
int Theme::Radius() const { return std::max(2, Unit() * 5 / 8); }
int Theme::Gap() const { return std::max(1, Unit() / 6); }
int Theme::TitleGap() const { return Unit() / 2; }

void Theme::PaintDesktop(gtrl_bitmap& bitmap, PixelRect area) const {
  bitmap.FillRect(area, Desktop());
}

void Theme::PaintWindow(gtrl_bitmap& bitmap, PixelRect frame, PixelRect client,
                        std::string_view title, bool framed, Colour background) const {
  const Rgb surface = Surface(background);
  // Without a frame only the client area is filled, and the title is ignored.
  if (!framed) {
    bitmap.FillRect(client, surface);
    return;
  }
  const int radius = Radius();
  // The dark band stops a title gap above the client area, and the surface fills that gap. The
  // maximum keeps the band's height from going negative when there is little or no room above the
  // client.
  const int band_bottom = std::max(frame.y, client.y - TitleGap());
  const PixelRect body = {frame.x, band_bottom, frame.width, frame.bottom() - band_bottom};
  {
    // The same rounded rectangle is painted twice, each time clipped to its own part. The band
    // thus gets the round upper corners and the body the lower ones, while the seam between them
    // stays straight. The braces end the first clip before the second begins.
    const ClipScope band(bitmap, {frame.x, frame.y, frame.width, band_bottom - frame.y});
    bitmap.FillRoundRect(frame, radius, kTitleBand);
  }
  {
    const ClipScope below(bitmap, body);
    bitmap.FillRoundRect(frame, radius, surface);
  }
  if (client.y > frame.y) {
    const PixelRect band = TitleBand(frame, client);
    PaintText(bitmap, band, FitTitle(band, title), Justify::kLeft, true, kWhite);
  }
  // The outline comes last, or the fills of band and body would cover it.
  bitmap.FrameRoundRect(frame, radius, Ink(kDimmer, 30));
}

PixelRect Theme::TitleBand(PixelRect frame, PixelRect client) const {
  // The close button's room is kept whether it shows or not, so that a title stays put.
  return {client.x, frame.y + Gap(), client.width - 3 * CellWidth(),
          client.y - TitleGap() - frame.y - 2 * Gap()};
}

FittedText Theme::FitTitle(PixelRect band, std::string_view title) const {
  // The two-row size is only the largest allowed: FitText wraps and shrinks a long title from
  // there.
  return FitText(title, Font(Typeface::kBold, Font(FontSize::kTwoRows).pixels), band.width,
                 band.height);
}

void Theme::PaintCloseButton(gtrl_bitmap& bitmap, PixelRect area, bool held) const {
  // The title gap is taken off so that the button centres in the dark band, not in the full title
  // rows. For an area of 48 by 40 with a title gap of 8 and a gap of 2, the band is 32 high and
  // the circle 32 - 8 = 24 wide, placed 12 in and 4 down.
  const int band = area.height - TitleGap();
  const int side = std::max(1, std::min(area.width, band) - Gap() * 4);
  const PixelRect circle = {area.x + (area.width - side) / 2, area.y + (band - side) / 2, side,
                            side};
  bitmap.FillRoundRect(circle, circle.height / 2, held ? Rgb::Hex(0xDC2626) : Rgb::Hex(0x374151));
  bitmap.DrawIcon(circle.centre(), circle.height * 3 / 4, kWhite, Align::kCentre, Icon::kCancel);
}

void Theme::PaintDimmed(gtrl_bitmap& bitmap, PixelRect area) const {
  bitmap.FillRect(area, Ink(kDimmer, kDimPercent));
}

void Theme::PaintFocusRing(gtrl_bitmap& bitmap, PixelRect area) const {
  bitmap.FrameRoundRect(area, Radius(), Ink(kAccent, 90), std::max(2, Unit() / 6));
}

// The first match wins. A table's state outranks everything, so a table button that is down keeps
// its state colour; a colour of the button's own outranks the accent of an OK icon; the configured
// button colour comes last.
Rgb Theme::ButtonFill(const ButtonLook& look) const {
  if (look.table) return StyleOf(*look.table).fill;
  if (look.down) return kAccent;
  if (look.face.colour != colour::kDefault) return Shown(look.face.colour);
  if (look.face.icon == Icon::kOk) return kAccent;
  return button_colour_ ? Shown(*button_colour_) : kWhite;
}

// Splits the padded face between picture and caption, then fits the caption into what is left. An
// empty icon rectangle in the result tells PaintButton to draw no icon, and PaintButton paints the
// caption exactly as it was fitted here.
ButtonParts Theme::LayOutButton(PixelRect area, const ButtonLook& look) const {
  ButtonParts layout;
  layout.face = area.Inset(Gap(), Gap());
  const int pad = std::max(2, Unit() / 3);
  const PixelRect inner = layout.face.Inset(pad, pad);
  const bool has_icon = look.image != nullptr || HasPicture(look.face.icon);
  const int standard_icon = 3 * Unit();
  layout.text = inner;
  if (has_icon && look.caption.empty()) {
    // An image alone may fill the face, but an icon stops at three units, so that it does not grow
    // huge on a large button.
    const int side = look.image ? std::min(inner.width, inner.height)
                                : std::min({standard_icon, inner.width, inner.height});
    layout.icon = {inner.centre().x - side / 2, inner.centre().y - side / 2, side, side};
    layout.text = {};
  } else if (has_icon) {
    // With a unit and cells of 16, an inner area of 82 by 82 is tall enough (64) and not too wide
    // (246), so the icon goes above: it is min(48, 41, 82) = 41 high and the text gets the other
    // 41. An inner area of 146 by 34 puts a 34 pixel icon at the left and leaves 146 - 34 - 5 =
    // 107 for the text.
    const bool above = look.glyph_above || look.image != nullptr ||
                       (inner.height >= 4 * CellHeight() && inner.width < 3 * inner.height);
    if (above) {
      const int share = look.image ? inner.height * 3 / 5 : inner.height / 2;
      const int side = std::min({standard_icon, share, inner.width});
      const int width = look.image ? inner.width : side;
      layout.icon = {inner.centre().x - width / 2, inner.y, width, side};
      layout.text = {inner.x, inner.y + side, inner.width, inner.height - side};
    } else {
      const int side = std::min({standard_icon, inner.height, inner.width / 3});
      layout.icon = {inner.x, inner.centre().y - side / 2, side, side};
      layout.text = {inner.x + side + pad, inner.y, inner.width - side - pad, inner.height};
      layout.justify = Justify::kLeft;
    }
  }
  if (!look.corner.empty()) {
    const int strip = TextHeight(Font(FontSize::kTiny));
    // Without an icon the text moves down by half a tiny line to make room for the corner text,
    // and loses as much height, so its lower edge stays. With an icon the text keeps its place.
    if (layout.icon.empty()) {
      layout.text = {layout.text.x, layout.text.y + strip / 2, layout.text.width,
                     layout.text.height - strip / 2};
    }
  }
  if (!look.caption.empty()) {
    layout.caption = FitText(look.caption, Font(look.font), layout.text.width, layout.text.height);
    // A caption is never cut off: where the glyph leaves it too little room, it gives way.
    if (!layout.caption.fits && !layout.icon.empty() && !look.image) {
      // The strip is worked out again because this attempt starts from the whole inner area, not
      // from the text area already shifted above.
      const int strip = look.corner.empty() ? 0 : TextHeight(Font(FontSize::kTiny)) / 2;
      const PixelRect whole = {inner.x, inner.y + strip, inner.width, inner.height - strip};
      const FittedText alone = FitText(look.caption, Font(look.font), whole.width, whole.height);
      // The icon is given up only if that makes the caption fit; otherwise the icon and the first
      // fit both stay. An image does not give way at all.
      if (alone.fits) {
        layout.icon = {};
        layout.text = whole;
        layout.justify = Justify::kCentre;
        layout.caption = alone;
      }
    }
  }
  return layout;
}

void Theme::PaintButton(gtrl_bitmap& bitmap, PixelRect area, const ButtonLook& look) const {
  const ButtonParts layout = LayOutButton(area, look);
  const int radius = Radius();
  Rgb fill = ButtonFill(look);
  Rgb ink = TextOn(fill);
  Rgb border = look.table ? StyleOf(*look.table).border : Mix(fill, kText, 18);
  // With a unit of 16, three eighths make a border 6 pixels thick and one eighth makes 2. The
  // minimum keeps a border visible where the division gives 0.
  int border_width = look.table ? std::max(1, Unit() * StyleOf(*look.table).border_eighths / 8) : 1;
  // A reserved table writes in its border colour instead of the ink that TextOn chose. This comes
  // before the disabled case, which must still be able to replace the ink.
  if (look.table == TableLook::kReserved) ink = StyleOf(*look.table).border;
  // Disabled is tested before held, so a disabled button shows no press even while a finger is on
  // it.
  if (!look.state.enabled) {
    fill = Mix(fill, kDisabledFill, 70);
    ink = kDisabledText;
    border = Mix(border, kDisabledFill, 60);
  } else if (look.state.held) {
    fill = Darker(fill, kHeldDarkenPercent);
    border = Darker(border, kHeldDarkenPercent);
  }
  // A held button sinks by a pixel or two, so that the press is felt.
  const int sink = look.state.held && look.state.enabled ? std::max(1, Unit() / 12) : 0;
  const PixelRect face = layout.face.Moved(0, sink);

  if (!look.state.held && look.state.enabled) {
    // Only the edge of the shadow shows: a strip below the face, and more of it at the corners.
    const int drop = std::max(1, Unit() / 10);
    const PixelRect shadow = face.Moved(0, drop);
    // The cap at half the width keeps the two corner parts from overlapping on a narrow face, and
    // the middle part from getting a negative width.
    const int corner = std::min(radius, face.width / 2);
    for (const PixelRect part :
         {PixelRect{face.x, face.bottom() - radius, corner, radius + drop},
          PixelRect{face.x + corner, face.bottom(), face.width - 2 * corner, drop},
          PixelRect{face.right() - corner, face.bottom() - radius, corner, radius + drop}}) {
      const ClipScope below(bitmap, part);
      bitmap.FillRoundRect(shadow, radius, Ink(kDimmer, 14));
    }
  }
  bitmap.FillRoundRect(face, radius, fill);
  bitmap.FrameRoundRect(face, radius, border, border_width);

  if (look.image) {
    const gtrl_bitmap& image = *look.image;
    const PixelRect box = layout.icon.Moved(0, sink);
    // The smaller ratio makes the whole image fit with its proportions kept: one of 160 by 40 in a
    // box of 80 by 40 is scaled by 0.5 to 80 by 20 and centred. The maximum of 1 avoids a division
    // by zero for an empty image.
    const double scale = std::min(double(box.width) / std::max(1, image.width()),
                                  double(box.height) / std::max(1, image.height()));
    const int width = static_cast<int>(image.width() * scale);
    const int height = static_cast<int>(image.height() * scale);
    bitmap.BlitStretch({box.centre().x - width / 2, box.centre().y - height / 2, width, height},
                       image, image.bounds());
  } else if (!layout.icon.empty()) {
    bitmap.DrawIcon({layout.icon.x, layout.icon.y + sink}, layout.icon.height, ink, Align::kTopLeft,
                    look.face.icon);
  }
  if (!look.caption.empty()) {
    PaintText(bitmap, layout.text.Moved(0, sink), layout.caption, layout.justify, true, ink);
  }
  if (!look.corner.empty()) {
    const Font font(FontSize::kTiny);
    // Half a radius and the border's width keep the corner text clear of the rounded edge.
    bitmap.DrawText({face.x + radius / 2 + border_width, face.y + border_width}, font,
                    Mix(ink, fill, 30), Align::kTopLeft, look.corner);
  }
  if (look.table) {
    const Icon sign = StyleOf(*look.table).sign;
    const int side = std::clamp(face.height / 4, 9, 2 * Unit());
    bitmap.DrawIcon({face.right() - radius / 2 - border_width, face.y + radius / 2 + border_width},
                    side, Mix(ink, fill, 15), Align::kTopRight, sign);
  }
  // The ring uses the unmoved face, grown back by the gap to the button's full area, so it stays
  // still while the face sinks.
  if (look.state.focused) PaintFocusRing(bitmap, layout.face.Inset(-Gap(), -Gap()));
}

// Two rows, or the whole area if that is lower, so that what FieldBox and PaintBar leave beneath
// it is at worst empty and not negative.
PixelRect Theme::CaptionStrip(PixelRect area) const {
  return {area.x, area.y, area.width, std::min(area.height, 2 * CellHeight())};
}

FittedText Theme::FitCaption(std::string_view caption, PixelRect strip) const {
  return FitText(caption, Font(Typeface::kBold, Font(FontSize::kSmall).pixels), strip.width,
                 strip.height);
}

void Theme::PaintCaption(gtrl_bitmap& bitmap, PixelRect strip, std::string_view caption,
                         bool enabled) const {
  // Leaving early also keeps an empty caption from reaching the painted text hook.
  if (caption.empty()) return;
  PaintText(bitmap, strip, FitCaption(caption, strip), Justify::kLeft, true,
            enabled ? Rgb::Hex(0x374151) : kDisabledText);
}

void Theme::PaintPanel(gtrl_bitmap& bitmap, PixelRect area, Colour fill) const {
  const Rgb colour = fill == colour::kDefault ? kPanel : Shown(fill);
  bitmap.FillRoundRect(area, Radius(), colour);
  bitmap.FrameRoundRect(area, Radius(), Mix(colour, kText, 12));
}

void Theme::PaintWell(gtrl_bitmap& bitmap, PixelRect area, Colour fill, WidgetState state) const {
  const Rgb colour = fill == colour::kDefault ? kWhite : Shown(fill);
  const int radius = Radius() / 2;
  bitmap.FillRoundRect(area, radius, state.enabled ? colour : Mix(colour, kDisabledFill, 60));
  if (state.focused) {
    // A faint halo outside the edge, then a solid line on it. The halo lies a gap beyond the area,
    // so the caller must leave that margin; its radius grows by the same gap to keep the curves
    // parallel.
    bitmap.FrameRoundRect(area.Inset(-Gap(), -Gap()), radius + Gap(), Ink(kAccent, 30), Gap());
    bitmap.FrameRoundRect(area, radius, kAccent, std::max(2, Unit() / 6));
  } else {
    bitmap.FrameRoundRect(area, radius, kDivider);
  }
}

PixelRect Theme::FieldBox(PixelRect area, const FieldLook& look) const {
  // A caption width reserves room at the left even for an empty caption, and rules out a strip
  // above. An area 300 wide with a caption width of 100 leaves a box of 200.
  if (look.caption_width > 0) {
    return {area.x + look.caption_width, area.y, area.width - look.caption_width, area.height};
  }
  if (look.caption.empty()) return area;
  const PixelRect strip = CaptionStrip(area);
  return {area.x, strip.bottom(), area.width, area.bottom() - strip.bottom()};
}

void Theme::PaintField(gtrl_bitmap& bitmap, PixelRect area, const FieldLook& look) const {
  // Insetting by the gap leaves room for the focus halo, which then ends at the edge of the
  // field's box area.
  const PixelRect box = FieldBox(area, look).Inset(Gap(), Gap());
  if (look.caption_width > 0) {
    PaintCaption(bitmap, {area.x, area.y, look.caption_width - Gap(), area.height}, look.caption,
                 look.state.enabled);
  } else if (!look.caption.empty()) {
    PaintCaption(bitmap, CaptionStrip(area).Inset(Gap(), 0), look.caption, look.state.enabled);
  }
  const int radius = Radius() / 2;
  const bool invalid = look.colour == colour::kInvalidField;
  // An invalid value is tinted, framed in red and marked with a sign, not told by colour alone.
  Rgb fill = invalid ? Mix(kWhite, Shown(look.colour), 45) : Shown(look.colour);
  // These steps build on one another, so their order matters: read-only fades towards the window
  // surface, disabled towards grey, and held darkens the result. The ink for the value is chosen
  // from the final fill.
  if (!look.editable) fill = Mix(Surface(), fill, 35);
  if (!look.state.enabled) fill = Mix(fill, kDisabledFill, 70);
  if (look.state.held) fill = Darker(fill, 8);
  bitmap.FillRoundRect(box, radius, fill);
  // Focus replaces the red frame of an invalid field, whose tint and sign remain. A valid field
  // that is read-only gets no frame unless it has the focus.
  if (look.state.focused) {
    bitmap.FrameRoundRect(box.Inset(-Gap(), -Gap()), radius + Gap(), Ink(kAccent, 30), Gap());
    bitmap.FrameRoundRect(box, radius, kAccent, std::max(2, Unit() / 6));
  } else if (look.editable || invalid) {
    bitmap.FrameRoundRect(box, radius, invalid ? kInvalid : Mix(fill, kText, 25),
                          invalid ? std::max(2, Unit() / 8) : 1);
  }
  const int pad = std::max(2, Unit() / 2);
  PixelRect text = box.Inset(pad, 0);
  if (invalid) {
    const int side = std::min(text.height * 2 / 3, 2 * Unit());
    bitmap.DrawIcon({text.right(), text.centre().y}, side, kInvalid, Align::kRight, Icon::kAlarm);
    // The sign is placed at the old right edge first, then the text is narrowed so that a value
    // does not run under it. With a box 32 high, a unit of 16 and a pad of 8, the sign is 21 wide
    // and the text loses 29.
    text.width -= side + pad;
  }
  const Font font = look.tall ? Font(FontSize::kTwoRows) : Font(FontSize::kNormal);
  const FittedText fitted = FitLine(look.value, font, text.width);
  PaintText(bitmap, text, fitted, look.justify, true,
            look.state.enabled ? TextOn(fill) : kDisabledText);
}

PixelRect Theme::CheckBoxText(PixelRect area) const {
  // PaintCheckBox computes the box side with the same formula; change both together or the caption
  // will overlap the box or drift from it. With a height of 40, a unit of 16 and a gap of 2, the
  // side is 32 and the text starts 2 + 32 + 12 = 46 in.
  const int side = std::min(area.height - 2 * Gap(), 2 * Unit());
  const int left = area.x + Gap() + side + Unit() * 3 / 4;
  return {left, area.y, area.right() - left, area.height};
}

FittedText Theme::FitCheckBoxCaption(PixelRect area, std::string_view caption) const {
  const PixelRect text = CheckBoxText(area);
  return FitText(caption, Font(FontSize::kNormal), text.width, text.height);
}

void Theme::PaintCheckBox(gtrl_bitmap& bitmap, PixelRect area, std::string_view caption,
                          bool checked, Colour colour, WidgetState state) const {
  const int side = std::min(area.height - 2 * Gap(), 2 * Unit());
  const PixelRect box = {area.x + Gap(), area.centre().y - side / 2, side, side};
  const int radius = side / 4;
  // Painted before the box, which covers its middle, so that only a margin of one gap shows.
  if (state.held) bitmap.FillRoundRect(box.Inset(-Gap(), -Gap()), radius, Ink(kAccent, 18));
  if (checked) {
    bitmap.FillRoundRect(box, radius, state.enabled ? kAccent : kDisabledText);
    bitmap.DrawIcon(box.centre(), side * 7 / 8, kWhite, Align::kCentre, Icon::kOk);
  } else {
    bitmap.FillRoundRect(box, radius, state.enabled ? Shown(colour) : kDisabledFill);
    bitmap.FrameRoundRect(box, radius, state.enabled ? kMuted : kDisabledText,
                          std::max(1, Unit() / 8));
  }
  PaintText(bitmap, CheckBoxText(area), FitCheckBoxCaption(area, caption), Justify::kLeft, true,
            state.enabled ? kText : kDisabledText);
  if (state.focused) PaintFocusRing(bitmap, area);
}

void Theme::PaintBar(gtrl_bitmap& bitmap, PixelRect area, std::string_view caption, int percent,
                     Colour colour) const {
  PixelRect track = area;
  if (!caption.empty()) {
    const PixelRect strip = CaptionStrip(area);
    PaintCaption(bitmap, strip, caption);
    track = {area.x, strip.bottom(), area.width, area.bottom() - strip.bottom()};
  }
  track = track.Inset(Gap(), Gap() * 2);
  const int radius = track.height / 2;
  bitmap.FillRoundRect(track, radius, kTrack);
  // The clamp keeps the fill inside the track, while the label prints the percentage as it was
  // given. A fill of zero width is not painted.
  const int filled = track.width * std::clamp(percent, 0, 100) / 100;
  const Rgb fill = colour == colour::kDefault ? kAccent : Shown(colour);
  if (filled > 0) bitmap.FillRoundRect({track.x, track.y, filled, track.height}, radius, fill);
  const std::string label = std::to_string(percent) + "%";
  const Font font(Typeface::kBold, Font(FontSize::kSmall).pixels);
  // The label sits in the middle, so its ink depends on whether the fill has reached that point:
  // on a track of 200, from 100 filled pixels on, it must read on the fill and no longer on the
  // track.
  const Rgb ink = filled * 2 >= track.width ? TextOn(fill) : kText;
  bitmap.DrawText(track.centre(), font, ink, Align::kCentre, label);
}

void Theme::PaintSwatch(gtrl_bitmap& bitmap, PixelRect area, Colour colour,
                        WidgetState state) const {
  const PixelRect box = area.Inset(Gap(), Gap());
  bitmap.FillRoundRect(box, Radius(), state.held ? Darker(Shown(colour), 12) : Shown(colour));
  bitmap.FrameRoundRect(box, Radius(), Mix(Shown(colour), kText, 30));
  if (state.focused) PaintFocusRing(bitmap, area);
}

void Theme::PaintScrollBar(gtrl_bitmap& bitmap, PixelRect gutter, PixelRect thumb,
                           bool held) const {
  // A third is taken off each side, so a gutter 24 wide shows a track of 8. The knob takes only
  // its vertical place and height from the thumb and shares the track's width.
  const PixelRect track = gutter.Inset(gutter.width / 3, Gap());
  bitmap.FillRoundRect(track, track.width / 2, kTrack);
  const PixelRect knob = {track.x, thumb.y, track.width, thumb.height};
  bitmap.FillRoundRect(knob, track.width / 2, held ? kAccent : kThumb);
}

void Theme::PaintSelection(gtrl_bitmap& bitmap, PixelRect row, bool active) const {
  bitmap.FillRect(row, active ? kAccentLight : kTrack);
  // The stripe at the left edge marks the row in a stronger tone, so that the selection does not
  // rest on the pale fill alone.
  bitmap.FillRect({row.x, row.y, std::max(2, Unit() / 4), row.height}, active ? kAccent : kThumb);
}

void Theme::PaintMark(gtrl_bitmap& bitmap, PixelRect box, bool marked, Rgb ink) const {
  const int radius = box.height / 4;
  if (marked) {
    bitmap.FillRoundRect(box, radius, kAccent);
    bitmap.DrawIcon(box.centre(), box.height * 7 / 8, kWhite, Align::kCentre, Icon::kOk);
  } else {
    bitmap.FillRoundRect(box, radius, kWhite);
    bitmap.FrameRoundRect(box, radius, Mix(ink, kWhite, 40), std::max(1, Unit() / 8));
  }
}

void Theme::PaintText(gtrl_bitmap& bitmap, PixelRect area, const FittedText& text, Justify justify,
                      bool middle, Ink ink) const {
  if (painted_text_hook) painted_text_hook(text);
  // A text higher than its area sticks out equally at both ends: two lines of 24 in a height of 40
  // start 4 pixels above it. Nothing is clipped here.
  int y = middle ? area.y + (area.height - text.height()) / 2 : area.y;
  for (const std::string& line : text.lines) {
    // Each case passes the point that its alignment refers to: the left edge, the middle or the
    // right edge of the area.
    switch (justify) {
      case Justify::kLeft:
        bitmap.DrawText({area.x, y}, text.font, ink, Align::kTopLeft, line);
        break;
      case Justify::kCentre:
        bitmap.DrawText({area.centre().x, y}, text.font, ink, Align::kTop, line);
        break;
      case Justify::kRight:
        bitmap.DrawText({area.right(), y}, text.font, ink, Align::kTopRight, line);
        break;
    }
    y += text.line_height;
  }
}

void SetPaintedTextHook(std::function<void(const FittedText&)> hook) {
  painted_text_hook = std::move(hook);
}

Theme& CurrentTheme() {
  static Theme theme;
  return theme;
}

void LoadThemeColours() {
  const auto colour_of = [](std::string_view key) -> std::optional<Colour> {
    const std::optional<int> value = FindConfigInt(key);
    // Negative values are rejected before the conversion to a palette index, and an index that
    // means the default counts as not set, so the theme's own colour applies.
    if (!value || *value < 0 || ColourToPaletteIndex(*value) == colour::kDefault) {
      return std::nullopt;
    }
    return ColourToPaletteIndex(*value);
  };
  Theme& theme = CurrentTheme();
  theme.SetButtonColour(colour_of("CORBOT"));
  theme.SetWindowColour(colour_of("CORJAN"));
  theme.SetDesktopColour(colour_of("CORFND"));
  // Comes after all three colours are set, so that the repaint shows them together.
  InvalidateScreen();
}
