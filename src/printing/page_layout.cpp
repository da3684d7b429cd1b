/*
 * Reshapes a print job by moving or copying its chunks, or reads it item by item into HTML.
 * Turning works on the chunk list itself, while pagination builds a second job and replaces the
 * first only at the end, so its early returns leave the job untouched. Both take the first chunk
 * as the Start Document sequence, not as a printed line.
 */
#include "printing/page_layout.h"

#include <algorithm>
#include <vector>

#include "core/code_page.h"
#include "core/format.h"

namespace {

constexpr std::uint8_t kUpsideDownByte = CodeByte(PrintJobCode::kUpsideDown);

Bytes CodeChunk(PrintJobCode code) { return {CodeByte(code)}; }

// Needs a positive `per`: 17 lines at 7 a page give 23 / 7 = 3. No lines give 0, which the caller
// raises to one page.
int CeilDivide(int count, int per) { return (count + per - 1) / per; }

}  // namespace

void InvertPrintJob(PrintJob& job) {
  std::vector<Bytes>& chunks = job.chunks();
  if (chunks.size() < 3) return;
  Bytes first = std::move(chunks.front());
  Bytes last = std::move(chunks.back());
  std::vector<Bytes> lines(std::make_move_iterator(chunks.begin() + 1),
                           std::make_move_iterator(chunks.end() - 1));
  // Start, A, B, end becomes start, upside-down, B, A, normal, end; a second call finds the marker
  // and restores the first order.
  const bool turned =
      lines.size() >= 2 && !lines.front().empty() && lines.front()[0] == kUpsideDownByte;
  if (turned) {
    lines.erase(lines.begin());
    lines.pop_back();
    std::ranges::reverse(lines);
  } else {
    std::ranges::reverse(lines);
    lines.insert(lines.begin(), CodeChunk(PrintJobCode::kUpsideDown));
    lines.push_back(CodeChunk(PrintJobCode::kNormalPrinting));
  }
  // Pushed directly, not through AppendBytes, which would join the next line to the one-byte
  // marker; turning back erases that chunk whole.
  chunks.clear();
  chunks.push_back(std::move(first));
  for (Bytes& line : lines) chunks.push_back(std::move(line));
  chunks.push_back(std::move(last));
}

void PaginatePrintJob(PrintJob& job, const PageLayout& layout) {
  const int body = job.BodyLineCount();
  if (layout.page_lines <= layout.leading_lines + layout.trailing_lines) return;

  // Body chunk i (from 0) is chunk i + 1 of the job. The leading group wins an overlap.
  const int leading = std::clamp(layout.leading_lines, 0, body);
  const int trailing_start = std::max(leading, body - std::max(layout.trailing_lines, 0));
  const int trailing = body - trailing_start;
  const int page_body = trailing_start - leading;

  // The groups' real sizes count, so a job that is all head and foot still fills its page.
  int per = layout.page_lines - leading - trailing;
  int pages = std::max(1, CeilDivide(page_body, per));
  if (pages > 1) {
    // Two lines, as a Line Feed goes out before the number too. With 10 page lines, 2 leading, 1
    // trailing and 17 between, `per` falls from 7 to 5 and `pages` rises from 3 to 4.
    per -= 2;  // For the page number line.
    if (per < 1) return;
    pages = std::max(1, CeilDivide(page_body, per));
  }

  const std::vector<Bytes>& chunks = job.chunks();
  const auto body_chunk = [&chunks](int index) -> const Bytes& { return chunks[index + 1]; };
  PrintJob paged;
  paged.settings = job.settings;
  const int copies = std::max(layout.copies, 1);
  for (int page = 1; page <= pages; ++page) {
    for (int copy = 1; copy <= copies; ++copy) {
      // Not AddCode, which would empty the pages built so far at each Start Document.
      paged.AddCodeByte(copy == 1 ? PrintJobCode::kStartDocument : PrintJobCode::kBell);
      for (int i = 0; i < leading; ++i) paged.AppendBytes(body_chunk(i));
      for (int k = 0; k < per; ++k) {
        // On page 4 of 17 lines at 5 a page, this runs from 15 to 19: two lines, then three Line
        // Feeds.
        const int index = (page - 1) * per + k;
        if (index < page_body) {
          paged.AppendBytes(body_chunk(leading + index));
        } else {
          paged.AddCodeByte(PrintJobCode::kLineFeed);
        }
      }
      if (pages > 1) {
        paged.AddCodeByte(PrintJobCode::kLineFeed);
        paged.AddRightText(Format(layout.page_number_format, page, pages), layout.width);
        paged.AddCodeByte(PrintJobCode::kLineFeed);
      }
      for (int i = trailing_start; i < body; ++i) paged.AppendBytes(body_chunk(i));
      paged.AddCodeByte(PrintJobCode::kEndDocument);
    }
  }
  job.CopyFrom(paged);
}

std::string PrintJobToHtml(const PrintJob& job) {
  std::string html =
      "<html>\n  <head>\n    <title>Gastrel WebReport</title>\n    <META "
      "HTTP-EQUIV=\"Content-Type\" "
      "CONTENT=\"text/html; charset=utf-8\">\n  </head>\n  <body>\n    <pre>";
  PrintItemReader reader(job);
  while (const std::optional<PrintItem> item = reader.Next()) {
    if (item->is_text()) {
      // In UTF-8 the bytes of a non-ASCII character are all 0x80 or above, so testing byte by byte
      // cannot mistake one for markup.
      for (const char character : ConvertCodePage(item->text, "gastrel", "utf8")) {
        switch (character) {
          case '<': html += "&lt;"; break;
          case '>': html += "&gt;"; break;
          case '&': html += "&amp;"; break;
          default: html += character;
        }
      }
      continue;
    }
    switch (*item->code) {
      case PrintJobCode::kEmphasis: html += "<b>"; break;
      case PrintJobCode::kEmphasisOff: html += "</b>"; break;
      case PrintJobCode::kDoubleSize: html += "<h2>"; break;
      case PrintJobCode::kDoubleSizeOff: html += "</h2>"; break;
      case PrintJobCode::kUnderline: html += "<u>"; break;
      case PrintJobCode::kUnderlineOff: html += "</u>"; break;
      case PrintJobCode::kLineFeed: html += '\n'; break;
      default: break;
    }
  }
  html += "</pre>\n  </body>\n</html>";
  return html;
}
