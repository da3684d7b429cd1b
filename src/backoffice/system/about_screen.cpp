#include "backoffice/system/about_screen.h"

#include "core/company.h"
#include "core/format.h"
#include "core/scheduler.h"
#include "core/translation.h"
#include "devices/transceiver_firmware.h"
#include "screen/display.h"
#include "screen/glyph.h"
#include "screen/theme.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "screen/widgets/paint_box.h"

gtrl_bitmap MakeScreenMiniature() {
  const gtrl_bitmap& frame = FrameBitmap();
  const int width = (frame.empty() ? GridColumns() * ScreenCellWidth() : frame.width()) / 8;
  const int height = (frame.empty() ? GridRows() * ScreenCellHeight() : frame.height()) / 8;
  gtrl_bitmap miniature(width, height, PixelFormat::kBgr);
  if (frame.empty()) {
    miniature.Clear(Ink(CurrentTheme().Surface()));
    miniature.ConvertFormat(PixelFormat::kBgrx);
    return miniature;
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int red = 0, green = 0, blue = 0;
      for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
          const Rgb pixel = frame.GetPixelRGB({8 * x + 2 * i, 8 * y + 2 * j});
          red += pixel.red;
          green += pixel.green;
          blue += pixel.blue;
        }
      }
      miniature.SetPixelRGB(
          {x, y}, Rgb{static_cast<std::uint8_t>(red / 16), static_cast<std::uint8_t>(green / 16),
                      static_cast<std::uint8_t>(blue / 16)});
    }
    // A large screen takes a while: the background goes on meanwhile.
    QuickScheduler();
  }
  miniature.ConvertFormat(frame.format());
  return miniature;
}

std::string TransceiverFirmwareLine() {
  if (const auto version = ReadTransceiverFirmwareVersion()) {
    return TranslateText("Transceiver firmware version: %s", version->substr(0, 127));
  }
  return TranslateText("Transceiver firmware not found");
}

void ShowAboutWindow() {
  const std::string firmware = TransceiverFirmwareLine();
  const gtrl_bitmap miniature = MakeScreenMiniature();

  Window window({2, 10, 58, 27}, "About Gastrel");
  window.Add<Relevo>(CellRect{1, 1, 56, 12});
  window.Add<PaintBox>(
      CellRect{46, 1, 11, 12},
      PaintBoxHandlers{.draw = [&miniature](gtrl_bitmap& bitmap, PixelRect area) {
        const PixelPoint corner{area.x, area.y + (area.height - miniature.height()) / 2};
        bitmap.Bevel({corner.x - 2, corner.y - 2, miniature.width() + 4, miniature.height() + 4},
                     true, 2);
        bitmap.Blit(corner, miniature, miniature.bounds());
      }});
  window.Add<Texto>(CellPoint{2, 2}, Company.name, TextoOptions{.font = FontSize::kTwoRows});
  window.Add<Texto>(CellPoint{2, 5}, Company.legal_name, TextoOptions{.font = FontSize::kNormal});

  window.Add<Relevo>(CellRect{1, 14, 56, 9});
  // The product's mark on the left, the information sign on the right.
  const auto glyph = [](Icon icon) {
    return PaintBoxHandlers{.draw = [icon](gtrl_bitmap& bitmap, PixelRect area) {
      Glyph(icon).DrawCentred(bitmap, area.centre());
    }};
  };
  window.Add<PaintBox>(CellRect{5, 16, 4, 4}, glyph(Icon::kTerminal));
  window.Add<PaintBox>(CellRect{48, 16, 4, 4}, glyph(Icon::kInformation));
  window.Add<Texto>(CellPoint{22, 18}, Format(kProgramVersion, kBuildNumber),
                    TextoOptions{.font = FontSize::kNormal});
  window.Add<Texto>(CellPoint{2, 21}, firmware);

  window.Add<Relevo>(CellRect{1, 24, 56, 2});
  window.Add<Texto>(CellPoint{2, 24}, "Gastrel, the restaurant point of sale.");

  while (!ExitRequested()) (void)window.Run({.exitable = true});
  window.hide();
  ClearEscape();
}
