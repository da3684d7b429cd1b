#include "screen/widgets/memo.h"

#include "core/text.h"
#include "screen/entry_dialog.h"
#include "screen/theme.h"
#include "screen/window.h"

Memo::Memo(ParentWindow parent, CellRect place, std::string_view caption, CommandCode code)
    : ScrollView(parent, place, caption, code) {}

void Memo::SetText(std::string_view text) {
  std::string plain = ReplaceAll(text, "\r\n", "\n");
  std::erase(plain, '\r');
  if (plain == text_) return;
  text_ = std::move(plain);
  wrapped_width_ = -1;
  measured_width_ = -1;
  Invalidate();
}

void Memo::SetFont(FontSize font, Colour colour) {
  font_ = font;
  colour_ = colour;
  wrapped_width_ = -1;
  measured_width_ = -1;
  Invalidate();
}

const std::vector<std::string>& Memo::Lines() const {
  const int width = window() ? Viewport().width : 0;
  if (width != wrapped_width_) {
    lines_ = width > 0 ? WrapTextLines(text_, width, Font(font_)) : SplitLines(text_);
    wrapped_width_ = width;
  }
  return lines_;
}

int Memo::LineHeight() const { return TextHeight(Font(font_)); }

int Memo::ContentHeight() const {
  // The wrap needs the viewport, which needs to know whether a scroll bar takes room: wrapped
  // to the full width, the text is at most this high.
  const int width = window() ? Well().width : 0;
  if (width != measured_width_) {
    const int lines = static_cast<int>(
        (width > 0 ? WrapTextLines(text_, width, Font(font_)) : SplitLines(text_)).size());
    measured_height_ = lines * LineHeight();
    measured_width_ = width;
  }
  return measured_height_;
}

void Memo::DrawContent(gtrl_bitmap& bitmap, PixelRect viewport, PixelPoint origin) const {
  const Theme& theme = CurrentTheme();
  const Rgb ink = colour_ == colour::kDefault ? theme.Text() : Theme::Shown(colour_);
  const int line = LineHeight();
  const std::vector<std::string>& lines = Lines();
  const int first = std::max(0, (viewport.y - origin.y) / line);
  for (int i = first; i < static_cast<int>(lines.size()); ++i) {
    const int y = origin.y + i * line;
    if (y >= viewport.bottom()) break;
    bitmap.DrawText({viewport.x + theme.Gap(), y}, Font(font_), ink, Align::kTopLeft, lines[i]);
  }
}

CommandCode Memo::Press() {
  if (read_only_) return code();
  const std::optional<std::string> typed =
      RunEntryDialog({.title = caption(), .text = text_, .multiline = true});
  if (!typed) return kNoCommand;
  SetText(*typed);
  return code();
}

std::string Memo::ShownText() const {
  const std::string caption_text = caption().empty() ? "" : CaptionAsRead(caption()) + "\n";
  return caption_text + text_;
}

bool Memo::IsTyping(KeyEvent key) const {
  if (read_only_) return false;
  return key.code == key::kBackspace || key.code == key::kEnter ||
         static_cast<unsigned char>(key.character) >= ' ';
}

bool Memo::WantsKey(KeyEvent key) const { return IsTyping(key) || ScrollView::WantsKey(key); }

std::optional<CommandCode> Memo::HandleKey(KeyEvent key) {
  if (!IsTyping(key)) return ScrollView::HandleKey(key);
  std::string text = text_;
  if (key.code == key::kBackspace) {
    if (!text.empty()) text.pop_back();
  } else if (key.code == key::kEnter) {
    text += '\n';
  } else {
    text += key.character;
  }
  SetText(text);
  SetScrollOffset(ContentHeight());
  // A memo with a code says that its text changed.
  if (code() != kNoCommand) return code();
  return std::nullopt;
}
