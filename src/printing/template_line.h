#pragma once

// The template line language: field codes, print codes, block codes and field tags, printed into a
// job with the values of a document.

#include <string_view>

class PrintJob;
struct DocumentPrintRecord;

// Expands the line's field tags and prints it, ending with a Line Feed.
void PrintTemplateLine(PrintJob& job, std::string_view line, const DocumentPrintRecord& record);
