// "Exportacao Kitchen Minder": the kitchen system's files of a range of past days.

#include "core/translation.h"
#include "interfaces/export_progress_screen.h"
#include "interfaces/internal_plugins.h"
#include "interfaces/kitchen_system_files.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/text_box.h"
#include "screen/window.h"
#include "shop/business_day.h"

namespace {

enum Command : CommandCode { kExport = 1, kCancel = 2 };

}  // namespace

void ExportKitchenSystemRange(DayNumber first, DayNumber last) {
  ExportProgress progress;
  ExportKitchenSystemDays(first, last, [&progress](int percent) { progress.Show(percent); });
}

void KitchenSystemExportDialog() {
  Window window({15, 16, 35, 15}, TranslateText("Exportacao Kitchen Minder"));
  TextBox& initial = window.Add<TextBox>(CellSpan{1, 1, 16}, TranslateText("Initial Date"),
                                         TextBoxOptions{.format = FieldFormat::kDate});
  TextBox& final_date = window.Add<TextBox>(CellSpan{18, 1, 16}, TranslateText("Final Date"),
                                            TextBoxOptions{.format = FieldFormat::kDate});
  initial.SetDate(GetLogicDate());
  final_date.SetDate(GetLogicDate());
  window.Add<Botao>(CellRect{21, 8, 13, 6}, "  Exportar", kExport);
  window.Add<Botao>(CellRect{10, 8, 10, 6}, TranslateText("Cancel"), kCancel, ButtonFace{},
                    key::kEscape);
  for (;;) {
    const CommandCode command = window.Run();
    if (final_date.GetDate() < initial.GetDate()) final_date.SetDate(initial.GetDate());
    if (command == kCancel) return;
    if (command == kExport) {
      const DayNumber first = initial.GetDate();
      const DayNumber last = final_date.GetDate();
      window.hide();
      ExportKitchenSystemRange(first, last);
      return;
    }
  }
}

void ShowKitchenMinderExport() { KitchenSystemExportDialog(); }
