/*
 * Moves order lines between two tables, whole or by quantity, and keeps each side's selected row
 * valid. A command becomes a transfer kind, which sets the direction and chooses between moving
 * the whole list at once and moving pieces of the selected line. Pieces are merged as they arrive,
 * whereas a whole list is appended first and merged afterwards, with different default flags.
 * Totals are recomputed on both sides, so callers need not do it.
 */
#include "service/closing/line_transfer.h"

#include <cmath>
#include <set>

#include "core/settings.h"
#include "screen/display.h"
#include "service/lines/lista_detalhe.h"
#include "service/tables/mesa.h"
#include "shop/area_options.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

constexpr int kDefaultTransferMerge = 112;

// The place kept after a move, else the last row; the first row of a list that had none.
void KeepPlace(TransferSelection& selection, const ListaDetalhe& lines) {
  // The row is read again from the current list, since a move can remove or merge rows; the place
  // is clamped to the last one.
  const std::vector<LineRow> rows = lines.Rows(false);
  if (rows.empty()) {
    selection = {};
    return;
  }
  selection.place = std::min(std::max(selection.place, 0), static_cast<int>(rows.size()) - 1);
  selection.row = rows[selection.place];
}

void Arrive(Mesa& table, LinhaDetalhe line) {
  if (table.keep_lines_apart || table.AreaFlags().Has(AreaOption::kDoNotGroupDetails)) {
    table.lines.AppendAndRecompute(std::move(line));
  } else {
    table.lines.AddOrMerge(std::move(line), TransferMergeFlags());
  }
}

}  // namespace

MergeFlags TransferMergeFlags() {
  return MergeFlags::FromBits(ProgramSettings.Exists("MERGE_TRANSFER")
                                  ? ProgramSettings.GetInt("MERGE_TRANSFER")
                                  : kDefaultTransferMerge);
}

// Without the setting this yields no flags, unlike the default of single-piece transfers.
MergeFlags GiveBackMergeFlags() {
  return MergeFlags::FromBits(
      ProgramSettings.Exists("MERGE_TRANSFER") ? ProgramSettings.GetInt("MERGE_TRANSFER") : 0);
}

// Returns what really moved, which is less than asked when the line holds less, and 0 for an index
// outside the list. The quantity must be positive; TransferLines checks that before calling.
double MoveLineQuantity(Mesa& destination, int line_index, ListaDetalhe& source, double quantity) {
  if (line_index < 0 || line_index >= source.size()) return 0;
  LinhaDetalhe& line = source.lines[line_index];
  double moved = 0;
  // Splits only when something would remain. Asking 3 of a line of 3, or 5 of it, moves the whole
  // line with its add-ons.
  if (line.qnt - quantity > kQuantityEpsilon) {
    LinhaDetalhe piece = line;
    piece.addons.clear();
    piece.qnt = quantity;
    // Taken before the line is reduced. Moving 1 of 3 gives a share of 1/3, so an ordinary add-on
    // of 3 sends 1 and keeps 2.
    const double share = quantity / line.qnt;
    std::set<int> served_sizes;
    for (LineData& addon : line.addons) {
      const auto product = gtrlmart.FindByKey(addon.product_code);
      const bool once_per_line = product && product->product_type == ProductType::kAddOn;
      LineData given = addon;
      if (once_per_line) {
        // It goes whole with the first piece, once for its size.
        if (served_sizes.contains(product->product_size)) continue;
        served_sizes.insert(product->product_size);
      } else {
        given.qnt = addon.qnt * share;
      }
      addon.qnt -= given.qnt;
      if (std::abs(given.qnt) >= kQuantityEpsilon) piece.addons.push_back(std::move(given));
    }
    // Removes add-ons that were given away entirely, so that the remaining line does not carry
    // them at zero.
    std::erase_if(line.addons,
                  [](const LineData& addon) { return std::abs(addon.qnt) < kQuantityEpsilon; });
    line.qnt -= quantity;
    source.Recompute();
    moved = quantity;
    Arrive(destination, std::move(piece));
  } else {
    // Read before the removal, which ends the life of the line this reference names.
    moved = line.qnt;
    Arrive(destination, source.RemoveAndRecompute(line_index));
  }
  return moved;
}

