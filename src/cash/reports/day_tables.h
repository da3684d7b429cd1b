#pragma once

// The rows that the cash reports read of one business day, taken once from its daily records:
// the live tables for the business date, the day close's archives for a closed day.

#include <span>
#include <vector>

#include "core/dates.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/documents.h"

class DailyRecords;

// The upper bound of a range that has no end yet: an open cashier, a running session.
inline constexpr int kOpenRangeEnd = 2147483647;

// Rows of the day whose abs_number lies in [from, to).
struct AbsRange {
  int from = 0;
  int to = kOpenRangeEnd;

  bool Holds(int abs_number) const { return from <= abs_number && abs_number < to; }
};

struct DayTables {
  DayNumber day = 0;
  std::vector<DocumentHeaderRow> documents;  // In process order.
  std::vector<DetailRow> lines;              // In process and sequence order.
  std::vector<FooterRow> payments;           // In process and sequence order.
  std::vector<CashierMovement> movements;
  std::vector<SessionOperation> sessions;  // In abs_number order.

  const DocumentHeaderRow* FindDocument(int process) const;
  std::span<const DetailRow> LinesOf(int process) const;
  std::span<const FooterRow> PaymentsOf(int process) const;
};

// Empty tables for a day whose records cannot be read.
DayTables ReadDayTables(const DailyRecords* records, DayNumber day);
DayTables ReadDayTables(DayNumber day);
