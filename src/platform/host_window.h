#pragma once

// The one bare window that shows the frame, and the keys, clicks and touches that it receives.
// Without a display there is none, and the program runs all the same.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace platform {

// A quarter turn is clockwise: the frame's top then lies along the screen's right edge.
enum class Rotation { kNone = 0, kQuarter = 1, kHalf = 2, kThreeQuarters = 3 };

struct HostSize {
  int width = 0;
  int height = 0;
};

struct HostInput {
  // A PC scan code, plus 100 for a key with the extended prefix; no modifiers.
  std::function<void(int scan_code, bool pressed)> key;
  // On the frame, whatever the rotation and scale of the window.
  std::function<void(int x, int y, bool pressed)> pointer;
  // The user closed the window.
  std::function<void()> close;
};

class HostWindow {
 public:
  // Null when there is no display to open a window on.
  static std::unique_ptr<HostWindow> Open(const std::string& title, HostSize frame,
                                          Rotation rotation, int monitor);
  // Of a monitor, when there is a display.
  static std::optional<HostSize> MonitorSize(int monitor);

  virtual ~HostWindow() = default;

  // The frame was rebuilt: a new size, orientation or monitor.
  virtual void Reshape(HostSize frame, Rotation rotation, int monitor) = 0;
  // Copies part of the frame (rows of frame.width pixels of B, G, R and a spare byte) to the
  // window. Present shows what was copied.
  virtual void Copy(std::span<const std::uint8_t> frame, int x, int y, int width, int height) = 0;
  virtual void Present() = 0;
  virtual void Beep() = 0;

  // Readable when events may wait, or -1 when only polling finds them.
  virtual int EventDescriptor() const = 0;
  // Hands every waiting event over.
  virtual void Pump(const HostInput& input) = 0;

  virtual void CopyToClipboard(const std::string& utf8) = 0;
  virtual std::optional<std::string> PasteFromClipboard() = 0;
};

// Where a point of the window lies on the frame, for a window of `window` pixels that shows a frame
// of `frame` pixels turned by `rotation` and scaled to fill it.
struct FramePoint {
  int x = 0;
  int y = 0;
};
FramePoint WindowToFrame(int x, int y, HostSize window, HostSize frame, Rotation rotation);

// The PC scan code of one of the host's key numbers (USB usage codes), or 0.
int ScanCodeOfUsbKey(int usage);

}  // namespace platform
