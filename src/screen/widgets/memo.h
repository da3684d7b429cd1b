#pragma once

#include <string>
#include <vector>

#include "screen/colour.h"
#include "screen/font.h"
#include "screen/widgets/scroll_view.h"

// A text of many lines, wrapped and never translated. An editable one takes typed keys at its end,
// answering its code (when it has one) after each, and opens the entry dialog when pressed.
class Memo : public ScrollView {
 public:
  using Place = CellRect;

  Memo(ParentWindow parent, CellRect place, std::string_view caption = {},
       CommandCode code = kNoCommand);

  void SetText(std::string_view text);
  void Clear() { SetText({}); }
  void SetFont(FontSize font, Colour colour = colour::kDefault);
  void SetReadOnly(bool read_only) { Change(read_only_, read_only); }

  const std::string& text() const { return text_; }
  bool read_only() const { return read_only_; }

  CommandCode Press() override;
  std::string ShownText() const override;

 private:
  Role role() const override { return read_only_ ? Role::kControl : Role::kMainControl; }
  int ContentHeight() const override;
  int LineHeight() const override;
  void DrawContent(gtrl_bitmap& bitmap, PixelRect viewport, PixelPoint origin) const override;
  bool WantsKey(KeyEvent key) const override;
  std::optional<CommandCode> HandleKey(KeyEvent key) override;
  bool IsTyping(KeyEvent key) const;
  const std::vector<std::string>& Lines() const;

  std::string text_;
  FontSize font_ = FontSize::kNormal;
  Colour colour_ = colour::kDefault;
  bool read_only_ = true;
  mutable std::vector<std::string> lines_;
  mutable int wrapped_width_ = -1;
  mutable int measured_width_ = -1;
  mutable int measured_height_ = 0;
};
