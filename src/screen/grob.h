#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "screen/geometry.h"
#include "screen/keys.h"

class gtrl_bitmap;
class Window;

// What a window answers when a widget is pressed.
using CommandCode = std::int64_t;
inline constexpr CommandCode kNoCommand = -1;

// The corner and width of a widget that chooses its own height.
struct CellSpan {
  int x = 0;
  int y = 0;
  int width = 0;
};

// The window that a new widget joins; nullptr leaves it unattached.
struct ParentWindow {
  ParentWindow(Window& window) : window(&window) {}
  ParentWindow(Window* window) : window(window) {}
  ParentWindow(std::nullptr_t) {}

  Window* window = nullptr;
};

// The base of every widget. It belongs to whoever declared it, joins its window when built and
// leaves when either is destroyed. It keeps its caption untranslated, so that it can follow a
// change of language.
class Grob {
 public:
  Grob(const Grob&) = delete;
  Grob& operator=(const Grob&) = delete;
  virtual ~Grob();

  void SetCaption(std::string_view caption);
  void SetCode(CommandCode code) { code_ = code; }
  void SetHotkey(KeyCode hotkey) { hotkey_ = hotkey; }
  void SetEnabled(bool enabled);
  void Enable() { SetEnabled(true); }
  void Disable() { SetEnabled(false); }
  void SetVisible(bool visible);
  // Page 0 shows on every page.
  void SetPage(int page);
  void SetGeometry(CellRect place);
  void Invalidate();
  void Detach();

  // Does what the widget's hotkey does, and gives the code to answer.
  virtual CommandCode Press() { return kNoCommand; }
  // Does what a touch at that pixel of the screen does.
  CommandCode Click(PixelPoint point);
  // What a person reads on the widget, translated, one thing a line.
  virtual std::string ShownText() const;
  // False when some of its text cannot be shown in its place, even at the smallest size.
  virtual bool TextFits() const { return true; }

  Window* window() const { return window_; }
  const std::string& caption() const { return caption_; }
  CellRect place() const { return place_; }
  CommandCode code() const { return code_; }
  KeyCode hotkey() const { return hotkey_; }
  int page() const { return page_; }
  bool enabled() const { return enabled_; }
  bool visible() const { return visible_; }
  // Visible, and on the page that its window shows.
  bool IsShownOnPage() const;
  // Where it is on the screen; empty when it has no window.
  PixelRect area() const;
  // Takes a touch; two such widgets must not lie on one another.
  bool TakesTouch() const { return role() >= Role::kTouchOnly; }

 protected:
  enum class Role {
    kBackdrop,    // Drawn under the other widgets; never pressed.
    kDisplay,     // Never pressed: a touch reaches whatever lies under it.
    kTouchOnly,   // Pressed, but never takes the focus.
    kControl,     // Also reached with Tab and the arrows.
    kMainControl  // Also gets the keys while nothing has the focus.
  };

  Grob(ParentWindow parent, CellRect place, std::string_view caption = {},
       CommandCode code = kNoCommand, KeyCode hotkey = key::kNone);

  virtual Role role() const { return Role::kDisplay; }
  // Paints through the theme, clipped to `area`.
  virtual void Draw(gtrl_bitmap& bitmap, PixelRect area) const = 0;

  // A touch, in pixels of the screen. PointerUp gives the code to answer, or nothing to go on
  // waiting; unless overridden it presses the widget when the finger is still on it.
  virtual void PointerDown(PixelPoint) {}
  virtual void PointerMove(PixelPoint) {}
  virtual std::optional<CommandCode> PointerUp(PixelPoint point);

  // While it has the focus, a key that it wants is taken from the queue and given to HandleKey.
  // Unless overridden, Space presses the widget.
  virtual bool WantsKey(KeyEvent key) const;
  virtual std::optional<CommandCode> HandleKey(KeyEvent key);
  // A key that presses the widget but stays queued, to start the entry dialog that this opens.
  virtual bool StartsEntry(KeyEvent) const { return false; }

  // A finger is on it.
  bool held() const;
  bool focused() const;

  // Sets a member that shows, and redraws when that changed it.
  template <typename T, typename Value>
  void Change(T& member, const Value& value) {
    if (member == value) return;
    member = value;
    Invalidate();
  }

 private:
  friend class Window;
  friend class WindowInput;

  Window* window_ = nullptr;
  CellRect place_;
  std::string caption_;
  CommandCode code_ = kNoCommand;
  KeyCode hotkey_ = key::kNone;
  int page_ = 0;
  bool enabled_ = true;
  bool visible_ = true;
};

// A caption as it is read out: translated, with blanks for its line breaks.
std::string CaptionAsRead(std::string_view caption);
