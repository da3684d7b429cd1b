// usage: gastrel_screenshots [NAME SIZE FILE]
// Draws that screen at that size (640x480, 800x600, 1280x960, portrait, the 1280x960 monitor
// turned, or 600x1024, a monitor that stands upright) into a PNG file, or lists the names of the
// screens.

#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "screen/display.h"
#include "screen/input.h"
#include "screen/theme.h"
#include "screen/window.h"
#include "screen/window_stack.h"
#include "screenshot.h"

namespace {

constexpr std::string_view kSizes[] = {"640x480", "800x600", "1280x960", "portrait", "600x1024"};
// Read at arm's length, a text is no smaller; the smallest screen has no room for that.
constexpr int kSmallestPixels = 11;

bool SetSize(std::string_view size) {
  if (size == "640x480") {
    ChangeScreenMode({.mode = ScreenMode::k640x480});
  } else if (size == "800x600") {
    ChangeScreenMode({.mode = ScreenMode::k800x600});
  } else if (size == "1280x960") {
    ChangeScreenMode({.mode = ScreenMode::kAutomatic});
  } else if (size == "portrait") {
    ChangeScreenMode({.mode = ScreenMode::kAutomatic, .portrait = true});
  } else if (size == "600x1024") {
    SetMonitorSizeSource([](int) { return PixelRect{0, 0, 600, 1024}; });
    ChangeScreenMode({.mode = ScreenMode::kAutomatic});
  } else {
    return false;
  }
  return true;
}

bool WritePng(const gtrl_bitmap& frame, const std::string& file) {
  std::vector<unsigned char> rgb;
  rgb.reserve(static_cast<std::size_t>(frame.width()) * frame.height() * 3);
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      const Rgb pixel = frame.GetPixelRGB({x, y});
      rgb.insert(rgb.end(), {pixel.red, pixel.green, pixel.blue});
    }
  }
  return stbi_write_png(file.c_str(), frame.width(), frame.height(), 3, rgb.data(),
                        frame.width() * 3) != 0;
}

}  // namespace

Screenshot::Screenshot(std::string name, std::function<void()> screen)
    : name(std::move(name)), screen(std::move(screen)) {
  All().push_back(this);
}

std::vector<const Screenshot*>& Screenshot::All() {
  static std::vector<const Screenshot*> all;
  return all;
}

int main(int argc, char** argv) {
  if (argc < 4) {
    for (const Screenshot* shot : Screenshot::All()) std::puts(shot->name.c_str());
    return 0;
  }
  const auto found = std::ranges::find(Screenshot::All(), argv[1], &Screenshot::name);
  if (found == Screenshot::All().end() || !SetSize(argv[2])) {
    std::fprintf(stderr, "There is no screen %s, or no size %s (%s, %s, %s, %s or %s).\n",
                 argv[1], argv[2], kSizes[0].data(), kSizes[1].data(), kSizes[2].data(),
                 kSizes[3].data(), kSizes[4].data());
    return 2;
  }
  InvalidateScreen();
  const std::string file = argv[3];
  // A word broken across lines, or a text shrunk below reading size, is a fault of the layout.
  const bool smallest_screen = std::string_view(argv[2]) == kSizes[0];
  std::set<std::string> broken;
  std::map<std::string, int> small;
  SetPaintedTextHook([&](const FittedText& text) {
    std::string shown;
    for (const std::string& line : text.lines) shown += (shown.empty() ? "" : " / ") + line;
    if (!text.words_whole) broken.insert(shown);
    if (!smallest_screen && text.font.pixels < kSmallestPixels && !shown.empty()) {
      small[shown] = text.font.pixels;
    }
  });
  // The first wait for input is the moment of the picture; the screen is not left.
  SetInputIdleHook([&] {
    UpdateScreen();
    // A caption cut short, or a control partly under another, is a fault of the screen at
    // whatever size it shows.
    for (const Window* window : ShownWindows()) {
      if (!window->TitleFits()) {
        std::fprintf(stderr, "%s %s: the title \"%s\" does not fit\n", argv[1], argv[2],
                     window->title().c_str());
      }
      const CellSizeScope cells = window->UseCells();
      for (const Grob* widget : window->widgets()) {
        if (widget->IsShownOnPage() && !widget->TextFits()) {
          std::fprintf(stderr, "%s %s: \"%s\" does not fit\n", argv[1], argv[2],
                       widget->ShownText().c_str());
        }
      }
      for (const auto& [one, other] : window->OverlappingControls()) {
        std::fprintf(stderr, "%s %s: \"%s\" and \"%s\" lie on one another\n", argv[1], argv[2],
                     one->ShownText().c_str(), other->ShownText().c_str());
      }
    }
    for (const std::string& text : broken) {
      std::fprintf(stderr, "%s %s: \"%s\" breaks inside a word\n", argv[1], argv[2], text.c_str());
    }
    for (const auto& [text, pixels] : small) {
      std::fprintf(stderr, "%s %s: \"%s\" is drawn at %d px\n", argv[1], argv[2], text.c_str(),
                   pixels);
    }
    const bool written = WritePng(FrameBitmap(), file);
    std::fflush(stdout);
    std::_Exit(written ? 0 : 1);
  });
  (*found)->screen();
  std::fprintf(stderr, "%s ended without waiting for input.\n", argv[1]);
  return 1;
}
