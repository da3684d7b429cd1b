#include "printing/print_job_send.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "core/file.h"
#include "core/format.h"
#include "core/log.h"
#include "core/program_end.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "devices/device_config.h"
#include "devices/device_message.h"
#include "printing/document_print_record.h"
#include "printing/spool_file.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/transaction.h"

std::int32_t SpoolCounter = 1;

namespace {

constexpr int kSequencesPerTerminal = 1000;
// The even sequences of a terminal.
constexpr int kCountersPerTerminal = kSequencesPerTerminal / 2;
// Where the counter digits of a listed spool file begin: "temp\i", two printer digits and two
// terminal digits.
constexpr std::size_t kCounterColumn = 10;

std::string PrinterName(int printer) {
  if (printer == 0) return {};
  const DriverInfo* info = FindDeviceInfo(PrinterInstance(printer));
  return info ? info->GetText("NAME") : std::string();
}

}  // namespace

void FindNextSpoolNumber() {
  std::set<int> counters;
  for (const std::string& name : NetListDirectory(Format("temp\\i??%02d*.000", POSTO))) {
    if (name.size() > kCounterColumn) {
      counters.insert(ParseInt(std::string_view(name).substr(kCounterColumn)) / 2);
    }
  }
  if (counters.empty()) {
    SpoolCounter = 1;
    return;
  }
  // Sequences come round after kCountersPerTerminal jobs, so the highest on disk need not be the
  // newest: that is the one before the widest stretch of free counters.
  int newest = *counters.rbegin();
  int widest = *counters.begin() + kCountersPerTerminal - newest;
  for (auto counter = counters.begin(); std::next(counter) != counters.end(); ++counter) {
    if (*std::next(counter) - *counter > widest) {
      widest = *std::next(counter) - *counter;
      newest = *counter;
    }
  }
  SpoolCounter = newest + 1;
}

int NextSpoolSequence() {
  if (GetConfigInt("DISKPR", 1) == 0) return 0;
  const int sequence =
      static_cast<int>((static_cast<std::int64_t>(SpoolCounter) * 2) % kSequencesPerTerminal) +
      POSTO * kSequencesPerTerminal;
  ++SpoolCounter;
  return sequence;
}

int NextFreeSpoolSequence(int printer) {
  const auto Named = [printer](int sequence) {
    return SpoolName{.printer = static_cast<std::uint32_t>(printer),
                     .sequence = static_cast<std::uint32_t>(sequence)};
  };
  const int first = NextSpoolSequence();
  if (first == 0 || !IsSpoolNameInUse(Named(first))) return first;
  // The sequences came round onto jobs that still wait or are kept, which keep their files: one
  // listing finds the next free name.
  std::set<std::string> taken;
  for (const std::string& name : NetListDirectory(Format("temp\\i%02d%02d*", printer, POSTO))) {
    taken.insert(ExtractFileName(name));
  }
  for (int tried = 1; tried < kCountersPerTerminal; ++tried) {
    const int sequence = NextSpoolSequence();
    if (std::ranges::none_of(SpoolFileNames(Named(sequence)),
                             [&taken](const std::string& name) { return taken.contains(name); })) {
      return sequence;
    }
  }
  return 0;
}

int GetPrinterRedirect(int printer) {
  if (printer == 0) return 0;
  DriverInfo info;
  GetDeviceInfoCopy(PrinterInstance(printer), info);
  switch (info.GetInt("STATUS")) {
    case 1: return 0;
    case 3: return info.GetInt("REDIREC");
    default: return printer;
  }
}

int ResolvePrinterRedirection(int printer) {
  int slow = printer;
  int fast = printer;
  for (;;) {
    const int next = GetPrinterRedirect(slow);
    if (next == 0) return 0;
    if (next == slow) return slow;
    slow = next;
    for (int step = 0; step < 2 && fast != 0; ++step) {
      const int further = GetPrinterRedirect(fast);
      fast = further == fast ? 0 : further;
    }
    if (slow == fast) return slow;
  }
}

