/*
 * Joins a document's fields with semicolons into the text to sign. A previous signature of another
 * length than 172 is left out, but its semicolon stays, so the text then ends in ";".
 */
#include "network/signature_text.h"

#include "core/format.h"

namespace {

constexpr std::size_t kMaxSignatureText = 1023;

}  // namespace

bool IsValidSignatureText(std::string_view text) { return text.size() == kSignatureLength; }

bool IsNoneText(std::string_view text) { return text == "none" || IsValidSignatureText(text); }

std::string BuildSignatureText(const FiscalDocRef& document, std::string_view previous_signature) {
  // Type "FT", series "A" and number "12" give "FT A/12".
  const std::string number =
      Format("%s %s/%s", document.invoice_type, document.invoice_series, document.invoice_number);
  const std::string_view previous =
      IsValidSignatureText(previous_signature) ? previous_signature : std::string_view();
  return Format("%s;%s;%s;%s;%s", document.invoice_date, document.system_entry_date, number,
                document.gross_total, previous)
      .substr(0, kMaxSignatureText);
}
