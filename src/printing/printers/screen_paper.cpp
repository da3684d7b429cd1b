/*
 * Draws print jobs on the screen as a strip of receipt paper, with a torn edge after each
 * document. MeasureDocument has to run before DrawScreenPaper: it loads the pictures of a job into
 * the document and returns the height, and the drawing reads the same job again and takes the
 * pictures in the same order. Both passes must therefore move down by the same amount for each
 * item. A frame up to 320 pixels wide selects smaller lines, cells and other logos. The torn edge
 * comes from one shared image, and dashes take its place while that image does not exist.
 */
#include "printing/printers/screen_paper.h"

#include <algorithm>
#include <random>

#include "core/file.h"
#include "core/settings.h"
#include "devices/barcode.h"
#include "screen/display.h"
#include "screen/theme.h"

namespace {

constexpr int kLeftMargin = 8;
// Limits one text run, not a whole line, which may consist of several runs.
constexpr int kMaxDrawnText = 255;
constexpr int kRuleCharacters = 40;
constexpr int kTearWidth = 600;
constexpr int kTearHeight = 15;
constexpr int kWidestFullPicture = 300;
constexpr Colour kRedInk = 144;
constexpr int kBarcodeHeightUnits = 16;
constexpr int kBarcodeModule = 2;

// The logos of a small screen are those of the small paper.
int LogoNumber(int slot) { return (SmallScreenPaper() ? 40 : 10) + slot; }

// Relies on the ten logo codes being consecutive, as does the slot number that LoadPicture takes
// from them.
bool IsLogo(const PrintItem& item) {
  return item.code && *item.code >= PrintJobCode::kLogo0 && *item.code <= PrintJobCode::kLogo9;
}

std::optional<PrBitmap> LoadPicture(const PrintItem& item, PrintItemReader& reader) {
  if (IsLogo(item)) {
    // Slot 3 is logo 13 on the normal paper and 43 on the small one.
    const PrBitmap* logo = FindPrinterLogo(
        LogoNumber(static_cast<int>(*item.code) - static_cast<int>(PrintJobCode::kLogo0)));
    if (logo && logo->bitmap()) return *logo;
    return std::nullopt;
  }
  // A barcode or bitmap file takes its content or path from the text run behind its code, while a
  // logo has none. The run is consumed even if the picture then fails to load, so it is not
  // measured as text.
  const std::optional<std::string_view> text = reader.NextTextRun();
  if (!text) return std::nullopt;
  if (item.Is(PrintJobCode::kBarcode)) {
    std::optional<gtrl_bitmap> image = Code128Image(*text, kBarcodeHeightUnits, kBarcodeModule, 0);
    if (!image) return std::nullopt;
    return PrBitmap(std::move(*image));
  }
  File file(std::string(*text), FileMode::kRead);
  PrBitmap picture;
  if (!file.is_open() || !picture.LoadBmp(file)) return std::nullopt;
  return picture;
}

bool HasPicture(const PrintItem& item) {
  return IsLogo(item) || item.Is(PrintJobCode::kBarcode) || item.Is(PrintJobCode::kBitmapFile);
}

bool EndsWithLineFeed(std::string_view text) { return !text.empty() && text.back() == '\n'; }

// The height that a picture takes on the paper: a wide bitmap file is drawn at half size.
int PictureHeight(const PrintItem& item, const PrBitmap& picture) {
  const int line = PaperLineHeight();
  if (item.Is(PrintJobCode::kBarcode)) return picture.height();
  // A file 300 pixels wide keeps its size and one of 301 is halved. With lines of 15, a file of
  // 400 by 200 takes 100 + 15 = 115 pixels. Logos are not halved, whatever their width.
  if (item.Is(PrintJobCode::kBitmapFile) && picture.width() > kWidestFullPicture) {
    return picture.height() / 2 + line;
  }
  return picture.height() + line;
}

void DrawPicture(gtrl_bitmap& bitmap, const PrintItem& item, const PrBitmap& picture,
                 const PaperArea& area, int y) {
  // The same test as in PictureHeight. If the two differed, a picture would run into the text
  // below it or leave a gap.
  const bool half = item.Is(PrintJobCode::kBitmapFile) && picture.width() > kWidestFullPicture;
  const int width = half ? picture.width() / 2 : picture.width();
  const int height = half ? picture.height() / 2 : picture.height();
  // Centred on the paper: a picture 200 wide on a paper of 320 starts 60 pixels in.
  const PixelRect to = {area.x + (area.width - width) / 2, y, width, height};
  if (half) {
    bitmap.BlitStretch(to, *picture.bitmap(), picture.bitmap()->bounds());
  } else {
    bitmap.Blit({to.x, to.y}, *picture.bitmap(), picture.bitmap()->bounds());
  }
}

// Turns a bitmap by half a turn.
void Rotate(gtrl_bitmap& bitmap) {
  // A second bitmap is needed, since turning in place would overwrite pixels not yet read. The
  // pixel at the top left ends up at the bottom right.
  gtrl_bitmap turned(bitmap.width(), bitmap.height(), bitmap.format());
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) {
      turned.SetPixelRGB({bitmap.width() - 1 - x, bitmap.height() - 1 - y},
                         bitmap.GetPixelRGB({x, y}));
    }
  }
  bitmap = std::move(turned);
}

