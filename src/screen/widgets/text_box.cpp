/*
 * Shows and edits one value that is kept as text in options_.text, whatever its format. The
 * setters turn dates, times and numbers into that text and the getters parse it back, so both
 * sides have to agree on its form. A press or a typed key leads to Edit, which replaces the text
 * once the entry dialog is confirmed. Money signs and masking are added on the way out and never
 * stored.
 */
#include "screen/widgets/text_box.h"

#include "core/clock.h"
#include "core/money.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/display.h"
#include "screen/theme.h"
#include "screen/window.h"

namespace {

constexpr int kFieldRows = 4;
constexpr int kCaptionRows = 2;
constexpr int kTallRows = 2;

// Hours wrap at a day: 90061 seconds are 25 h 1 min 1 s and read as 01:01:01.
std::string TimeText(int seconds) {
  return Format("%02d:%02d:%02d", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
}

}  // namespace

TextBox::TextBox(ParentWindow parent, CellSpan place, std::string_view caption,
                 TextBoxOptions options)
    : Grob(parent, {place.x, place.y, place.width, kFieldRows}, caption, options.code,
           options.hotkey),
      options_(std::move(options)) {
  // The base was built with the rows of a bare field, as options_ and tall_ did not exist yet;
  // only here can the real height be worked out.
  FitHeight();
}

// A caption takes rows only when it stands above the field, which means that it is not empty and
// has no width of its own. A tall field with such a caption has 4 + 2 + 2 = 8 rows.
void TextBox::FitHeight() {
  const bool above = !caption().empty() && options_.caption_width == 0;
  const int rows = kFieldRows + (above ? kCaptionRows : 0) + (tall_ ? kTallRows : 0);
  SetGeometry({place().x, place().y, place().width, rows});
}

void TextBox::SetCaptionWidth(int cells) {
  options_.caption_width = cells;
  FitHeight();
  Invalidate();
}

void TextBox::SetTall() {
  tall_ = true;
  FitHeight();
}

void TextBox::SetText(std::string_view text) {
  if (options_.text == text) return;
  options_.text = text;
  Invalidate();
}

void TextBox::SetInt(std::int64_t value) {
  switch (options_.format) {
    case FieldFormat::kDate: SetText(DateToText(static_cast<DayNumber>(value))); break;
    case FieldFormat::kTime: SetText(TimeText(static_cast<int>(value))); break;
    default: SetText(std::to_string(value)); break;
  }
}

void TextBox::SetNumber(double value) {
  if (options_.format == FieldFormat::kAmount) return SetText(FormatDoubleShort(value));
  SetNumber(value, options_.decimals);
}

// The decimals are remembered, so a later SetNumber without them writes as many places, unless the
// format is an amount.
void TextBox::SetNumber(double value, int decimals) {
  options_.decimals = decimals;
  SetText(FormatDecimal(value, decimals));
}

void TextBox::SetDate(DayNumber day) { SetText(DateToText(day)); }

// Only for display: the money text is made afresh from the stored plain number, which GetNumber
// and the dialog read without a symbol. A masked field gives its real value here; ShownValue hides
// it.
std::string TextBox::text() const {
  if (options_.format == FieldFormat::kAmount) return FormatMoney(GetNumber());
  return options_.text;
}

int TextBox::GetInt() const {
  switch (options_.format) {
    case FieldFormat::kDate: return GetDate();
    case FieldFormat::kTime: return ParseHmsToSeconds(options_.text);
    default: return ParseInt(options_.text);
  }
}

double TextBox::GetNumber() const { return ParseDouble(options_.text); }

DayNumber TextBox::GetDate() const {
  return ParseDmyDate(options_.text).value_or(SecondsToDayNumber(Now()));
}

// The dialog starts from the stored text, not from text(). Confirming an unchanged value still
// gives true, so Press reports its code then too.
bool TextBox::Edit() {
  const std::optional<std::string> typed = RunEntryDialog({
      .title = caption(),
      .text = options_.text,
      .format = options_.format,
      .max_length = options_.max_length,
      .masked = options_.masked,
      .face_values = options_.face_values && options_.format == FieldFormat::kAmount,
  });
  if (!typed) return false;
  SetText(*typed);
  return true;
}

CommandCode TextBox::Press() {
  if (!options_.editable) return code();
  return Edit() ? code() : kNoCommand;
}

std::string TextBox::ShownValue() const {
  if (options_.masked) return std::string(options_.text.size(), '*');
  return text();
}

std::string TextBox::ShownText() const {
  const std::string value = ShownValue();
  if (caption().empty()) return value;
  return CaptionAsRead(caption()) + "\n" + value;
}

// The role decides who gets a touch: Window::WidgetAt passes over kDisplay, so a read-only field
// needs a code to be pressed at all.
Grob::Role TextBox::role() const {
  if (options_.editable) return Role::kControl;
  return code() != kNoCommand ? Role::kTouchOnly : Role::kDisplay;
}

bool TextBox::StartsEntry(KeyEvent key) const {
  // The cast matters where char is signed: 0xE9 would be -23, below the space, and could not start
  // an entry.
  return options_.editable && static_cast<unsigned char>(key.character) >= ' ';
}

// Typing into a field that has the focus opens its dialog, with the key as the first typed.
bool TextBox::WantsKey(KeyEvent key) const {
  return options_.editable && (key.code == key::kSpace || StartsEntry(key));
}

void TextBox::Draw(gtrl_bitmap& bitmap, PixelRect area) const {
  const bool number = options_.format != FieldFormat::kText;
  CurrentTheme().PaintField(
      bitmap, area,
      {.caption = TranslateText(caption()),
       .value = ShownValue(),
       .colour = colour_,
       .caption_width = options_.caption_width * CellWidth(),
       .editable = options_.editable,
       .tall = tall_,
       .justify =
           number && options_.format != FieldFormat::kDate ? Justify::kRight : Justify::kLeft,
       .state = {.enabled = enabled(), .held = held(), .focused = focused()}});
}

// Judges the caption alone, not the value. Without a window there is nothing to measure against,
// so it counts as fitting.
bool TextBox::TextFits() const {
  if (!window() || caption().empty()) return true;
  const Theme& theme = CurrentTheme();
  const PixelRect box = area();
  // Beside the field the caption has its cells less one gap; above it, the theme's strip drawn in
  // by the gap.
  const PixelRect strip =
      options_.caption_width > 0
          ? PixelRect{box.x, box.y, options_.caption_width * CellWidth() - theme.Gap(), box.height}
          : theme.CaptionStrip(box).Inset(theme.Gap(), 0);
  return theme.FitCaption(TranslateText(caption()), strip).fits;
}
