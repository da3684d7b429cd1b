#pragma once

// The fiscal record of a document (a row of `fdochash`): what the server signs and chains, what
// documents print as their number and what the audit file lists. Built from the document's header
// and lines before the server numbers and signs it.

#include <optional>
#include <string>
#include <string_view>

#include "tabledb/dictionary/documents.h"

class ListaDetalhe;

// -1 for the credit documents (types 9, 17 and 18), else 1.
int FiscalDocumentSign(int doc_type);

// The record of the document; without a header an empty one. `related` is the description of the
// payment line that names the original document as "series/number", for manual documents and
// credit notes. Without a series, the default series. `entered` is the calendar's date and time of
// the close, which after midnight is a day past the document's business date; without it, the
// business date with the header's closing hour.
FiscalDocRef BuildFiscalDocRef(const DocumentHeaderRow* header, const ListaDetalhe& lines,
                               std::optional<std::string_view> related,
                               std::optional<DayAndTime> entered,
                               std::optional<std::string_view> series);

// "FT 001/123": the number as printed and as the audit file lists it.
std::string FormatFiscalDocNumber(const FiscalDocRef& record);
