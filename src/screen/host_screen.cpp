/*
 * Connects the screen to a platform window in both directions. As a screen observer, HostScreen
 * copies repainted cells to the window and presents them; as a scheduler task, it pumps the
 * window's events into the key and pointer queues. One instance exists while the window is open,
 * and the free functions do nothing or answer empty without it. The close handler is stored apart,
 * so it can be set before the window opens.
 */
#include "screen/host_screen.h"
#include "screen/touch_mapping.h"

#include <memory>
#include <optional>
#include <string>

#include "core/log.h"
#include "core/scheduler.h"
#include "platform/host_window.h"
#include "screen/input.h"
#include "screen/keyboard.h"

namespace {

constexpr std::string_view kTitle = "Gastrel";
// Also where the display hands its events over through no descriptor.
constexpr int kEventCheckMs = 250;

// Upside down adds half a turn to either layout: none becomes half, and a quarter becomes three
// quarters.
platform::Rotation RotationOf(const ScreenSetup& setup) {
  if (setup.portrait) {
    return setup.upside_down ? platform::Rotation::kThreeQuarters : platform::Rotation::kQuarter;
  }
  return setup.upside_down ? platform::Rotation::kHalf : platform::Rotation::kNone;
}

platform::HostSize FrameSize() { return {FrameBitmap().width(), FrameBitmap().height()}; }

class HostScreen final : public ScreenObserver {
 public:
  explicit HostScreen(std::unique_ptr<platform::HostWindow> window) : window_(std::move(window)) {
    input_.key = [](int scan_code, bool pressed) { QueueKeyNumber(scan_code, pressed); };
    input_.pointer = [](int x, int y, bool pressed) {
      PostPointerEvent(MapTouchPoint({x, y}), pressed);
    };
    // Looks up close_handler at the time of the event, so a handler replaced later takes effect.
    input_.close = [this] {
      if (close_handler) close_handler();
    };
    events_ = SchedulerTask(
        "Host Window Events",
        [this] {
          window_->Pump(input_);
          return false;
        },
        TaskFlag::kUrgent, kEventCheckMs);
    if (window_->EventDescriptor() >= 0) events_.AttachSocket(window_->EventDescriptor());
    // The frame was built before this object could observe it, so everything must be painted again
    // to reach the window.
    InvalidateScreen();
  }

  platform::HostWindow& window() { return *window_; }

  void OnRepainted(CellRect cells) override {
    const PixelRect pixels = CellsToPixels(cells);
    window_->Copy(FrameBitmap().pixels(), pixels.x, pixels.y, pixels.width, pixels.height);
  }
  void OnUpdated() override { window_->Present(); }
  void OnBeep() override { window_->Beep(); }
  void OnModeChanged() override { Reshape(); }
  void OnMonitorChanged() override { Reshape(); }

  std::function<void()> close_handler;

 private:
  void Reshape() {
    const ScreenSetup& setup = CurrentScreenSetup();
    window_->Reshape(FrameSize(), RotationOf(setup), setup.monitor);
  }

  std::unique_ptr<platform::HostWindow> window_;
  platform::HostInput input_;
  // Declared last and so destroyed first, before the window and the input that its callback uses.
  SchedulerTask events_;
};

std::unique_ptr<HostScreen>& TheHostScreen() {
  // Only the reference is static; the pointer lives on the heap and is not destroyed at program
  // exit. The window is closed by CloseHostScreen, not by static destruction.
  static std::unique_ptr<HostScreen>& screen = *new std::unique_ptr<HostScreen>;
  return screen;
}

std::function<void()>& CloseHandler() {
  static std::function<void()> handler;
  return handler;
}

}  // namespace

bool OpenHostScreen(const ScreenSetup& setup) {
  SetMonitorSizeSource([](int monitor) -> PixelRect {
    const std::optional<platform::HostSize> size = platform::HostWindow::MonitorSize(monitor);
    return size ? PixelRect{0, 0, size->width, size->height} : PixelRect{};
  });
  // Must come after the monitor size source is set, and before the window opens, since FrameSize()
  // reads the frame bitmap that belongs to this mode.
  ChangeScreenMode(setup);
  std::unique_ptr<platform::HostWindow> window = platform::HostWindow::Open(
      std::string(kTitle), FrameSize(), RotationOf(setup), setup.monitor);
  if (!window) {
    LogMessage(LogClass::kGui, 1, "no display: running without a window (%d x %d)",
               FrameBitmap().width(), FrameBitmap().height());
    // The mode and the monitor size source stay in force, so drawing goes on into the frame alone.
    return false;
  }
  LogMessage(LogClass::kGui, 1, "window opened: %d x %d", FrameBitmap().width(),
             FrameBitmap().height());
  TheHostScreen() = std::make_unique<HostScreen>(std::move(window));
  TheHostScreen()->close_handler = CloseHandler();
  return true;
}

void CloseHostScreen() { TheHostScreen().reset(); }

bool HostScreenOpen() { return TheHostScreen() != nullptr; }

void SetHostCloseHandler(std::function<void()> handler) {
  // Copied here and moved below: the stored one serves a later opening, the other the window that
  // is open now.
  CloseHandler() = handler;
  if (TheHostScreen()) TheHostScreen()->close_handler = std::move(handler);
}

void ClipboardCopyText(const std::string& utf8) {
  if (TheHostScreen()) TheHostScreen()->window().CopyToClipboard(utf8);
}

std::optional<std::string> ClipboardPasteText() {
  if (!TheHostScreen()) return std::nullopt;
  return TheHostScreen()->window().PasteFromClipboard();
}
