#pragma once

// The text that the server signs for a fiscal document:
//   invoice_date;system_entry_date;invoice_type invoice_series/invoice_number;gross_total;previous
// The previous signature is that of the document numbered before it with the same counter and
// series, and only a 172-character one is chained.

#include <string>
#include <string_view>

#include "tabledb/dictionary/documents.h"

inline constexpr std::size_t kSignatureLength = 172;

// "none" or a 172-character text.
bool IsNoneText(std::string_view text);
bool IsValidSignatureText(std::string_view text);
std::string BuildSignatureText(const FiscalDocRef& document, std::string_view previous_signature);
