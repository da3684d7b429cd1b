/*
 * Reads the header table of a consulted day to pick, order and describe the documents of a list,
 * and works out which actions an employee may take on one of them. Filtering returns copies of the
 * rows, so the list does not depend on the table staying unchanged. The text functions fall back
 * to something printable when a record is not found. AllowedRegisterActions needs the document
 * already loaded, since it takes the process and the lines from the context and the rest from the
 * stored row.
 */
#include "cash/consulted_registers.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "cash/daily_records.h"
#include "cash/document_cancellation.h"
#include "core/country.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "network/employees/clock_state.h"
#include "service/closing/fiscal_doc_ref.h"
#include "service/tables/mesa.h"
#include "shop/access_rights.h"
#include "shop/document_series.h"
#include "shop/document_types.h"
#include "shop/exclusions.h"
#include "shop/tax_numbers.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/people.h"

namespace {

constexpr int kMorningMinute = 360;
// Reads the first two characters, so "0945" and "09:45" both give 9. Text that does not start with
// two digits gives 0 and is filtered as if closed after midnight.
int HourOf(std::string_view hhmm) {
  return hhmm.size() >= 2 && std::isdigit(static_cast<unsigned char>(hhmm[0])) &&
                 std::isdigit(static_cast<unsigned char>(hhmm[1]))
             ? (hhmm[0] - '0') * 10 + (hhmm[1] - '0')
             : 0;
}

bool IsAnyOf(int value, std::initializer_list<int> values) {
  return std::ranges::find(values, value) != values.end();
}

}  // namespace

std::string DocumentFiscalNumber(const DocumentHeaderRow& header, const DailyRecords& records) {
  const auto* signatures = static_cast<const Table<FiscalDocRef>*>(records.fdochash());
  if (signatures != nullptr) {
    if (const auto row = signatures->FindByKey(FiscalDocKind::kInvoice, header.process)) {
      return FormatFiscalDocNumber(*row);
    }
  }
  return Format("%s %s/%d", DocTypeLetters(header.doc_type), GetDefaultDocumentSeries(),
                header.doc_number);
}

bool IsListedDocumentType(int doc_type) {
  if (doc_type == 0) return HasCountryFeature(CountryFeature::kListsDocumentsOfTypeZero);
  return TraitsOfDocumentType(doc_type).listed;
}

bool CompareRegisters(const DocumentHeaderRow& a, const DocumentHeaderRow& b) {
  if (a.abs_number != b.abs_number) return a.abs_number < b.abs_number;
  // Counting from 06:00 keeps the night after the evening it belongs to: 23:10 is minute 1030 and
  // 02:30 is minute 1230.
  const int minute_a = MinutesFromHhmmText(kMorningMinute, a.closing_hour);
  const int minute_b = MinutesFromHhmmText(kMorningMinute, b.closing_hour);
  if (minute_a != minute_b) return minute_a < minute_b;
  if (TraitsOfDocumentType(a.doc_type).kind == TraitsOfDocumentType(b.doc_type).kind)
    return a.doc_number < b.doc_number;
  return a.process < b.process;
}

std::vector<DocumentHeaderRow> FilterRegisters(const DailyRecords& records,
                                               const RegistersFilter& filter) {
  std::vector<DocumentHeaderRow> found;
  const auto* headers = static_cast<const Table<DocumentHeaderRow>*>(records.fdocheader());
  if (headers == nullptr) return found;
  for (const DocumentHeaderRow& row : *headers) {
    const int hour = HourOf(row.closing_hour);
    // Table and document bounds are inclusive, but the end hour is not: 12 to 14 keeps 12:00 to
    // 13:59. Hours are compared by the clock, without the 06:00 start used for the order.
    if ((filter.employee != 0 && row.closing_emp != filter.employee) ||
        row.table_id < filter.first_table || row.table_id > filter.last_table ||
        hour < filter.first_hour || hour >= filter.end_hour ||
        row.doc_number < filter.first_document || row.doc_number > filter.last_document ||
        (filter.area != 0 && row.local != filter.area) || !IsListedDocumentType(row.doc_type)) {
      continue;
    }
    found.push_back(row);
  }
  std::ranges::stable_sort(found, CompareRegisters);
  return found;
}