bool RedirectionReaches(int from, int printer) {
  // Printers are numbered below 100, so a longer chain has closed a cycle.
  constexpr int kMostSteps = 100;
  int current = from;
  for (int step = 0; step < kMostSteps && current != 0; ++step) {
    if (current == printer) return true;
    const int next = GetPrinterRedirect(current);
    if (next == current) return false;
    current = next;
  }
  return false;
}

void LogPrintAudit(const PrintJob& job, int printer_used, int printer_asked,
                   const DocumentPrintRecord* record, const DriverInfo*) {
  if (!IsLogging(LogClass::kControl, 2)) return;
  const DocumentPrintRecord none;
  const DocumentPrintRecord& document = record ? *record : none;
  const std::string type =
      document.document_type.empty() ? TranslateText("OTHER") : document.document_type;
  const std::optional<EmployeeRow> employee = gtrlmemp.FindByKey(document.employee_code);
  LogMessage(LogClass::kControl, 2,
             "[AUTO] PRINT_START, pr_code:%d, orig_pr_code:%d, emp_code:%d, doc_type:%s [DESC] "
             "%s, %s:%s, %s:%s, %s:%s, %s:%s",
             printer_used, printer_asked, document.employee_code, type,
             TranslateText("Print start\acontrol data"),
             TranslateText("printer name\acontrol data"), PrinterName(printer_used),
             TranslateText("original printer name\acontrol data"), PrinterName(printer_asked),
             TranslateText("employee name\acontrol data"),
             employee ? StrTrim(employee->internal_name) : std::string(),
             TranslateText("doc type\acontrol data"), type);
  for (const std::string& line : job.RenderTextLines())
    LogMessage(LogClass::kControl, 2, "%s", line);
  LogMessage(LogClass::kControl, 2, "[AUTO] PRINT_END, [DESC] %s",
             TranslateText("Print end\acontrol data"));
}

void PrintJob::Send(int printer, const DocumentPrintRecord* record) {
  const int target = ResolvePrinterRedirection(printer);
  const DriverInfo* info = target == 0 ? nullptr : FindDeviceInfo(PrinterInstance(target));
  if (!info) {
    LogPrintAudit(*this, target, printer, record, info);
    return;
  }

  const std::int32_t remembered = settings.spool_sequence;
  settings.printer = target;
  settings.spool_sequence = NextFreeSpoolSequence(target);
  const Bytes stream = Serialize();
  if (stream.size() != SerializedSize()) FatalError("invalid print job!");
  const int sequence = settings.spool_sequence;
  settings.spool_sequence = remembered;
  // Without LURVEX this terminal keeps the spool file; with it, the printer's terminal does.
  const bool remote_spool = ProgramSettings.GetInt("LURVEX") != 0;
  const SpoolName spool{.printer = static_cast<std::uint32_t>(target),
                        .sequence = static_cast<std::uint32_t>(sequence)};
  const bool spooled_here = !remote_spool && sequence != 0;
  const std::optional<SpoolName> sent_spool =
      remote_spool && sequence != 0 ? std::optional<SpoolName>(spool) : std::nullopt;

  if (!IsTransactionOpen()) {
    LogPrintAudit(*this, target, printer, record, info);
    if (spooled_here && !WriteSpoolFile(stream, spool)) {
      LogMessage(LogClass::kDevice, 1, "The job for printer %d goes without its spool file",
                 target);
    }
    DeliverDeviceMessage(PrinterInstance(target), stream, sent_spool);
    return;
  }

  // Inside a transaction no paper comes out unless it is stored, and the paper of what is stored
  // comes out even after a crash right after the commit: the job's spool file is one of the
  // transaction's writes, so the journal's sync keeps it and a restart writes it again (see
  // spool_file.h).
  if (spooled_here && !RecordJournalChange(SpoolFileWrite(spool, stream))) return;
  std::optional<DocumentPrintRecord> document;
  if (record) document = *record;
  AfterCommit([job = *this, target, printer, document = std::move(document), stream, sent_spool] {
    LogPrintAudit(job, target, printer, document ? &*document : nullptr,
                  FindDeviceInfo(PrinterInstance(target)));
    DeliverDeviceMessage(PrinterInstance(target), stream, sent_spool);
  });
}
