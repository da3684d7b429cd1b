// The template codes and block codes whose values come from the site's tables and settings.

#include "core/clock.h"
#include "core/country.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "printing/document_print_record.h"
#include "printing/print_job.h"
#include "printing/template_line.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"

namespace {

constexpr std::size_t kMostNoTaxNumberCharacters = 19;

// A number is padded to 20 characters and both fixed fillers are 20 wide, so what follows on the
// line keeps its column. The Portuguese rules are tested first; the site's own text serves only
// for country "AO", when it is not blank, and is cut but not padded.
std::string FormatClientTaxNumber(std::string_view number) {
  if (!StrTrim(number).empty()) return Format("%-20s", number);
  if (HasCountryFeature(CountryFeature::kPortugueseRules)) return "----------------    ";
  const std::string text = ProgramSettings.GetString("NoClientTaxNumberText");
  if (ProgramSettings.GetString("Country") != "AO" || StrTrim(text).empty()) {
    return "____________        ";
  }
  return text.substr(0, kMostNoTaxNumberCharacters);
}

// Follows one step, from the client to its associate. None when the record has no client, either
// row is missing, or the client has no associate; "nx" and "cx" then use the client's own data
// from the record.
std::optional<ClientRow> AccountHolder(const DocumentPrintRecord& record) {
  if (record.client_number == 0) return std::nullopt;
  const std::optional<ClientRow> client = gtrlmcli.FindByKey(record.client_number);
  if (!client || client->associate == 0) return std::nullopt;
  return gtrlmcli.FindByKey(client->associate);
}

// Money as the document shows it.
std::string DocumentMoney(double amount) {
  return GetConfigInt("DOCOPM") != 0 ? FormatShownMoney(amount) : FormatMoney(amount);
}

void PrintPayments(PrintJob& job, const DocumentPrintRecord& record, bool skip_negative) {
  for (const DocumentPaymentLine& payment : record.payments) {
    // Only \FM asks for this; an amount of 0 still prints.
    if (skip_negative && payment.amount < 0) continue;
    // A payment whose method is not found still prints its amount, with the name left blank.
    const std::optional<PaymentMethodRow> method = paymentmethod.FindByKey(payment.payment_method);
    std::string text = method ? StrTrim(method->name) : std::string();
    // Only a description marked with "~" and at least one more character is shown: "~ABC" adds "
    // ABC" after the method's name.
    if (payment.description.size() > 1 && payment.description.front() == '~') {
      text += Format(" %s", payment.description.substr(1));
    }
    // Fills 40 columns. A text over 24 characters is not cut and pushes the amount to the right.
    job.AddLine(Format("%-24s%16s", text, DocumentMoney(payment.amount)));
  }
}

void PrintTaxTable(PrintJob& job, const DocumentPrintRecord& record) {
  job.AddCode(PrintJobCode::kUnderline);
  job.AddText(TranslateText("Tax          Base        VAT       Total"));
  job.AddCode(PrintJobCode::kUnderlineOff);
  job.AddCode(PrintJobCode::kLineFeed);
  job.AddCode(PrintJobCode::kRule);
  double bases = 0, taxes = 0, totals = 0;
  for (const DocumentTaxLine& line : record.tax_lines) {
    // The base is worked back from the gross amount: 123 with a tax of 23 gives 100.
    const double base = line.amount_with_tax - line.tax_amount;
    job.AddTableRow(Format("%4.1f %12s %10s%12s", line.rate, FormatMoney(base),
                           FormatMoney(line.tax_amount), DocumentMoney(line.amount_with_tax)));
    bases += base;
    taxes += line.tax_amount;
    totals += line.amount_with_tax;
  }
  job.EndTable();
  // With a single rate the total would only repeat its row.
  if (record.tax_lines.size() > 1) {
    // "Total" takes the five columns of the rate and its space, so the sums stand under their
    // columns; a translated word of another length shifts them.
    job.AddLine(TranslateText("Total%12s %10s%12s", FormatMoney(bases), FormatMoney(taxes),
                              DocumentMoney(totals)));
  }
}

}  // namespace

// Expects the lower-case spelling that ExpandTemplateCode passes on, and hands codes it does not
// know to the registered functions.
std::optional<std::string> ExpandTableTemplateCode(std::string_view code,
                                                   const DocumentPrintRecord& record) {
  if (code == "oe") {
    const std::optional<EmployeeRow> employee = gtrlmemp.FindByKey(record.employee_code);
    return employee ? StrTrim(employee->internal_name) : std::string();
  }
  if (code == "cl") return FormatClientTaxNumber(record.client_tax_number);
  if (code == "nx") {
    const std::optional<ClientRow> holder = AccountHolder(record);
    return holder ? StrTrim(holder->name) : record.client_name;
  }
  if (code == "cx") {
    const std::optional<ClientRow> holder = AccountHolder(record);
    return FormatClientTaxNumber(holder ? StrTrim(holder->tax_number) : record.client_tax_number);
  }
  if (code == "ts") {
    const std::optional<TerminalRow> terminal = gtrltpos.FindByKey(record.terminal);
    return terminal ? StrTrim(terminal->mpos_nome) : std::string();
  }
  if (code == "sd") {
    // The calendar's date, which after midnight is no longer the business day's.
    const PackedDate today = DayNumberToDate(SecondsToDayNumber(Now()));
    return FormatTemplateDate(today.day, today.month, today.year);
  }
  if (code == "de") {
    if (record.table_number == 0 || record.payments.empty()) return std::string();
    // Takes the first payment's description as stored, with no check for a leading "~".
    return record.payments.front().description;
  }
  return ExpandTableRecordCode(code, record);
}

// Gets the letters as the template spells them, hence the comparisons that ignore case. True makes
// PrintTemplateText skip the letters; false makes it print the backslash as text.
bool PrintTemplateBlock(PrintJob& job, std::string_view code, std::string& buffer,
                        const DocumentPrintRecord& record) {
  if (EqualsIgnoringCase(code, "FP") || EqualsIgnoringCase(code, "FM")) {
    PrintPayments(job, record, EqualsIgnoringCase(code, "FM"));
    return true;
  }
  if (EqualsIgnoringCase(code, "TI")) {
    PrintTaxTable(job, record);
    return true;
  }
  if (EqualsIgnoringCase(code, "BC")) {
    if (!buffer.empty()) job.AddText(buffer);
    // Cleared once handed over, or the caller's next flush would print the same text again after
    // the barcode code.
    buffer.clear();
    job.AddCode(PrintJobCode::kBarcode);
    return true;
  }
  if (EqualsIgnoringCase(code, "OR")) return PrintSubDocumentNumbers(job, buffer, record);
  return false;
}
