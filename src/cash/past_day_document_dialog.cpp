#include "cash/past_day_document_dialog.h"

#include "cash/consulted_registers.h"
#include "cash/daily_records.h"
#include "cash/record_days_dialog.h"
#include "core/format.h"
#include "core/translation.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "service/closing/fiscal_doc_ref.h"
#include "service/request/line_list_screen.h"
#include "service/screens_above.h"
#include "service/tables/mesa.h"
#include "shop/cashier_movements.h"
#include "shop/document_series.h"
#include "shop/document_types.h"
#include "tabledb/dictionary/documents.h"

namespace {

enum Command : CommandCode {
  kOk = 1,
  kCancel = 2,
  kFind = 3,
  kReload = 4,
  kDocuments = 5,
  kLines = 6,
  kDays = 7
};

bool IsOffered(const DocumentHeaderRow& row, int excluded_type) {
  const int type = row.doc_type;
  if (row.canceled || type == excluded_type) return false;
  if (!(type == 1 || type == 2 || type == 3 || type == 5 || type == 6 ||
        (type >= 8 && type <= 18))) {
    return false;
  }
  // A refund refers to a sale: not to another refund, a credit note or an outside document.
  return excluded_type != kRefundType || (type != 8 && type != 17 && type != 18);
}

void FillDocuments(const DailyRecords& records, Lista& list, int excluded_type) {
  list.Clear();
  const auto* headers = static_cast<const Table<DocumentHeaderRow>*>(records.fdocheader());
  const auto* signatures = static_cast<const Table<FiscalDocRef>*>(records.fdochash());
  if (headers == nullptr || signatures == nullptr) return;
  for (const DocumentHeaderRow& row : *headers) {
    if (!IsOffered(row, excluded_type)) continue;
    list.AddItem({.text = Format("%s %s/%d", DocTypeLetters(row.doc_type),
                                 GetRowDocumentSeries(*signatures, row.process), row.doc_number),
                  .code = row.process,
                  .amount = row.total});
  }
  list.SelectIndex(0);
}

}  // namespace

bool SelectDocumentOfPastDay(Mesa& context, std::string_view title, std::string& fiscal_number,
                             std::string& tax_number, int excluded_type, int& process) {
  process = 0;
  tax_number.clear();
  Window window({0, 0, 56, 46}, TranslateText(title));
  window.Centre();
  Lista documents(window, {1, 1, 26, 37}, "", kDocuments);
  documents.SetStyle(ListStyle::kAmounts);
  Lista lines(window, {28, 1, 27, 23}, "", kLines);
  lines.SetStyle(ListStyle::kAmounts);
  TextBox number(window, {28, 25, 27}, "N#",
                 {.format = FieldFormat::kInteger, .code = kFind, .max_length = 9});
  Lista days(window, {28, 32, 20, 6}, "Days", kDays);
  Botao reload(window, {49, 32, 6, 6}, "Reload", kReload, {Icon::kReprint});
  CancelButton cancel(window, {32, 39}, kCancel);
  OkButton ok(window, {44, 39}, kOk);
  FillRecordDaysList(days, false);
  if (days.empty()) {
    ShowErrorDialog(ErrorType::kDatabase, "Registers do not exist.");
    return false;
  }
  DailyRecords records;
  bool reload_due = true;
  bool loaded = false;
  for (;;) {
    if (reload_due) {
      records.Open(static_cast<DayNumber>(days.SelectedCode()));
      FillDocuments(records, documents, excluded_type);
      reload_due = false;
    }
    loaded = documents.SelectedItem() != nullptr &&
             records.LoadDocument(context, static_cast<int>(documents.SelectedCode()));
    ShowTableLines(&lines, context, false);
    fiscal_number = loaded ? DocumentFiscalNumber(context.opening, records) : std::string();
    // Nothing is handed back until a document is loaded.
    ok.SetEnabled(loaded);
    const CommandCode pressed = window.Run({.exitable = true});
    if (ExitRequested()) {
      ClearEscape();
      fiscal_number.clear();
      return false;
    }
    switch (pressed) {
      case kCancel: fiscal_number.clear(); return false;
      case kReload: reload_due = true; break;
      case kFind: {
        const int wanted = static_cast<int>(number.GetNumber());
        const auto* headers = static_cast<const Table<DocumentHeaderRow>*>(records.fdocheader());
        for (const ListItem& item : documents.items()) {
          if (headers->RowOrEmpty(static_cast<int>(item.code)).doc_number == wanted) {
            documents.SelectCode(item.code);
            break;
          }
        }
        number.SetText("");
        break;
      }
      case kOk:
        if (!loaded) break;
        if (const auto* movements = static_cast<const Table<CashierMovement>*>(records.cashier())) {
          tax_number = FindDocumentByTypeAndNumber(*movements, context.opening);
        }
        process = context.opening.process;
        return true;
      default: break;
    }
  }
}

namespace {
const ScreenRegistration kRegistration{kPastDayDocumentScreen, SelectDocumentOfPastDay};
}  // namespace
