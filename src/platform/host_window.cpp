/*
 * Shows the frame in one SDL window and turns SDL's events into scan codes and frame positions.
 * HostWindow::Open starts video, creates the window and its renderer, and has Build make a texture
 * of the frame's size. Copy fills parts of that texture, and Present draws it scaled, centred and
 * turned. Points travel the other way through WindowToFrame, which undoes the same steps, so the
 * two must change together. A frame of a new size needs Reshape before Copy, which checks against
 * the size last built.
 */
#include "platform/host_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace platform {
namespace {

// USB usage code -> PC scan code, plus 100 for the keys that send the extended prefix.
constexpr std::pair<int, int> kUsbToScanCode[] = {
    {4, 30},    {5, 48},   {6, 46},   {7, 32},   {8, 18},    {9, 33},    {10, 34},  {11, 35},
    {12, 23},   {13, 36},  {14, 37},  {15, 38},  {16, 50},   {17, 49},   {18, 24},  {19, 25},
    {20, 16},   {21, 19},  {22, 31},  {23, 20},  {24, 22},   {25, 47},   {26, 17},  {27, 45},
    {28, 21},   {29, 44},  {30, 2},   {31, 3},   {32, 4},    {33, 5},    {34, 6},   {35, 7},
    {36, 8},    {37, 9},   {38, 10},  {39, 11},  {40, 28},   {41, 1},    {42, 14},  {43, 15},
    {44, 57},   {45, 12},  {46, 13},  {47, 26},  {48, 27},   {49, 43},   {50, 43},  {51, 39},
    {52, 40},   {53, 41},  {54, 51},  {55, 52},  {56, 53},   {57, 58},   {58, 59},  {59, 60},
    {60, 61},   {61, 62},  {62, 63},  {63, 64},  {64, 65},   {65, 66},   {66, 67},  {67, 68},
    {68, 87},   {69, 88},  {70, 155}, {71, 70},  {73, 182},  {74, 171},  {75, 173}, {76, 183},
    {77, 179},  {78, 181}, {79, 177}, {80, 175}, {81, 180},  {82, 172},  {83, 69},  {84, 153},
    {85, 55},   {86, 74},  {87, 78},  {88, 128}, {89, 79},   {90, 80},   {91, 81},  {92, 75},
    {93, 76},   {94, 77},  {95, 71},  {96, 72},  {97, 73},   {98, 82},   {99, 83},  {100, 86},
    {101, 193}, {224, 29}, {225, 42}, {226, 56}, {227, 191}, {228, 129}, {229, 54}, {230, 156},
    {231, 192},
};

// The polling fallback of a display whose events come through no descriptor.
constexpr int kNoDescriptor = -1;

// Looks only at the environment. A driver named in SDL_VIDEODRIVER counts even without a display,
// since some of SDL's drivers need none. A variable set to nothing counts as unset.
bool DisplayAvailable() {
  const char* forced = std::getenv("SDL_VIDEODRIVER");
  if (forced && *forced) return true;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

bool StartVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  if (!DisplayAvailable()) return false;
  // The window draws on the processor; a waiting terminal then costs nothing.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  // By default SDL asks the compositor to step aside for its windows, as suits a full-screen game.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The click that brings the window to the front also reaches the frame; SDL would otherwise
  // swallow it.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // X11 takes the drawn pixels as they are, through shared memory. Sent through the graphics
  // driver instead, they would load that driver for nothing: on a machine without a graphics card,
  // a software renderer whose compiler alone holds 54 MB.
  const char* driver = SDL_GetCurrentVideoDriver();
  // The driver's name is known only once the subsystem runs, so this hint has to wait until here,
  // still ahead of the first window.
  if (driver && std::string_view(driver) == "x11") {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  return true;
}

// A quarter or three-quarter turn swaps the sides: a frame of 800 by 480 is shown as 480 by 800.
HostSize Turned(HostSize frame, Rotation rotation) {
  const bool sideways = rotation == Rotation::kQuarter || rotation == Rotation::kThreeQuarters;
  return sideways ? HostSize{frame.height, frame.width} : frame;
}

class SdlWindow final : public HostWindow {
 public:
  SdlWindow(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {
    SDL_SysWMinfo info;
    // SDL reads this version to learn the structure's layout, so it must be filled in before the
    // call.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
      // The socket to the X server turns readable when events arrive, so a wait can watch it.
      // Under other video systems the descriptor stays -1.
      descriptor_ = ConnectionNumber(info.info.x11.display);
    }
  }

  ~SdlWindow() override {
    // The texture belongs to the renderer and the renderer to the window, so they go in that
    // order.
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
  }

  bool Build(HostSize frame, Rotation rotation, int monitor) {
    if (texture_) SDL_DestroyTexture(texture_);
    frame_ = frame;
    rotation_ = rotation;
    // The texture keeps the upright frame's size. Only the window takes the turned size, because
    // the turning happens in Present.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 frame.width, frame.height);
    const HostSize shown = Turned(frame, rotation);
    SDL_SetWindowSize(window_, shown.width, shown.height);
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(monitor, &bounds) == 0) {
      // The bounds are in desktop coordinates, so their origin puts the window on the chosen
      // monitor. A window too large for it starts at its top left corner: 1920 pixels on a
      // 1280-pixel monitor give -320, raised to 0.
      SDL_SetWindowPosition(window_, bounds.x + std::max(0, (bounds.w - shown.width) / 2),
                            bounds.y + std::max(0, (bounds.h - shown.height) / 2));
    }
    return texture_ != nullptr;
  }

  void Reshape(HostSize frame, Rotation rotation, int monitor) override {
    Build(frame, rotation, monitor);
  }

  void Copy(std::span<const std::uint8_t> frame, int x, int y, int width, int height) override {
    const std::size_t pitch = static_cast<std::size_t>(frame_.width) * 4;
    // The span holds the whole frame, not just the changed part. In a frame 800 pixels wide, x 10
    // and y 2 start at byte 2 * 3200 + 40 = 6440.
    const std::size_t start = static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x) * 4;
    // A negative x or y has made start wrap round, so it may be used only after this check.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > frame_.width ||
        y + height > frame_.height ||
        frame.size() < static_cast<std::size_t>(frame_.height) * pitch) {
      return;
    }
    const SDL_Rect area = {x, y, width, height};
    // The pitch is that of the whole frame, so SDL skips the pixels beside the area from row to
    // row.
    SDL_UpdateTexture(texture_, &area, frame.data() + start, static_cast<int>(pitch));
  }

  void Present() override {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const HostSize shown = Turned(frame_, rotation_);
    // The texture is drawn upright around the window's centre, then turned.
    const double scale = std::min(static_cast<double>(width) / shown.width,
                                  static_cast<double>(height) / shown.height);
    const int drawn_width = static_cast<int>(frame_.width * scale);
    const int drawn_height = static_cast<int>(frame_.height * scale);
    // The target may reach outside the window before the turn. A frame of 800 by 480, turned a
    // quarter in a window of 960 by 1600, has scale 2 and is drawn 1600 by 960 at (-320, 320);
    // turned around its centre, it fills the window exactly.
    const SDL_Rect target = {(width - drawn_width) / 2, (height - drawn_height) / 2, drawn_width,
                             drawn_height};
    SDL_RenderClear(renderer_);
    // The values of Rotation count quarter turns, so 90 times the value is SDL's clockwise angle.
    // The null centre means the middle of the target.
    SDL_RenderCopyEx(renderer_, texture_, nullptr, &target, 90.0 * static_cast<int>(rotation_),
                     nullptr, SDL_FLIP_NONE);
    SDL_RenderPresent(renderer_);
  }

  void Beep() override {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
      // Volume 0 stands for the user's own bell setting. Xlib buffers its requests, so without the
      // flush the bell could sound late.
      XBell(info.info.x11.display, 0);
      XFlush(info.info.x11.display);
    }
  }

  int EventDescriptor() const override { return descriptor_; }

  void Pump(const HostInput& input) override {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          // SDL numbers physical keys by their USB usage, so the keyboard layout plays no part. A
          // key that the table lacks gives 0 and is dropped; the repeats of a held key arrive as
          // further presses.
          if (const int scan = ScanCodeOfUsbKey(event.key.keysym.scancode); scan && input.key) {
            input.key(scan, event.type == SDL_KEYDOWN);
          }
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          if (event.button.button == SDL_BUTTON_LEFT) {
            Point(input, event.button.x, event.button.y, event.type == SDL_MOUSEBUTTONDOWN);
          }
          break;
        case SDL_MOUSEMOTION:
          // Motion counts only while the left button is held, so a drag arrives as a run of
          // presses.
          if (event.motion.state & SDL_BUTTON_LMASK) {
            Point(input, event.motion.x, event.motion.y, true);
          }
          break;
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
              event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // The texture still holds the last frame, so it can be drawn again without a new Copy.
            Present();
          }
          break;
        case SDL_QUIT:
          if (input.close) input.close();
          break;
        default: break;
      }
    }
  }

  void CopyToClipboard(const std::string& utf8) override { SDL_SetClipboardText(utf8.c_str()); }

  std::optional<std::string> PasteFromClipboard() override {
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    // SDL allocated the text, so SDL must free it, once it has been copied.
    SDL_free(text);
    return result;
  }

 private:
  void Point(const HostInput& input, int x, int y, bool pressed) {
    if (!input.pointer) return;
    int width = 0;
    int height = 0;
    // Mouse positions are in window units, so the window's size is asked for here and not the
    // renderer's output size.
    SDL_GetWindowSize(window_, &width, &height);
    const FramePoint point = WindowToFrame(x, y, {width, height}, frame_, rotation_);
    input.pointer(point.x, point.y, pressed);
  }

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  HostSize frame_;
  Rotation rotation_ = Rotation::kNone;
  int descriptor_ = kNoDescriptor;
};

}  // namespace