std::string RegisterItemText(const DocumentHeaderRow& row) {
  const std::optional<EmployeeRow> employee = gtrlmemp.FindByKey(row.closing_emp);
  const std::string who = employee ? employee->internal_name : Format("Emprg.%d", row.closing_emp);
  if (row.table_id != 0) return Format("%s M%d %s", row.closing_hour, row.table_id, who);
  if (IsCreditDocumentType(row.doc_type)) {
    return Format("%s %s %s", row.closing_hour, TranslateText("NC\acredit note"), who);
  }
  return Format("%s %s", row.closing_hour, who);
}

std::string RegisterClientText(const DocumentHeaderRow& row, const DailyRecords& records) {
  if (row.client_code != kNoClient) {
    const std::optional<ClientRow> client = gtrlmcli.FindByKey(row.client_code);
    // A client code that is not on file ends here as "Invalid"; the tax number is tried only for
    // documents without a client.
    return client ? client->name : TranslateText("Invalid");
  }
  std::string tax_number = GetDocumentTaxNumber(row, records);
  if (!StrIsBlank(tax_number)) {
    const TaxNumberLookup buyer = LookupTaxNumber(tax_number);
    if (!StrIsBlank(buyer.name)) return StrTrim(buyer.name);
  }
  return TranslateText("Regular Client");
}

// Starts with nothing refused, and the checks only add refusals. `points_document` is not a
// refusal but tells the caller how a cancellation has to be undone.
RegisterActions AllowedRegisterActions(const Mesa& context, const DailyRecords& records,
                                       int employee) {
  RegisterActions refused;
  const auto* headers = static_cast<const Table<DocumentHeaderRow>*>(records.fdocheader());
  const std::optional<DocumentHeaderRow> row =
      headers ? headers->FindByKey(context.opening.process) : std::nullopt;
  // A document missing from the day's table gets -1, which matches none of the type lists, so the
  // last check also refuses its credit note.
  const int type = row ? row->doc_type : -1;
  if (!row) {
    refused.print = refused.cancel = true;
  } else if (row->canceled) {
    refused.print = refused.cancel = refused.credit_note = true;
  } else if (type == 4) {
    refused.print = refused.cancel = refused.credit_note = true;
  } else if (!IsAnyOf(type, {1, 2, 3, 5, 6}) && !(type >= 9 && type <= 18)) {
    refused.print = true;
  }
  if (!EmployeeMay(employee, AccessOption::kCancelDocuments)) refused.cancel = true;
  if (!EmployeeMay(employee, AccessOption::kCreateCreditNotes)) refused.credit_note = true;
  if (!EmployeeMay(employee, AccessOption::kPrintDuplicate) &&
      (IsAnyOf(type, {1, 2, 5, 6}) || (type >= 9 && type <= 18))) {
    refused.print = true;
  }
  // Type 3 depends on a right of its own, separate from the one for duplicates above.
  if (type == 3 && !EmployeeMay(employee, AccessOption::kPrintReceipts)) refused.print = true;
  if (!records.is_live()) refused.cancel = true;
  if (row && !(refused.cancel && refused.credit_note) &&
      IsAccessExcluded(ExcludedAccess::kDeleteRecords, row->local, POSTO)) {
    refused.cancel = refused.credit_note = true;
  }
  if (row && row->client_code != kNoClient && IsConfigOn("PNTCVD")) {
    const std::optional<ClientRow> client = gtrlmcli.FindByKey(row->client_code);
    double discounts = 0;
    for (const LinhaDetalhe& line : context.lines.lines)
      discounts += line.DiscountTotalWithAddons();
    // Recognises a document paid with points: the total is zero within half a cent although there
    // were discounts. Lines of 8.00 discounted by 8.00 qualify, while a document with nothing to
    // pay and no discount does not.
    refused.points_document = client && client->points != 0 &&
                              std::abs(context.lines.TotalValue()) < 0.005 &&
                              std::abs(discounts) >= 0.005;
  }
  if (!refused.cancel && !EmployeeMay(employee, AccessOption::kChangeReopenedQuantities) &&
      !IsEmployeeClockedIn(employee)) {
    refused.cancel = true;
  }
  // Runs after the points check because a points document needs no target. For others, a
  // cancellation with nowhere to return the payments is refused.
  if (row && !refused.cancel && !refused.points_document &&
      !FindCancellationTarget(*row, records)) {
    refused.cancel = true;
  }
  // Narrower than the printable types: 9, 10, 17 and 18 may be printed again but not credited.
  if (!refused.credit_note && !IsAnyOf(type, {1, 2, 3, 5, 6, 11, 12, 13, 14, 15, 16})) {
    refused.credit_note = true;
  }
  return refused;
}