// The one tear image, shared by TearImage, BuildTearImage and FreeTearImage. It is empty until
// built.
std::optional<gtrl_bitmap>& TearSlot() {
  static std::optional<gtrl_bitmap> tear;
  return tear;
}

}  // namespace

bool SmallScreenPaper() { return FrameBitmap().width() <= 320; }

int PaperLineHeight() { return SmallScreenPaper() ? 10 : 15; }

int MeasureDocument(ScreenDocument& document) {
  const int line = PaperLineHeight();
  // One line above the first text, one below the last, and one where the separator starts,
  // matching the steps of DrawScreenPaper.
  int height = 3 * line;
  // Measuring again would otherwise append the pictures a second time.
  document.pictures.clear();
  PrintItemReader reader(document.job);
  while (const std::optional<PrintItem> item = reader.Next()) {
    if (item->is_text()) {
      // A run without a line feed adds no height, because the next item continues on the same
      // line.
      if (EndsWithLineFeed(item->text)) height += line;
    } else if (item->Is(PrintJobCode::kLineFeed)) {
      height += line;
    } else if (item->Is(PrintJobCode::kRule)) {
      if (!document.underline_mode) height += line;
    } else if (HasPicture(*item)) {
      std::optional<PrBitmap> picture = LoadPicture(*item, reader);
      if (picture) height += PictureHeight(*item, *picture);
      // A picture that failed to load still takes an empty place, or the drawing would pair later
      // codes with the wrong pictures.
      document.pictures.push_back(std::move(picture));
    }
  }
  return height;
}

const gtrl_bitmap* TearImage() {
  const std::optional<gtrl_bitmap>& tear = TearSlot();
  return tear ? &*tear : nullptr;
}

void BuildTearImage() {
  std::optional<gtrl_bitmap>& tear = TearSlot();
  // With LOWMEMORY set no image is built, and the separators are drawn as dashes.
  if (ProgramSettings.GetInt("LOWMEMORY")) return;
  // An image of the right format is kept, along with the desktop colour it was painted in. After
  // FreeTearImage it is painted anew.
  if (tear && tear->format() == FrameBitmap().format()) return;
  tear.emplace(kTearWidth, kTearHeight, FrameBitmap().format());
  tear->Clear(CurrentTheme().Desktop());
  // A fixed seed, so that the edge is the same at every start.
  std::minstd_rand random(20260314);
  std::uniform_int_distribution<int> draw(0, 19);
  const Rgb white{255, 255, 255};
  int level = 4;
  // The edge wanders by at most one pixel a column, up or down with a chance of 1 in 20 each. At
  // level 4, rows 0 to 4 are white paper, 5 and 6 shadow, 7 to 9 desktop and 10 to 14 the next
  // paper. The limit of 8 leaves that next paper its last row.
  for (int x = 0; x < kTearWidth; ++x) {
    const int r = draw(random);
    if (r == 0) level = std::min(level + 1, 8);
    if (r == 1) level = std::max(level - 1, 0);
    tear->FillRect({x, 0, 1, level + 1}, white);
    tear->ShadeRect({x, level + 1, 1, 2}, -50);
    tear->FillRect({x, level + 6, 1, kTearHeight - level - 6}, white);
  }
}

