#include "service/closing/line_transfer.h"

#include <cmath>
#include <set>

#include "core/settings.h"
#include "screen/display.h"
#include "screen/widgets/lista.h"
#include "service/lines/line_list_screen.h"
#include "service/lines/lista_detalhe.h"
#include "service/tables/mesa.h"
#include "shop/area_options.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

constexpr int kDefaultTransferMerge = 112;

// Keeps the list's place across a refill.
void Show(const Mesa& table, Lista* widget, bool hide_marked) {
  if (widget == nullptr) return;
  const int selected = widget->selected_index();
  ShowTableLines(widget, table, hide_marked);
  if (selected >= 0 && !widget->SelectIndex(selected)) widget->SelectIndex(widget->size() - 1);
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

MergeFlags GiveBackMergeFlags() {
  return MergeFlags::FromBits(
      ProgramSettings.Exists("MERGE_TRANSFER") ? ProgramSettings.GetInt("MERGE_TRANSFER") : 0);
}

double MoveLineQuantity(Mesa& destination, int line_index, ListaDetalhe& source, double quantity) {
  if (line_index < 0 || line_index >= source.size()) return 0;
  LinhaDetalhe& line = source.lines[line_index];
  double moved = 0;
  if (line.qnt - quantity > kQuantityEpsilon) {
    LinhaDetalhe piece = line;
    piece.addons.clear();
    piece.qnt = quantity;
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
    std::erase_if(line.addons,
                  [](const LineData& addon) { return std::abs(addon.qnt) < kQuantityEpsilon; });
    line.qnt -= quantity;
    source.Recompute();
    moved = quantity;
    Arrive(destination, std::move(piece));
  } else {
    moved = line.qnt;
    Arrive(destination, source.RemoveAndRecompute(line_index));
  }
  return moved;
}

double MoveSelectedLine(Mesa& destination, Lista* destination_widget, Lista* source_widget,
                        Mesa& source, double quantity, bool hide_marked) {
  if (source.lines.empty()) return 0;
  const int index =
      source.lines.SelectedLine(SelectedLineRow(source_widget, source.lines)).value_or(0);
  const double moved = MoveLineQuantity(destination, index, source.lines, quantity);
  Show(source, source_widget, hide_marked);
  Show(destination, destination_widget, hide_marked);
  return moved;
}

void MoveAllLines(Mesa& destination, Lista* destination_widget, Lista* source_widget, Mesa& source,
                  bool hide_marked) {
  for (LinhaDetalhe& line : source.lines.lines) destination.lines.lines.push_back(std::move(line));
  source.lines.FreeLines();
  source.lines.Recompute();
  destination.lines.Recompute();
  if (!destination.keep_lines_apart &&
      !destination.AreaFlags().Has(AreaOption::kDoNotGroupDetails)) {
    destination.lines.MergeEqualLines(GiveBackMergeFlags());
  }
  Show(source, source_widget, hide_marked);
  Show(destination, destination_widget, hide_marked);
}

std::optional<TransferKind> TransferKindOfCommand(long long command) {
  if (command < 1 || command > 4) return std::nullopt;
  return static_cast<TransferKind>(command);
}

bool Mesa::TransferLines(TransferKind kind, Lista* left_widget, Lista* right_widget, Mesa& left,
                         Mesa& right, double quantity, bool repeat) {
  const bool hide_marked = false;
  const bool to_right = kind == TransferKind::kAllToRight || kind == TransferKind::kSelectedToRight;
  Mesa& source = to_right ? left : right;
  Mesa& destination = to_right ? right : left;
  Lista* source_widget = to_right ? left_widget : right_widget;
  Lista* destination_widget = to_right ? right_widget : left_widget;
  if (source.lines.empty()) return false;
  const bool selected = kind == TransferKind::kSelectedToRight ||
                        kind == TransferKind::kSelectedToLeft ||
                        (kind == TransferKind::kAllToRight && repeat);
  if (!selected) {
    MoveAllLines(destination, destination_widget, source_widget, source, hide_marked);
    return true;
  }
  // A typed quantity of nothing, or less, would raise the source line or never end.
  if (quantity < kQuantityEpsilon) {
    Beep();
    return false;
  }
  bool short_moved = false;
  do {
    const double moved = MoveSelectedLine(destination, destination_widget, source_widget, source,
                                          quantity, hide_marked);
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
  if (!with_lines) {
    copy.lines.FreeLines();
    copy.cancellations.FreeLines();
  }
  return copy;
}
