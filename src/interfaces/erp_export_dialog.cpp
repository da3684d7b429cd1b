// "Exportacao Primavera": the ERP's daily accounts of a range of archived days.

#include "cash/record_days_dialog.h"
#include "core/translation.h"
#include "interfaces/erp_daily_accounts.h"
#include "interfaces/export_progress_screen.h"
#include "interfaces/internal_plugins.h"
#include "screen/message_dialog.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/lista.h"
#include "screen/window.h"

namespace {

enum Command : CommandCode { kExport = 1, kCancel = 2 };

}  // namespace

void ExportErpDailyAccounts(DayNumber first, DayNumber last) {
  bool written = false;
  {
    ExportProgress progress;
    written =
        WriteErpDailyAccounts(first, last, [&progress](int percent) { progress.Show(percent); });
  }
  if (!written) {
    ShowErrorDialog(ErrorType::kFile,
                    TranslateText("The file %s could not be written", ErpExportPath(first, last)));
  }
}

void ErpExportDialog() {
  Window window({15, 10, 35, 30}, TranslateText("Exportacao Primavera"));
  Lista& from = window.Add<Lista>(CellRect{1, 1, 16, 21}, "Desde");
  Lista& to = window.Add<Lista>(CellRect{18, 1, 16, 21}, "Ate");
  FillRecordDaysList(from, true);
  FillRecordDaysList(to, true);
  window.Add<Botao>(CellRect{21, 23, 13, 6}, "  Exportar", kExport);
  window.Add<Botao>(CellRect{10, 23, 10, 6}, TranslateText("Cancel"), kCancel, ButtonFace{},
                    key::kEscape);
  for (;;) {
    const CommandCode command = window.Run();
    if (to.SelectedCode() < from.SelectedCode()) to.SelectCode(from.SelectedCode());
    if (command == kCancel) return;
    if (command == kExport) {
      const CommandCode first = from.SelectedCode();
      const CommandCode last = to.SelectedCode();
      window.hide();
      // Without an archived day there is nothing to export.
      if (first == kNoCommand || last == kNoCommand) return;
      ExportErpDailyAccounts(first, last);
      return;
    }
  }
}

void ShowErpExport() { ErpExportDialog(); }
