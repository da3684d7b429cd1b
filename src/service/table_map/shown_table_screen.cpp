/*
 * Ties widgets to a table's record: a watch redraws a button's face, or a list of lines and a
 * total, when the record changes, and ending the watch ends the tie.
 */
#include "service/table_map/shown_table_screen.h"

#include "screen/widgets/botao.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/text_box.h"
#include "service/request/line_list_screen.h"
#include "service/tables/mesa.h"

namespace {

TableLook LookOf(const TableFace& face) {
  // A reservation hides the status, even that of an open table.
  if (face.reserved) return TableLook::kReserved;
  switch (face.status) {
    case TableStatus::kOpen: return TableLook::kOpen;
    case TableStatus::kSubtotalPrinted: return TableLook::kSubtotalPrinted;
    case TableStatus::kUsedToday: return TableLook::kUsedToday;
    case TableStatus::kUnused: break;
  }
  return TableLook::kFree;
}

}  // namespace

void ShowTableFace(Botao& button, const TableFace& face) {
  // A reservation's client has a caption of its own to fit.
  button.SetFont(face.reserved ? FontSize::kTiny : FontSize::kNormal);
  button.SetTableLook(LookOf(face));
  button.SetCaption(face.caption);
  button.SetEnabled(face.enabled);
}

MesaWatch WatchTableButton(Botao& button, int table_number, int employee_code) {
  // The watch refers to the button, so the button must outlive it.
  return MesaWatch(table_number, [&button, employee_code](const Mesa& table) {
    ShowTableFace(button, table.Face(employee_code));
  });
}

void ShownTable::Show(int table_number) {
  // Done before the look-up, so an unknown number still takes the former table off the widgets.
  Leave();
  if (FindMesa(table_number) == nullptr) return;
  watch_.emplace(table_number, [this](const Mesa& table) {
    ShowTableLines(lines_, table, false);
    if (total_ != nullptr) total_->SetNumber(table.ShownTotal());
  });
}

void ShownTable::Leave() {
  // With nothing shown the widgets are not touched.
  if (!watch_) return;
  watch_.reset();
  if (lines_ != nullptr) lines_->Clear();
  if (total_ != nullptr) total_->SetText("");
}
