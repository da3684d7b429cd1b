#pragma once

// The look of every widget. Widgets say what they are and in which state; the theme decides how
// that shows: flat surfaces, softly rounded buttons, one accent colour, calm greys, strong
// contrast.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "screen/bitmap.h"
#include "screen/button_face.h"
#include "screen/colour.h"
#include "screen/font.h"
#include "screen/text_layout.h"

// How a widget is at the moment.
struct WidgetState {
  bool enabled = true;
  bool held = false;     // A finger is on it.
  bool focused = false;  // It has the keyboard's focus, and the ring shows.
};

struct ButtonLook {
  std::string caption;  // Translated; line feeds break it.
  std::string corner;   // A number shown in the top left corner.
  ButtonFace face;
  std::optional<TableLook> table;
  bool down = false;
  bool glyph_above = false;
  FontSize font = FontSize::kNormal;
  const gtrl_bitmap* image = nullptr;
  WidgetState state;
};

// Where the parts of a button go.
struct ButtonParts {
  PixelRect face;
  PixelRect icon;  // Empty without one.
  PixelRect text;
  FittedText caption;
  Justify justify = Justify::kCentre;
};

struct FieldLook {
  std::string caption;
  std::string value;
  Colour colour = colour::kNormalField;
  int caption_width = 0;  // In pixels, at the left; 0 puts the caption above.
  bool editable = true;
  bool tall = false;
  Justify justify = Justify::kLeft;
  WidgetState state;
};

struct RowColours {
  Rgb ink;
  std::optional<Rgb> tint;  // Behind the row.
};

class Theme {
 public:
  // CORBOT, CORJAN and CORFND: palette indexes, or nothing for the theme's own.
  void SetButtonColour(std::optional<Colour> colour) { button_colour_ = colour; }
  void SetWindowColour(std::optional<Colour> colour) { window_colour_ = colour; }
  void SetDesktopColour(std::optional<Colour> colour) { desktop_colour_ = colour; }

  // A palette index as the screen shows it: softened, each still apart from the others.
  static Rgb Shown(Colour colour);
  // Black or white text, whichever reads better on `fill`.
  static Rgb TextOn(Rgb fill);

  Rgb Desktop() const;
  Rgb Surface(Colour colour = colour::kDefault) const;
  Rgb Text() const;
  Rgb MutedText() const;
  Rgb Accent() const;
  Rgb Divider() const;
  RowColours Row(Colour colour) const;

  // In pixels.
  int Unit() const;
  int Radius() const;
  int Gap() const;
  // The surface left between a framed window's title band and its first row, so that a control
  // on that row does not touch the band.
  int TitleGap() const;

  void PaintDesktop(gtrl_bitmap& bitmap, PixelRect area) const;
  // `frame` is the whole window, `client` the area inside the frame.
  void PaintWindow(gtrl_bitmap& bitmap, PixelRect frame, PixelRect client, std::string_view title,
                   bool framed, Colour background) const;
  // Where a framed window's title goes, and how it fits there.
  PixelRect TitleBand(PixelRect frame, PixelRect client) const;
  FittedText FitTitle(PixelRect band, std::string_view title) const;
  // `area` is the close button's part of the title rows; the button is drawn in the band.
  void PaintCloseButton(gtrl_bitmap& bitmap, PixelRect area, bool held) const;
  // Over a window that takes no input.
  void PaintDimmed(gtrl_bitmap& bitmap, PixelRect area) const;
  void PaintFocusRing(gtrl_bitmap& bitmap, PixelRect area) const;

  ButtonParts LayOutButton(PixelRect area, const ButtonLook& look) const;
  void PaintButton(gtrl_bitmap& bitmap, PixelRect area, const ButtonLook& look) const;

  // The caption that a field or a list shows above itself.
  PixelRect CaptionStrip(PixelRect area) const;
  FittedText FitCaption(std::string_view caption, PixelRect strip) const;
  void PaintCaption(gtrl_bitmap& bitmap, PixelRect strip, std::string_view caption,
                    bool enabled = true) const;

  void PaintPanel(gtrl_bitmap& bitmap, PixelRect area, Colour fill) const;
  // A sunken area that holds content: a list's rows, a memo's text.
  void PaintWell(gtrl_bitmap& bitmap, PixelRect area, Colour fill, WidgetState state) const;
  void PaintField(gtrl_bitmap& bitmap, PixelRect area, const FieldLook& look) const;
  PixelRect FieldBox(PixelRect area, const FieldLook& look) const;
  void PaintCheckBox(gtrl_bitmap& bitmap, PixelRect area, std::string_view caption, bool checked,
                     Colour colour, WidgetState state) const;
  FittedText FitCheckBoxCaption(PixelRect area, std::string_view caption) const;
  void PaintBar(gtrl_bitmap& bitmap, PixelRect area, std::string_view caption, int percent,
                Colour colour) const;
  void PaintSwatch(gtrl_bitmap& bitmap, PixelRect area, Colour colour, WidgetState state) const;
  void PaintScrollBar(gtrl_bitmap& bitmap, PixelRect gutter, PixelRect thumb, bool held) const;
  void PaintSelection(gtrl_bitmap& bitmap, PixelRect row, bool active) const;
  void PaintMark(gtrl_bitmap& bitmap, PixelRect box, bool marked, Rgb ink) const;

  // Lines of a fitted text in `area`, at its top or in its middle. Each goes to the hook first.
  void PaintText(gtrl_bitmap& bitmap, PixelRect area, const FittedText& text, Justify justify,
                 bool middle, Ink ink) const;

 private:
  Rgb ButtonFill(const ButtonLook& look) const;
  PixelRect CheckBoxText(PixelRect area) const;

  std::optional<Colour> button_colour_;
  std::optional<Colour> window_colour_;
  std::optional<Colour> desktop_colour_;
};

// The one theme that every widget paints through.
Theme& CurrentTheme();

// Sees every text that the theme paints, as it was fitted: so the screenshots find a caption that
// broke inside a word or shrank too far. None by default.
void SetPaintedTextHook(std::function<void(const FittedText&)> hook);

// Reads CORBOT, CORJAN and CORFND into the theme, and repaints. A key that is missing, or holds
// 255, leaves the theme's own colour.
void LoadThemeColours();
