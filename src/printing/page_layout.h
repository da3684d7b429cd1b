#pragma once

// A print job in another shape than it was built: turned for a printer mounted upside down, cut
// into pages with repeated head and foot lines, or as an HTML page.

#include <string>
#include <string_view>

#include "printing/print_job.h"

// Reverses the lines between the Start Document chunk and the last chunk, wrapped in upside-down
// and normal printing; a job that is already turned is turned back. Fewer than three chunks stay.
void InvertPrintJob(PrintJob& job);

struct PageLayout {
  int page_lines = 0;
  int copies = 1;
  int trailing_lines = 0;          // The last body lines, repeated at the foot of every page.
  int leading_lines = 0;           // The first body lines, repeated at the head of every page.
  std::string page_number_format;  // Filled with the page and the page count.
  int width = kPrintColumns;       // The page number is right-aligned in it.
};

// Rebuilds the job as pages of `page_lines` lines, each printed `copies` times: Start Document on
// the first copy and Bell on the others, the leading lines, the page's body lines (empty lines
// fill the last page), the page number when there is more than one page, the trailing lines and
// End Document. A job whose layout leaves no room stays as it is.
void PaginatePrintJob(PrintJob& job, const PageLayout& layout);

// The job as an HTML page in UTF-8.
std::string PrintJobToHtml(const PrintJob& job);
