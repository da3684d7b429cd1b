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
  const int count = static_cast<int>(kEntries.size());
  // Along the longer side of the area.
  const bool across = area.width > 3 * area.height;
  const int step = (across ? area.width + 1 : area.height) / count;
  for (int i = 0; i < count; ++i) {
    const CellRect place = across ? CellRect{area.x + i * step, area.y, step - 1, area.height}
                                  : CellRect{area.x, area.y + i * step, area.width, step - 1};
    Botao& tile = window.Add<Botao>(place, kEntries[static_cast<std::size_t>(i)].name, kNoCommand);
    tile.SetMode(ButtonMode::kTable);
    tile.SetTableLook(kEntries[static_cast<std::size_t>(i)].look);
    tile.SetFont(FontSize::kSmall);
  }
}
