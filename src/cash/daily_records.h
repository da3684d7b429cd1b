#pragma once

// The document tables of one business day: the live tables for the business date, the copies that
// the day close archived in files\export for an earlier day. Reports, consultations, statistics
// and refunds all read a day through this.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dates.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/documents.h"

class tabela;
struct Mesa;
struct PaymentLine;

class DailyRecords {
 public:
  DailyRecords() = default;
  DailyRecords(const DailyRecords&) = delete;
  DailyRecords& operator=(const DailyRecords&) = delete;
  ~DailyRecords() { Close(); }

  // Opening the day that is open does nothing, so a screen may open on every refresh. A missing
  // archive gives an empty table; callers look at the row counts.
  void Open(DayNumber day);
  // Drops the archived copies; the live tables stay as they are.
  void Close();

  DayNumber day() const { return day_; }
  bool is_live() const { return live_; }

  // That day's table of the registered name ("files.data.session"), or of another of the live
  // table's names; null when the day has no such table. Writing into an archived copy and saving
  // it rewrites the archive file.
  tabela* FindTable(std::string_view name) const;

  // Every table of the day, in the order of the list of open tables, under its registered name.
  struct NamedTable {
    std::string_view name;
    tabela* table = nullptr;
  };
  std::vector<NamedTable> Tables() const;

  tabela* fdocheader() const { return shortcuts_.fdocheader; }
  tabela* fdochash() const { return shortcuts_.fdochash; }
  tabela* fdocdetail() const { return shortcuts_.fdocdetail; }
  tabela* fdocfooter() const { return shortcuts_.fdocfooter; }
  tabela* cashier() const { return shortcuts_.cashier; }
  tabela* session() const { return shortcuts_.session; }
  tabela* fdocorder() const { return shortcuts_.fdocorder; }

  // Loads a document of the day into a cleared table record: its header as the opening record,
  // its sale lines (a cancelled document's cancelled lines) as order lines with their add-ons, and,
  // when `payments` is given, at most 32 of its payments with their texts and tax numbers. A line
  // whose product is no longer in the product table loads as an ordinary line, as it was stored.
  // With `as_sale` every line loads as a sale. False, with the record cleared, when the day has no
  // such document.
  [[nodiscard]] bool LoadDocument(Mesa& context, int process,
                                  std::vector<PaymentLine>* payments = nullptr,
                                  bool as_sale = false) const;

 private:
  struct DayTable {
    const tabela* live = nullptr;
    std::unique_ptr<tabela> archived;  // Null for the business date.

    tabela* table() const { return archived ? archived.get() : const_cast<tabela*>(live); }
  };
  struct Shortcuts {
    tabela* fdocheader = nullptr;
    tabela* fdochash = nullptr;
    tabela* fdocdetail = nullptr;
    tabela* fdocfooter = nullptr;
    tabela* cashier = nullptr;
    tabela* session = nullptr;
    tabela* fdocorder = nullptr;
  };

  std::vector<DayTable> tables_;
  DayNumber day_ = 0;
  bool live_ = false;
  Shortcuts shortcuts_;
};

// The tables of a day, never null.
std::unique_ptr<DailyRecords> OpenDailyRecords(DayNumber day);

// The file in files\export under which a table of the dictionary is archived for a day at this
// store ("files\export\x1312180.002"); empty for a table without an archive letter.
std::string DayArchivePath(const tabela& table, DayNumber day,
                           std::string_view folder = "files\\export");

// The cashier movements of a document: the rows of operation + 100 numbered by the process, or,
// when there are none, those of the operation numbered by the document's number. At most
// `limit` of them; a negative limit takes all.
std::vector<CashierMovement> FindDocumentMovements(int operation, int process, int doc_number,
                                                   const DailyRecords& records, int limit = -1);
// The tax number of the document's first movement; empty when it has none.
std::string GetDocumentTaxNumber(const DocumentHeaderRow& header, const DailyRecords& records);
// Writes it into every movement of the document. The caller saves the day's cashier table.
void SetDocumentTaxNumber(const DocumentHeaderRow& header, const DailyRecords& records,
                          std::string_view tax_number);
// The document's movement with the lowest pay method of 1 to 9; none when there is no such one.
std::optional<CashierMovement> FindFirstMovementByPayMethod(int operation,
                                                            const DocumentHeaderRow& header,
                                                            const DailyRecords& records);

// "2013/12/18  WED".
std::string RecordDayText(DayNumber day);
