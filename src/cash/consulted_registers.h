#pragma once

// The documents of a consulted day as the consult screen lists them, with its filter, and what
// may be done with the one selected.

#include <string>
#include <vector>

#include "tabledb/dictionary/documents.h"

class DailyRecords;
struct Mesa;

inline constexpr int kRegisterCodeBase = 100000000;

// The filter of the consult screen; the defaults list everything.
struct RegistersFilter {
  int employee = 0;  // 0 for all.
  int first_table = 0;
  int last_table = 99999;
  int first_hour = 0;
  int end_hour = 24;
  int first_document = 0;
  int last_document = 99999999;
  int area = 0;  // 0 for all.
  std::string employee_text;
  std::string area_text;
};

// The document's fiscal number ("FT 002/5"): from its fiscal record of the day, else from its
// type's letters, the default series and its number.
std::string DocumentFiscalNumber(const DocumentHeaderRow& header, const DailyRecords& records);

// Whether a document of that type is listed: the types listed (shop/document_types.h), and 0
// where the country lists those.
bool IsListedDocumentType(int doc_type);
// The order of the list: by session number, then by the closing minute counted from 06:00, then
// by number for documents of one kind, else by process.
bool CompareRegisters(const DocumentHeaderRow& a, const DocumentHeaderRow& b);
// The day's documents that pass the filter, in list order.
std::vector<DocumentHeaderRow> FilterRegisters(const DailyRecords& records,
                                               const RegistersFilter& filter);
// A document's item: its closing time, its table ("M5") or, for a credit note, which is closed
// under no table, "NC", and the closing employee.
std::string RegisterItemText(const DocumentHeaderRow& row);
// Whom the document was made out to: a client of the file by name, else the buyer whose tax
// number the payment was given, by the name on record for it, else "Regular Client".
std::string RegisterClientText(const DocumentHeaderRow& row, const DailyRecords& records);

// What the selected document refuses.
struct RegisterActions {
  bool print = false;
  bool cancel = false;
  bool credit_note = false;
  bool points_document = false;
};
// The actions that the employee may take on the loaded document of the day.
RegisterActions AllowedRegisterActions(const Mesa& context, const DailyRecords& records,
                                       int employee);
