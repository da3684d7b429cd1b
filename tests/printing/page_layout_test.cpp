/*
 * Tests what happens to a finished print job before it reaches paper or a browser: reversing its
 * lines, splitting it into pages with head, foot and page numbers, and turning it into HTML.
 * Document builds jobs with lines L1, L2 and so on, and Pages cuts the result back into lines by
 * page, so that tests can compare positions. The last test covers printer error messages, which
 * end up in the message queue.
 */
#include "printing/page_layout.h"

#include <gmock/gmock.h>

#include "core/code_page.h"
#include "core/error_queue.h"
#include "printing/printer_error.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

PrintJob Document(int lines) {
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  for (int i = 1; i <= lines; ++i) job.AddLine("L" + std::to_string(i));
  job.AddCode(PrintJobCode::kEndDocument);
  return job;
}

// The lines of each page, a page ending at its End Document code.
std::vector<std::vector<std::string>> Pages(const PrintJob& job) {
  // Starts with one open page. Each End Document opens another, so the last one is dropped at the
  // end.
  std::vector<std::vector<std::string>> pages(1);
  std::string line;
  PrintItemReader reader(job);
  while (const std::optional<PrintItem> item = reader.Next()) {
    if (item->is_text()) line += item->text;
    if (item->Is(PrintJobCode::kLineFeed)) pages.back().push_back(std::exchange(line, {}));
    if (item->Is(PrintJobCode::kEndDocument)) pages.emplace_back();
  }
  pages.pop_back();
  return pages;
}

TEST(InvertPrintJob, ReversesTheLinesBetweenStartAndEndAndTurnsBack) {
  PrintJob job = Document(3);
  const PrintJob original = job;

  InvertPrintJob(job);
  EXPECT_THAT(job.RenderTextLines(), ElementsAre("L3", "L2", "L1"));
  // Start, three lines and End make five chunks; the codes 0x8A and 0x8B around the reversed lines
  // make seven and add two bytes.
  ASSERT_EQ(job.chunks().size(), 7u);
  EXPECT_THAT(job.chunks()[1], ElementsAre(0x8A));
  EXPECT_THAT(job.chunks()[5], ElementsAre(0x8B));
  EXPECT_EQ(job.data_bytes(), original.data_bytes() + 2);

  // A second call takes the two codes out again and restores the order.
  InvertPrintJob(job);
  EXPECT_EQ(job.chunks(), original.chunks());
}

TEST(PaginatePrintJob, NumbersThePagesWhenTheBodyNeedsSeveral) {
  PrintJob job = Document(25);
  PaginatePrintJob(job, {.page_lines = 12,
                         .copies = 1,
                         .trailing_lines = 1,
                         .leading_lines = 2,
                         .page_number_format = "Page %d/%d"});

  const auto pages = Pages(job);
  // Of 25 lines, 2 of head and 1 of foot repeat on each page, leaving 22 for the body. A page of
  // 12 has 12 - 3 = 9 rows, less an empty row and the number row, so 7: the pages take 7, 7, 7 and
  // 1.
  ASSERT_EQ(pages.size(), 4u);
  for (std::size_t page = 0; page < 4; ++page) {
    ASSERT_EQ(pages[page].size(), 12u) << page;
    EXPECT_EQ(pages[page][0], "L1");
    EXPECT_EQ(pages[page][1], "L2");
    EXPECT_EQ(pages[page][9], "");
    const std::string number = "Page " + std::to_string(page + 1) + "/4";
    // Right-aligned in 40 columns: "Page 1/4" has 8 characters and gets 32 blanks.
    EXPECT_EQ(pages[page][10], std::string(40 - number.size(), ' ') + number);
    EXPECT_EQ(pages[page][11], "L25");
  }
  EXPECT_EQ(pages[0][2], "L3");
  // Three pages of 7 body lines end at L23, so the fourth begins with L24.
  EXPECT_EQ(pages[3][2], "L24");
  EXPECT_EQ(pages[3][3], "");
  EXPECT_EQ(job.chunks().back().back(), 0x8D);
}