void FreeTearImage() { TearSlot().reset(); }

// Returns the x at which the next run continues. For upside-down text this is still the unmirrored
// position, since the mirroring is done here for each run.
int DrawPaperText(gtrl_bitmap& bitmap, int x, int y, std::string_view text, unsigned style,
                  int paper_x, int paper_width) {
  const bool small = SmallScreenPaper();
  const bool double_width = style & static_cast<unsigned>(PaperStyle::kDouble);
  const bool upside_down = !small && (style & static_cast<unsigned>(PaperStyle::kUpsideDown));
  const int line = PaperLineHeight();
  const int cell = small ? 4 : 8;
  const int advance = double_width ? 2 * cell : cell;
  const int width = advance * static_cast<int>(text.size());
  // Returns before a strip of zero width would be created.
  if (text.empty()) return x;
  const Ink ink =
      (style & static_cast<unsigned>(PaperStyle::kRed)) ? Ink(kRedInk) : Ink(colour::kBlack);
  const Font font(Typeface::kMono, small ? 7 : 13);

  // The characters are set one by one on their monospace cells, on a white strip that is
  // stretched or turned as the style asks.
  const Rgb white{255, 255, 255};
  gtrl_bitmap strip(cell * static_cast<int>(text.size()), line);
  strip.Clear(white);
  for (std::size_t i = 0; i < text.size(); ++i) {
    strip.DrawText({cell * static_cast<int>(i), small ? 1 : 0}, font, ink, Align::kTopLeft,
                   text.substr(i, 1));
  }
  if (double_width) {
    gtrl_bitmap wide(width, line);
    wide.BlitStretch(wide.bounds(), strip, strip.bounds(), false);
    strip = std::move(wide);
  }
  int left = x;
  // The small screen's characters sit a pixel lower, so their underline is the next line's top.
  int underline = small ? y + line : y + line - 1;
  if (upside_down) {
    Rotate(strip);
    // Mirrors the run across the paper: on a paper at 0 that is 320 wide, a run at 8 of width 80
    // moves to 232 and ends 8 pixels before the right edge. Its underline moves to the top, where
    // the feet of the turned letters are.
    left = 2 * paper_x + paper_width - x - width;
    underline = y + 1;
  }
  // White is left out, so that the text lies on what is under it.
  strip.SetPixelRGB({0, 0}, white);
  bitmap.Blit({left, y}, strip, strip.bounds(), BlitMode::kColourKey);
  if (style & static_cast<unsigned>(PaperStyle::kUnderline)) {
    bitmap.HLine(left, left + width - 1, underline, ink);
  }
  return x + width;
}

void DrawDocumentSeparator(gtrl_bitmap& bitmap, int x, int y, int width, int index) {
  if (const gtrl_bitmap* tear = TearImage()) {
    // Each tear starts elsewhere in the image, so that consecutive tears differ; a paper wider
    // than the image takes it again from its start.
    int start = (index * 230) % 264;
    // The first piece starts at `start`, later ones at 0. Index 1 on a paper 700 wide takes 370
    // columns from column 230 and then 330 from column 0.
    for (int done = 0; done < width; start = 0) {
      const int piece = std::min(width - done, kTearWidth - start);
      bitmap.Blit({x + done, y}, *tear, {start, 0, piece, kTearHeight});
      done += piece;
    }
    return;
  }
  for (int dash = x - 5; dash < x + width + 20; dash += 20) {
    bitmap.FillRect({dash, y + 7, 17, 2}, colour::kBlack);
  }
}