double MoveSelectedLine(Mesa& destination, TransferSelection& destination_selection,
                        TransferSelection& source_selection, Mesa& source, double quantity) {
  if (source.lines.empty()) return 0;
  // When the selected row matches no line, the first line is moved.
  const int index = source.lines.SelectedLine(source_selection.row).value_or(0);
  const double moved = MoveLineQuantity(destination, index, source.lines, quantity);
  KeepPlace(source_selection, source.lines);
  KeepPlace(destination_selection, destination.lines);
  return moved;
}

void MoveAllLines(Mesa& destination, TransferSelection& destination_selection,
                  TransferSelection& source_selection, Mesa& source) {
  // Lines are spliced in without recomputing, so both lists are recomputed once afterwards, before
  // equal lines are merged.
  for (LinhaDetalhe& line : source.lines.lines) destination.lines.lines.push_back(std::move(line));
  source.lines.FreeLines();
  source.lines.Recompute();
  destination.lines.Recompute();
  if (!destination.keep_lines_apart) destination.MergeEqualLinesOfArea(GiveBackMergeFlags());
  KeepPlace(source_selection, source.lines);
  KeepPlace(destination_selection, destination.lines);
}

std::optional<TransferKind> TransferKindOfCommand(long long command) {
  // The range check keeps the cast below from producing a kind that does not exist.
  if (command < 1 || command > 4) return std::nullopt;
  return static_cast<TransferKind>(command);
}

bool Mesa::TransferLines(TransferKind kind, TransferSelections& selections, Mesa& left, Mesa& right,
                         double quantity, bool repeat) {
  const bool to_right = kind == TransferKind::kAllToRight || kind == TransferKind::kSelectedToRight;
  Mesa& source = to_right ? left : right;
  Mesa& destination = to_right ? right : left;
  TransferSelection& source_selection = to_right ? selections.left : selections.right;
  TransferSelection& destination_selection = to_right ? selections.right : selections.left;
  if (source.lines.empty()) return false;
  // Moving all to the right with repeat set goes piece by piece instead of as one list; moving all
  // to the left ignores repeat.
  const bool selected = kind == TransferKind::kSelectedToRight ||
                        kind == TransferKind::kSelectedToLeft ||
                        (kind == TransferKind::kAllToRight && repeat);
  if (!selected) {
    MoveAllLines(destination, destination_selection, source_selection, source);
    selections.moved = true;
    return true;
  }
  // A typed quantity of nothing, or less, would raise the source line or never end.
  if (quantity < kQuantityEpsilon) {
    Beep();
    return false;
  }
  bool short_moved = false;
  // Repeats until the source is empty. A line of 5 moved by 2 goes as 2, 2 and 1; the last piece
  // is short, so the result is a beep and false although everything has moved.
  do {
    const double moved =
        MoveSelectedLine(destination, destination_selection, source_selection, source, quantity);
    selections.moved = true;
    if (moved < quantity - kQuantityEpsilon) short_moved = true;
  } while (repeat && kind == TransferKind::kAllToRight && !source.lines.empty());
  if (short_moved) Beep();
  return !short_moved;
}

void Mesa::MergeEqualLinesOfArea(MergeFlags flags) {
  if (AreaFlags().Has(AreaOption::kDoNotGroupDetails)) return;
  lines.MergeEqualLines(flags);
}

bool ReasonRequired(const Mesa& table) {
  return GetAreaOptionValue(table.area(), AreaSetting::kReasonForAuxiliaryDocuments, 0) != 0;
}

Mesa WorkingCopy(const Mesa& table, bool with_lines) {
  Mesa copy;
  copy.Reset(table.number(), table.area(), true);
  table.CopyTo(copy);
  // Without lines, the cancellations go too, leaving only the rest of the table's data in the
  // copy.
  if (!with_lines) {
    copy.lines.FreeLines();
    copy.cancellations.FreeLines();
  }
  return copy;
}
