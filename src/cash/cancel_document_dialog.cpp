/*
 * Lists the sale lines of a document and lets the user mark those whose goods are waste. Each
 * line's sequence number is packed into its item code when the list is filled and unpacked from
 * the marked items on OK. The caller gets the set of those numbers; the records themselves are not
 * changed here.
 */
#include "cash/cancel_document_dialog.h"

#include "cash/daily_records.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/widgets.h"
#include "service/lines/line_data.h"
#include "shop/product_utilities.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

constexpr CommandCode kItemStep = 16;
constexpr CommandCode kItemBase = 15;

}  // namespace

std::optional<std::set<int>> CancelDocumentDialog(const DailyRecords& records, int process) {
  enum Command : CommandCode { kOk = 1, kCancel = 2, kToggle = 4, kMarkAll = 5, kList = 6 };
  const auto* details = static_cast<const Table<DetailRow>*>(records.fdocdetail());
  // Without a detail table the result is the same as after Cancel.
  if (details == nullptr) return std::nullopt;
  Window window({0, 0, 48, 38}, "Cancel Document");
  window.Centre();
  Lista lines(window, {1, 1, 35, 36}, "Cancelations with waste", kList);
  lines.SetStyle({ListStyle::kAmounts, ListStyle::kMarks});
  Botao toggle(window, {37, 1, 10, 6}, "Waste", kToggle, {Icon::kDeleteLine});
  Botao mark_all(window, {37, 8, 10, 6}, "All", kMarkAll, {Icon::kMarkAll}, 60);
  CancelButton cancel(window, {37, 24}, kCancel);
  OkButton ok(window, {37, 31}, kOk);
  lines.AttachMarkButton(toggle);
  // Sequence numbers run from 1, and the first missing or non-sale row ends the list, so lines
  // beyond it are not offered.
  for (int seq = 1;; ++seq) {
    const std::optional<DetailRow> row = details->FindByKey(process, seq);
    if (!row || !IsSaleOperation(row->operation_type)) break;
    const LineData part{.qnt = row->qnt,
                        .base_price = row->base_price,
                        .discount = row->discount,
                        .offer = row->offer};
    // A line whose product is gone still appears, with its bare quantity and "Invalid", so it can
    // be marked too.
    const std::optional<ProductRow> product = gtrlmart.FindByKey(row->product_code);
    const std::string text =
        product ? Format("%s %s", FormatProductQuantity(row->qnt, *product), product->short_name)
                : Format("%s %s", FormatDoubleShort(row->qnt), TranslateText("Invalid"));
    lines.AddItem({.text = text, .code = seq * kItemStep + kItemBase, .amount = NetValueOf(part)});
  }
  lines.SelectIndex(0);
  for (;;) {
    const CommandCode pressed = window.Run();
    if (pressed == kCancel) return std::nullopt;
    if (pressed == kToggle) lines.MarkFromButton();
    // Marks everything unless everything is marked already: with 2 of 5 marked it marks all, with
    // 5 of 5 it clears them.
    if (pressed == kMarkAll) lines.MarkAll(lines.CountMarked() < lines.size());
    if (pressed == kOk) {
      // An empty set means OK with no waste, which the caller can tell from the nullopt of Cancel.
      std::set<int> waste;
      for (const ListItem& item : lines.items()) {
        if (item.marked) waste.insert(static_cast<int>(item.code / kItemStep));
      }
      return waste;
    }
  }
}
