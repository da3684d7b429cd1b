#pragma once

// The paper of the Screen Printer: printed documents laid one below the other on a strip, drawn
// as a receipt would come out, with a torn edge between them.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "printing/print_job.h"
#include "printing/printer_bitmap.h"
#include "screen/bitmap.h"

// Pixels of a printed line: 15, or 10 on the 320 x 240 screen.
int PaperLineHeight();
bool SmallScreenPaper();

// One printed document and the pictures that its logo, barcode and bitmap-file items draw, in
// the order of the items (an item that draws nothing has none).
struct ScreenDocument {
  std::string label;  // The time of printing, "%02d:%02d".
  int top = 0;
  int height = 0;
  bool underline_mode = true;  // Underlines are drawn; the rule item draws nothing.
  PrintJob job;
  std::vector<std::optional<PrBitmap>> pictures;
};

// Loads the document's pictures and gives its height: three lines of margin and what its items
// take.
int MeasureDocument(ScreenDocument& document);

enum class PaperStyle : unsigned {
  kRed = 1,
  kDouble = 2,
  kUnderline = 4,
  kUpsideDown = 8,
};

struct PaperArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The tear drawn between documents; none while the setting LOWMEMORY is on, when dashes do.
const gtrl_bitmap* TearImage();
void BuildTearImage();
void FreeTearImage();

// Draws the documents that show in `area` with the strip scrolled by `offset` pixels.
void DrawScreenPaper(gtrl_bitmap& bitmap, const std::vector<ScreenDocument>& documents, int offset,
                     PaperArea area);
// The x after the text.
int DrawPaperText(gtrl_bitmap& bitmap, int x, int y, std::string_view text, unsigned style,
                  int paper_x, int paper_width);
void DrawDocumentSeparator(gtrl_bitmap& bitmap, int x, int y, int width, int index);
