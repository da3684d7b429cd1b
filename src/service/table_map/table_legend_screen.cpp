#include "service/table_map/table_legend_screen.h"

#include <array>
#include <string_view>

#include "screen/widgets/botao.h"
#include "screen/window.h"

namespace {

struct LegendEntry {
  TableLook look;
  std::string_view name;
};

// A table closed today, paid or emptied by a transfer, is one state of its record.
constexpr std::array<LegendEntry, 5> kEntries = {{
    {TableLook::kFree, "Free"},
    {TableLook::kOpen, "Open"},
    {TableLook::kSubtotalPrinted, "Sub-total printed"},
    {TableLook::kUsedToday, "Closed today"},
    {TableLook::kReserved, "Reserved"},
}};

}  // namespace

void AddTableLegend(Window& window, CellRect area) {
  const int step = area.height / static_cast<int>(kEntries.size());
  for (std::size_t i = 0; i < kEntries.size(); ++i) {
    Botao& tile = window.Add<Botao>(
        CellRect{area.x, area.y + static_cast<int>(i) * step, area.width, step - 1},
        kEntries[i].name, kNoCommand);
    tile.SetMode(ButtonMode::kTable);
    tile.SetTableLook(kEntries[i].look);
    tile.SetFont(FontSize::kSmall);
  }
}
