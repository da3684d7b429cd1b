#include "backoffice/system/maintenance_visit.h"

#include "backoffice/system/maintenance_access.h"
#include "core/clock.h"
#include "core/company.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/settings.h"
#include "core/translation.h"
#include "network/network_startup.h"
#include "printing/print_job.h"
#include "printing/system_printer.h"
#include "shop/day_close_participants.h"
#include "shop/startup_defaults.h"
#include "tabledb/config_keys.h"

namespace {

constexpr std::string_view kVisitKey = "MANUTC";

std::string NowText() {
  const DayAndTime now = GetNowSplit();
  return Format("%s %02d:%02d", DateToText(now.day), now.time.hour, now.time.minute);
}

void AddCopy(PrintJob& job, std::string_view started, const DayAndTime& finished,
             std::string_view closing_text) {
  // Starting a document empties the job, so the second copy only marks its start.
  if (job.empty()) {
    job.AddCode(PrintJobCode::kStartDocument);
  } else {
    job.AddCodeByte(PrintJobCode::kStartDocument);
  }
  job.AddCentredLine(Company.name);
  job.AddCode(PrintJobCode::kLineFeed);
  job.AddDoubleCentredLine(TranslateText("MAINTENANCE\aLEN C20"));
  job.AddCode(PrintJobCode::kLineFeed);
  job.AddCode(PrintJobCode::kLineFeed);
  job.AddLine(TranslateText("Started : %s\aLEN 40", started));
  job.AddCode(PrintJobCode::kLineFeed);
  job.AddLine(TranslateText("Finished:\aLEN 40"));
  job.AddCode(PrintJobCode::kLineFeed);
  // Room for the technician to write down the work done.
  for (int i = 0; i < 10; ++i) {
    job.AddSeparatorLine(1);
    job.AddCode(PrintJobCode::kLineFeed);
  }
  job.AddLine(TranslateText("Exit   : %s %02d:%02d\aLEN 40", DateToText(finished.day),
                            finished.time.hour, finished.time.minute));
  job.AddCode(PrintJobCode::kLineFeed);
  job.AddMultilineText(TranslateText(closing_text));
  job.AddCode(PrintJobCode::kEndDocument);
}

}  // namespace

bool MaintenanceVisitActive() { return FindConfigInt(kVisitKey, POSTO).value_or(0) != 0; }

void SetMaintenanceStart() {
  ConfigKeyRow row{.codigo = POSTO, .tipo = std::string(kVisitKey)};
  row.dscr = EncodeMaintenanceStart(NowText());
  row.valor = 1;
  (void)(gtrlsc01.InsertOrUpdate(row) && gtrlsc01.Save());
}

PrintJob BuildMaintenanceDocument(std::string_view started, const DayAndTime& finished) {
  PrintJob job;
  AddCopy(job, started, finished, "[maintenance doc technician]");
  AddCopy(job, started, finished, "[maintenance doc client]");
  return job;
}

void EndMaintenanceVisit(bool print) {
  const std::optional<ConfigKeyRow> row = gtrlsc01.FindByKey(POSTO, std::string(kVisitKey));
  if (!row || row->valor == 0) return;
  if (print) {
    PrintJob job = BuildMaintenanceDocument(DecodeMaintenanceStart(row->dscr), GetNowSplit());
    job.Send(GetSystemPrinter(), nullptr);
  }
  ConfigKeyRow closed = *row;
  closed.valor = 0;
  closed.dscr.clear();
  (void)(gtrlsc01.InsertOrUpdate(closed) && gtrlsc01.Save());
}

namespace {
// With MNTTOT a technician's visit still open ends at the day close, and its report is printed.
const DayCloseParticipant kEndVisit{DayCloseStage::kCloseOpenWork, "Maintenance visit",
                                    [](const DayClose&) {
                                      if (IsConfigOn("MNTTOT")) EndMaintenanceVisit();
                                      return true;
                                    }};

// So does one open on another terminal when the server warns that the day is closing.
const DayClosingWarningReaction kEndVisitOnWarning{
    "Maintenance visit", [] {
      if (IsConfigOn("MNTTOT") && StartupDefaults.maintenance_open) EndMaintenanceVisit();
    }};
}  // namespace
