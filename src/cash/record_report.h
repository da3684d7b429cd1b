#pragma once

// The record report: the documents that the consult screen lists, grouped by series, one row a
// document, with their bodies, their payments and tax summary, or both.

#include <span>
#include <string>

#include "tabledb/dictionary/documents.h"

class DailyRecords;
struct RegistersFilter;

enum class RecordDetail {
  kNone = 0,
  kMovements = 1,  // Each document's body.
  kPayments = 2,   // Its payments and tax summary.
  kAll = 3,
};

// The kind column of a document's row ("Rec.", "FTC ", "NC *").
std::string RecordKindText(const DocumentHeaderRow& header);
// Prints the documents of those processes, in that order, on the printer.
void PrintRecordReport(int printer, const DailyRecords& records, const RegistersFilter& filter,
                       std::span<const int> processes, RecordDetail detail);