TEST(PaginatePrintJob, WrapsAJobThatFitsAndFillsThePageOfOneThatIsAllHeadAndFoot) {
  PrintJob fits = Document(6);
  PaginatePrintJob(fits, {.page_lines = 12, .copies = 2, .trailing_lines = 1, .leading_lines = 2});
  const auto pages = Pages(fits);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].size(), 12u);  // 2 + 9 body lines (6 of them empty) + 1, no number.
  EXPECT_EQ(fits.chunks()[0][0], 0x8C);
  // The second copy starts with the bell instead of Start Document.
  EXPECT_EQ(pages[1], pages[0]);
  int bells = 0;
  for (const Bytes& chunk : fits.chunks()) bells += std::ranges::count(chunk, 0x86);
  EXPECT_EQ(bells, 1);

  // Two lines of head and two of foot would cover more than the three lines there are, so no body
  // is left; the foot still ends on row 12 and empty rows fill the gap.
  PrintJob head_and_foot = Document(3);
  PaginatePrintJob(head_and_foot, {.page_lines = 12, .trailing_lines = 2, .leading_lines = 2});
  const auto page = Pages(head_and_foot);
  ASSERT_EQ(page.size(), 1u);
  EXPECT_EQ(page[0].size(), 12u);
  EXPECT_EQ(page[0][0], "L1");
  EXPECT_EQ(page[0][11], "L3");
}

TEST(PaginatePrintJob, LeavesAJobAloneWhenTheLayoutHasNoRoom) {
  // Of three rows, head and foot take all. Five leave 2, which the empty row and the number row of
  // a job of several pages would take, so no body line fits.
  for (const PageLayout& layout :
       {PageLayout{.page_lines = 3, .trailing_lines = 1, .leading_lines = 2},
        PageLayout{.page_lines = 5, .trailing_lines = 1, .leading_lines = 2}}) {
    PrintJob job = Document(20);
    const PrintJob original = job;
    PaginatePrintJob(job, layout);
    EXPECT_EQ(job.chunks(), original.chunks()) << layout.page_lines;
  }
}

TEST(PrintJobToHtml, MarksUpTheCodesAndEscapesTheText) {
  PrintJob job;
  job.AddDoubleLine("Total");
  // The text is in the program's own code page; the HTML has ç as the UTF-8 bytes C3 A7.
  job.AddText("a<b & ç"_own);
  const std::string html = PrintJobToHtml(job);

  EXPECT_THAT(html, HasSubstr("<pre><h2>Total</h2>\na&lt;b &amp; \xC3\xA7</pre>"));
  EXPECT_TRUE(html.starts_with("<html>\n  <head>\n    <title>Gastrel WebReport</title>"));
}

TEST(HandlePrinterError, ShowsLowPaperApartAndUnknownCodesAsOffLine) {
  const struct {
    std::uint8_t code;
    std::string_view shown;
  } cases[] = {
      {4, "Printer Kitchen is low on paper."},
      {2, "Printer Kitchen not responding. Error: Printer not ready"},
      {9, "Printer Kitchen not responding. Error: printer off-line"},
  };
  for (const auto& test : cases) {
    const Bytes message = EncodePrinterError({.instance = 3, .code = test.code, .name = "Kitchen"});
    ASSERT_EQ(message.size(), kErrorInPrinterSize);
    HandlePrinterError(message);
    EXPECT_EQ(TakeQueuedMessage(), (QueuedMessage{ErrorType::kPrinter, std::string(test.shown)}));
  }
  // Three bytes are fewer than a printer error message has, so nothing is queued.
  HandlePrinterError(Bytes{30, 1, 0});
  EXPECT_FALSE(TakeQueuedMessage());
}

}  // namespace
