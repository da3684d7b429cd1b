#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/geometry.h"
#include "screen/keys.h"

class gtrl_bitmap;
class Window;

// What a window answers when a widget is pressed.
using CommandCode = std::int64_t;
inline constexpr CommandCode kNoCommand = -1;

// The base of every widget. It belongs to whoever declared it, joins its window when built and
// leaves when either is destroyed. It keeps its caption untranslated, so that it can follow a
// change of language.
class Grob {
 public:
  Grob(const Grob&) = delete;
  Grob& operator=(const Grob&) = delete;
  virtual ~Grob();

  void SetCaption(std::string_view caption);
  void SetEnabled(bool enabled);
  void Enable() { SetEnabled(true); }
  void Disable() { SetEnabled(false); }
  void SetVisible(bool visible);
  // Page 0 shows on every page.
  void SetPage(int page);
  void SetGeometry(CellRect place);
  void Invalidate();
  void Detach();

  const std::string& caption() const { return caption_; }
  CellRect place() const { return place_; }
  CommandCode code() const { return code_; }
  bool enabled() const { return enabled_; }

 protected:
  // `window` may be null.
  Grob(Window* window, CellRect place, std::string_view caption, CommandCode code, KeyCode hotkey);

  // Paints through the theme.
  virtual void Draw(gtrl_bitmap& bitmap, PixelRect area) const = 0;

 private:
  friend class Window;

  Window* window_ = nullptr;
  CellRect place_;
  std::string caption_;
  CommandCode code_ = kNoCommand;
  KeyCode hotkey_ = key::kNone;
  int page_ = 0;
  bool enabled_ = true;
  bool visible_ = true;
};