std::unique_ptr<HostWindow> HostWindow::Open(const std::string& title, HostSize frame,
                                             Rotation rotation, int monitor) {
  if (!StartVideo()) return nullptr;
  const HostSize shown = Turned(frame, rotation);
  SDL_Window* window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(monitor),
                       SDL_WINDOWPOS_CENTERED_DISPLAY(monitor), shown.width, shown.height, 0);
  if (!window) return nullptr;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    SDL_DestroyWindow(window);
    return nullptr;
  }
  // From here on the host owns the window and the renderer, so a failed Build releases both
  // through the destructor.
  auto host = std::make_unique<SdlWindow>(window, renderer);
  if (!host->Build(frame, rotation, monitor)) return nullptr;
  SDL_ShowCursor(SDL_ENABLE);
  return host;
}

std::optional<HostSize> HostWindow::MonitorSize(int monitor) {
  if (!StartVideo()) return std::nullopt;
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(monitor, &bounds) != 0) return std::nullopt;
  return HostSize{bounds.w, bounds.h};
}

FramePoint WindowToFrame(int x, int y, HostSize window, HostSize frame, Rotation rotation) {
  const HostSize shown = Turned(frame, rotation);
  // An empty size would lead to a division by zero, so each point then maps to the origin.
  if (window.width <= 0 || window.height <= 0 || shown.width <= 0 || shown.height <= 0) return {};
  const double scale = std::min(static_cast<double>(window.width) / shown.width,
                                static_cast<double>(window.height) / shown.height);
  // Into the turned frame's pixels, then back to the upright frame.
  const int left = static_cast<int>((window.width - shown.width * scale) / 2);
  const int top = static_cast<int>((window.height - shown.height * scale) / 2);
  // A point in the margin around the frame, or dragged out of the window, lands on the nearest
  // edge pixel.
  const int u = std::clamp(static_cast<int>((x - left) / scale), 0, shown.width - 1);
  const int v = std::clamp(static_cast<int>((y - top) / scale), 0, shown.height - 1);
  // With a frame of 800 by 480 turned a quarter, the top right corner shown is u 479, v 0. That
  // gives {0, 480 - 1 - 479}, the frame's top left corner.
  switch (rotation) {
    case Rotation::kQuarter: return {v, frame.height - 1 - u};
    case Rotation::kHalf: return {frame.width - 1 - u, frame.height - 1 - v};
    case Rotation::kThreeQuarters: return {frame.width - 1 - v, u};
    default: return {u, v};
  }
}

// Usage 96 gives 72, and usage 82 gives 172: the same scan code, plus 100 for the extended prefix.
int ScanCodeOfUsbKey(int usage) {
  for (const auto& [usb, scan] : kUsbToScanCode) {
    if (usb == usage) return scan;
  }
  return 0;
}

}  // namespace platform
