#pragma once

// What a printed document tells its printer and the print audit about itself. Template printing
// fills the rest of the record that it sends.

#include <string>

struct DocumentPrintRecord {
  int employee_code = 0;
  std::string document_type;  // The document type text; empty for anything but a document.
};
