#pragma once

// What a printed document tells its template lines, its printer and the print audit about itself.
// The caller fills it from a zeroed record; the template line language prints its fields.

#include <optional>
#include <string>
#include <vector>

#include "core/bytes.h"

struct DocumentHeaderRow;

struct DocumentDateTime {
  int second = 0;
  int minute = 0;
  int hour = 0;
  int day = 0;    // Of the month.
  int month = 0;  // 0 to 11.
  int year = 0;   // Less 1900.
  int weekday = 0;
};

// A payment of the document, as the payment block codes print it.
struct DocumentPaymentLine {
  double amount = 0;
  int payment_method = 0;
  int client = 0;
  std::string description;  // One that begins with "~" is printed after the method's name.
  std::string tax_number;
};

// A line of the document's tax table.
struct DocumentTaxLine {
  double rate = 0;
  double amount_with_tax = 0;
  double tax_amount = 0;
};

inline constexpr std::size_t kDocumentPrintRecordSize = 828;

struct DocumentPrintRecord {
  DocumentDateTime date_time;
  std::string number;         // The document or request number.
  std::string document_type;  // The document type text; empty for anything but a document.
  int employee_code = 0;
  int table_number = 0;
  std::string table_name;
  int client_number = 0;
  std::string client_name;
  std::string client_tax_number;
  std::string client_address;
  std::string client_town;
  std::string total_text;
  std::string other_total_text;
  std::string converted_total_text;
  std::string service_text;
  std::string total_without_service_text;
  double change = 0;
  double amount_paid = 0;  // The total and the change.
  std::string area_description;
  std::string total_without_tax_text;
  std::string tax_total_text;
  int people = 0;
  std::string total_per_person_text;
  int process_number = 0;
  std::string attributes[3];
  int first_request_session = 0;
  int business_day = 0;  // A DayNumber; 0 or less disables sub-document and unique-code lookups.
  int meal = 0;
  int store = 0;
  int item_code = 0;
  int origin = 0;
  int terminal = 0;
  int document_kind = 0;
  std::string signature;  // The signature characters.
  std::string other_table_name;
  int other_table_number = 0;
  int time_of_day = 0;  // Seconds; 0 for none.
  int copy_number = 0;  // 1 for the first copy.
  int production = 0;   // Used by production tickets.
  int area = 0;         // The table's area, for fiscal printers.
  std::string note;

  // Held beside the stored form, which carries only their counts: another terminal has no use for
  // references into this one's memory.
  std::vector<DocumentPaymentLine> payments;
  std::vector<DocumentTaxLine> tax_lines;
  // The table's opening record, laid out as a row of `fdocheader`, which FIELD tags read; null for
  // none. Valid only on the terminal that filled the record.
  const DocumentHeaderRow* opening = nullptr;

  // The fixed 828-byte form that device messages carry, with zeros where references stood.
  Bytes ToBytes() const;
  // The lines read this way are left empty; only their counts are known.
  static std::optional<DocumentPrintRecord> FromBytes(ByteSpan bytes);
  int stored_payment_count = 0;
  int stored_tax_line_count = 0;
};