void DrawScreenPaper(gtrl_bitmap& bitmap, const std::vector<ScreenDocument>& documents, int offset,
                     PaperArea area) {
  const int line = PaperLineHeight();
  const Rgb white{255, 255, 255};
  bitmap.FillRect({area.x, area.y, area.width, area.height}, white);
  const int screen_height = FrameBitmap().height();
  const int margin = area.x + kLeftMargin;
  for (std::size_t n = 0; n < documents.size(); ++n) {
    const ScreenDocument& document = documents[n];
    // Skips documents wholly above or below the visible part. `offset` is the scroll position,
    // counted like `top`.
    if (document.top + document.height <= offset || document.top >= offset + area.height) continue;
    // With the area at 0, a top of 500, an offset of 450 and lines of 15, the first text stands at
    // 65. The value is negative when the document starts far above the visible part.
    int pen_y = area.y + document.top - offset + line;
    int pen_x = margin;
    // Reset for each document, so a style left on in one does not carry into the next.
    unsigned style = 0;
    const auto next_line = [&](int down) {
      pen_x = margin;
      pen_y += down;
    };
    const auto set = [&style](PaperStyle flag, bool on) {
      style = on ? style | static_cast<unsigned>(flag) : style & ~static_cast<unsigned>(flag);
    };
    std::size_t picture = 0;
    PrintItemReader reader(document.job);
    while (const std::optional<PrintItem> item = reader.Next()) {
      if (item->is_text()) {
        // Text off the screen is not drawn, but its line feeds below still move the pen, so later
        // lines keep their place.
        if (pen_y > 0 && pen_y < screen_height) {
          std::string shown(item->text.substr(0, kMaxDrawnText));
          if (EndsWithLineFeed(shown)) shown.pop_back();
          pen_x = DrawPaperText(bitmap, pen_x, pen_y, shown, style, area.x, area.width);
        }
        // Tests the whole run and not `shown`, which loses its line feed when it is cut at 255
        // characters.
        if (EndsWithLineFeed(item->text)) next_line(line);
        continue;
      }
      switch (*item->code) {
        case PrintJobCode::kLineFeed: next_line(line); break;
        case PrintJobCode::kEmphasis: set(PaperStyle::kRed, true); break;
        case PrintJobCode::kEmphasisOff: set(PaperStyle::kRed, false); break;
        case PrintJobCode::kDoubleSize: set(PaperStyle::kDouble, true); break;
        case PrintJobCode::kDoubleSizeOff: set(PaperStyle::kDouble, false); break;
        case PrintJobCode::kUnderline:
          // Underline codes count only in underline mode and kRule only outside it, where it
          // becomes a line of 40 dashes. MeasureDocument adds the height of a rule by the same
          // test.
          if (document.underline_mode) set(PaperStyle::kUnderline, true);
          break;
        case PrintJobCode::kUnderlineOff:
          if (document.underline_mode) set(PaperStyle::kUnderline, false);
          break;
        case PrintJobCode::kUpsideDown: set(PaperStyle::kUpsideDown, true); break;
        case PrintJobCode::kNormalPrinting: set(PaperStyle::kUpsideDown, false); break;
        case PrintJobCode::kRule:
          if (!document.underline_mode) {
            DrawPaperText(bitmap, pen_x, pen_y, std::string(kRuleCharacters, '-'), style, area.x,
                          area.width);
            next_line(line);
          }
          break;
        default:
          if (!HasPicture(*item)) break;
          // Skips the run that LoadPicture read while measuring, or the barcode text or file path
          // would appear on the paper.
          if (!IsLogo(*item)) reader.NextTextRun();
          // A document that was not measured has no pictures, and its picture codes then draw
          // nothing.
          if (picture < document.pictures.size()) {
            if (const std::optional<PrBitmap>& shown = document.pictures[picture]) {
              DrawPicture(bitmap, *item, *shown, area, pen_y);
              next_line(PictureHeight(*item, *shown));
            }
          }
          // Counts failed pictures too, in step with the empty places that MeasureDocument stores.
          ++picture;
          break;
      }
    }
    // Leaves a blank line, so the separator starts one line above the measured end of the
    // document.
    next_line(line);
    DrawDocumentSeparator(bitmap, area.x, pen_y, area.width, static_cast<int>(n));
  }
}
