/*
 * Takes print jobs as device messages, queues them and prints the head job copy by copy, one step
 * for each Poll. Start has to run first: it reads the number of copies and refills the queue from
 * the spool files. Poll hands a copy to PrintCopy, sets awaiting_end_ through it, and counts the
 * copy in FinishCopy once the port is idle again. A finished job is deleted or moves to the kept
 * list, from which Reprint puts it back in the queue. On disk the parity of the spool sequence
 * tells the two lists apart: even waits, odd is kept.
 */
#include "printing/printers/printer_driver.h"

#include <algorithm>
#include <array>

#include "core/code_page.h"
#include "core/file.h"
#include "core/format.h"
#include "core/log.h"
#include "core/scheduler.h"
#include "core/text.h"
#include "core/translation.h"
#include "devices/driver_type.h"
#include "printing/page_layout.h"
#include "printing/print_job_send.h"
#include "printing/printer_error.h"
#include "printing/spool_file.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/site.h"

namespace {

constexpr int kMaxCopies = 10;
// A job longer than this is not printed again after a port error once a copy of it went out.
constexpr int kLongJobLines = 1000;
constexpr std::size_t kMaxJobMessage = 1'000'000;
constexpr int kPageWidth = 40;

// The test page's banner: ranges of peaks under a line.
// clang-format off
constexpr std::array<std::string_view, 20> kTestPageBanner = {
    "________________________________________",
    "   /\\      /\\      /\\      /\\      /\\   ",
    "  /  \\    /  \\    /  \\    /  \\    /  \\  ",
    " /    \\  /    \\  /    \\  /    \\  /    \\ ",
    "/______\\/______\\/______\\/______\\/______\\",
    "\\      /\\      /\\      /\\      /\\      /",
    " \\    /  \\    /  \\    /  \\    /  \\    / ",
    "  \\  /    \\  /    \\  /    \\  /    \\  /  ",
    "___\\/______\\/______\\/______\\/______\\/___",
    "   /\\      /\\      /\\      /\\      /\\   ",
    "  /  \\    /  \\    /  \\    /  \\    /  \\  ",
    " /    \\  /    \\  /    \\  /    \\  /    \\ ",
    "/______\\/______\\/______\\/______\\/______\\",
    "\\      /\\      /\\      /\\      /\\      /",
    " \\    /  \\    /  \\    /  \\    /  \\    / ",
    "  \\  /    \\  /    \\  /    \\  /    \\  /  ",
    "___\\/______\\/______\\/______\\/______\\/___",
    "   /\\      /\\      /\\      /\\      /\\   ",
    "  /  \\    /  \\    /  \\    /  \\    /  \\  ",
    " /    \\  /    \\  /    \\  /    \\  /    \\ ",
};
// clang-format on

std::string CodePageDumpLine(int first) {
  // A line fills the 40 columns of the page exactly: 6 for the two numbers, a space, 16
  // characters, a space and 16 more. For 128 it starts with "80 128".
  std::string line = Format("%02X %3d", first, first);
  line += ' ';
  for (int code = first; code < first + 16; ++code) line += static_cast<char>(code);
  line += ' ';
  for (int code = first + 16; code < first + 32; ++code) line += static_cast<char>(code);
  return line;
}

// The low 8 bits of a printer's instance, which name its spool files.
int SequenceAfterPrefix(std::string_view name) {
  // In a name without a folder find_last_of gives npos, and npos + 4 wraps round to 3, which skips
  // just the "i" and the two digits. A name that starts with "i07124." gives 124 either way.
  const std::size_t start = name.find_last_of("\\/") + 4;  // "\i" and the two printer digits.
  if (start >= name.size()) return -1;
  std::string_view rest = name.substr(start);
  const std::optional<std::int64_t> number = TakeInteger(rest);
  // The number must run right up to the dot and lie in 0 to 99999. LoadSpool passes over a name
  // that gives -1.
  if (!number || rest.empty() || rest.front() != '.' || *number < 0 || *number > 99999) return -1;
  return static_cast<int>(*number);
}

}  // namespace

void PrinterDriver::Render(const PrintJob&, bool) {}

void PrinterDriver::ClearQueues() {
  queue_.clear();
  kept_.clear();
}

void PrinterDriver::Start() {
  // LoadSpool appends to both lists, so without this a second Start would hold each spooled job
  // twice.
  ClearQueues();
  copies_ = std::clamp(settings.GetInt("COPIAS"), 1, kMaxCopies);
  copies_left_ = copies_;
  awaiting_end_ = false;
  reported_no_output_ = false;
  disk_spool_ = GetConfigInt("DISKPR", 1) != 0;
  if (disk_spool_) LoadSpool();
  kept_limit_ = settings.GetInt("BACKLOG");
}

// Refuses while jobs wait, unless forced. Kept jobs alone do not hold it up.
bool PrinterDriver::Stop(bool force) {
  if (!queue_.empty() && !force) return false;
  // The spool files stay, so that the next start prints what waits.
  ClearQueues();
  return true;
}

void PrinterDriver::LoadSpool() {
  struct Found {
    int sequence;
    std::string path;
  };
  std::vector<Found> files;
  for (const std::string& name : NetListDirectory(SpoolFilePattern(instance_id))) {
    const int sequence = SequenceAfterPrefix(name);
    if (sequence >= 0) files.push_back({sequence, SpoolFilePath(instance_id, sequence)});
  }
  // Oldest first, whatever order the folder gives.
  std::ranges::sort(files, {}, &Found::sequence);
  for (const Found& file : files) {
    const std::optional<Bytes> stream = ReadSpoolFile(file.path);
    PrintJob job;
    // A file that cannot be read or decoded is removed, or it would fail again at each start.
    if (!stream || !job.Deserialize(*stream)) {
      LogMessage(LogClass::kDevice, 1, "%s: dropping the spool file %s", name(), file.path);
      NetRemoveFile(file.path);
    } else {
      job.settings.printer = static_cast<std::int32_t>(InstanceNumber(instance_id));
      // The sequence comes from the file name and not from the stream, because MoveSpoolFile
      // renames a file without rewriting its contents. A job printed as 124 lies on disk as 125
      // and so returns to the kept list.
      job.settings.spool_sequence = file.sequence;
      (file.sequence % 2 ? kept_ : queue_).push_back(std::move(job));
    }
    QuickScheduler();
  }
}

void PrinterDriver::ReportError(std::uint8_t code) {
  SendPrinterError({.instance = static_cast<std::uint16_t>(InstanceNumber(instance_id)),
                    .code = code,
                    .name = settings.GetText(kDeviceNameKey)});
}

// Returns true when no job can move on: the queue is empty, the printer is on hold or there is no
// output. In every other case it returns false.
bool PrinterDriver::Poll() {
  const auto status = static_cast<PrinterStatus>(settings.GetInt("STATUS"));
  if (queue_.empty() || status == PrinterStatus::kHold) return true;
  PrintJob& job = queue_.front();

  switch (status) {
    case PrinterStatus::kNormal: break;
    case PrinterStatus::kRedirect:
      // A redirection that leads back here would send the job round for ever: it prints here.
      if (RedirectionReaches(settings.GetInt("REDIREC"),
                             static_cast<int>(InstanceNumber(instance_id)))) {
        break;
      }
      // Each pass counts as one copy, so the other printer gets every copy.
      job.Send(settings.GetInt("REDIREC"), nullptr);
      FinishCopy();
      return false;
    // Ignore and unknown status values count a copy without rendering it, so a job of three copies
    // leaves the queue after three calls.
    default: FinishCopy(); return false;
  }

  if (!HasOutput()) {
    // The job waits for a port; the operator hears of it once.
    if (!std::exchange(reported_no_output_, true)) {
      ReportError(static_cast<std::uint8_t>(PrinterErrorCode::kNotReady));
    }
    return true;
  }
  // Output is there again, so the next loss of it is reported anew.
  reported_no_output_ = false;

  // Classes 1 and 3 leave the job as it is until a later call. Class 0 is read through
  // awaiting_end_: when set, the copy rendered earlier has gone out and is counted; when clear,
  // the next copy is rendered.
  switch (device_state::Class(state)) {
    case 1:
    case 3: return false;
    case 2: {
      const std::uint32_t cause = device_state::Cause(state);
      // A port that cannot be opened is not a printer low on paper.
      ReportError(cause == device_state::kCauseCannotOpen
                      ? static_cast<std::uint8_t>(PrinterErrorCode::kNotReady)
                      : static_cast<std::uint8_t>(cause & 0xff));
      state = device_state::kReported | cause;
      // Clearing awaiting_end_ is what brings the copy out again: the next call in class 0 then
      // goes to PrintCopy and not to FinishCopy. copies_left_ is not touched, so the copy is still
      // owed.
      const bool rendered = std::exchange(awaiting_end_, false);
      // A rendered copy of 1001 body lines counts as printed here, while one of 1000 lines is
      // repeated.
      if (rendered && job.BodyLineCount() > kLongJobLines) {
        FinishCopy();
        return false;
      }
      // The half-sent copy is dropped at the port, and the whole copy is printed again once the
      // port works.
      if (const DeviceLink* port = input()) port->MessagePeer(PortControl::kDiscardOutput);
      return false;
    }
    case 0:
      if (std::exchange(awaiting_end_, false)) {
        FinishCopy();
      } else {
        PrintCopy(job);
      }
      return false;
    default: FinishCopy(); return false;
  }
}

void PrinterDriver::PrintCopy(const PrintJob& job) {
  const bool invert = settings.GetInt("INVERTE") != 0;
  const bool paged = settings.GetInt("IMPCARD") != 0 && settings.GetInt("PAGELINES") != 0;
  if (!invert && !paged) {
    Render(job, false);
  } else {
    // The changes go into a duplicate, because the queued job is rendered again for the next copy
    // or after a port error and would otherwise be inverted and paged a second time.
    PrintJob document = job;
    // Inverting comes first, so that page breaks and page numbers are laid over the document as it
    // will be printed.
    if (invert) InvertPrintJob(document);
    if (paged) {
      // The pager receives the full number of copies, so one Render carries them all: with three
      // copies, the next FinishCopy already finishes the job.
      PaginatePrintJob(document, {.page_lines = settings.GetInt("PAGELINES"),
                                  .copies = copies_,
                                  .trailing_lines = settings.GetInt("FOOTERLINES"),
                                  .leading_lines = settings.GetInt("HEADERLINES"),
                                  .page_number_format = TranslateText("Page %d/%d"),
                                  .width = kPageWidth});
      // The pages already repeat every copy.
      copies_left_ = 1;
    }
    Render(document, false);
  }
  // The end mark has to follow the last output of Render, since it closes the copy at the port.
  EndJobAtPort();
  awaiting_end_ = true;
}

void PrinterDriver::EndJobAtPort() const {
  if (const DeviceLink* port = input()) port->MessagePeer(PortControl::kEndOfJob);
}

void PrinterDriver::DropSpoolFile(const PrintJob& job) const {
  // Sequence 0 stands for a job without a spool file.
  if (job.settings.spool_sequence != 0) {
    NetRemoveFile(SpoolFilePath(instance_id, job.settings.spool_sequence));
  }
}

void PrinterDriver::MoveSpoolFile(PrintJob& job, int sequence) const {
  const int old_sequence = job.settings.spool_sequence;
  if (old_sequence == 0) return;
  if (!NetRenameFile(SpoolFilePath(instance_id, old_sequence),
                     SpoolFilePath(instance_id, sequence))) {
    LogMessage(LogClass::kDevice, 1, "%s: cannot rename the spool file of sequence %d", name(),
               old_sequence);
  }
  job.settings.spool_sequence = sequence;
}

void PrinterDriver::FinishCopy() {
  // While copies remain, the job stays at the head of the queue and the next Poll renders it
  // again.
  copies_left_ = std::max(copies_left_ - 1, 0);
  if (copies_left_ > 0) return;
  // This empties the head slot, so a reference to the head job, like the one in Poll, must not be
  // used after FinishCopy.
  PrintJob job = std::move(queue_.front());
  queue_.pop_front();
  if (job.settings.spool_sequence != 0) {
    // The file is marked under its present sequence, so this has to come before it is renamed or
    // removed below.
    MarkSpoolFilePrinted(instance_id, job.settings.spool_sequence);
  }
  if (kept_limit_ <= 0) {
    DropSpoolFile(job);
  } else {
    // An odd sequence marks a printed job kept for a reprint.
    if (job.settings.spool_sequence != 0) MoveSpoolFile(job, job.settings.spool_sequence + 1);
    kept_.push_back(std::move(job));
    // The oldest kept job goes first: with a limit of 2, the third printed job pushes out the
    // first one and its file.
    while (static_cast<int>(kept_.size()) > kept_limit_) {
      DropSpoolFile(kept_.front());
      kept_.pop_front();
    }
  }
  // Reached only when a job is finished, so the next one starts with the full number of copies.
  copies_left_ = copies_;
}

void PrinterDriver::QueueJob(ByteSpan message) {
  PrintJob job;
  // A message above kMaxJobMessage is cut to that length, and the job then stands or falls with
  // what Deserialize makes of the rest.
  if (!job.Deserialize(message.first(std::min(message.size(), kMaxJobMessage)))) {
    // The sender's spool file holds the same bytes, and would fail again at every start.
    DropSpoolFile(job);
    ReportError(static_cast<std::uint8_t>(PrinterErrorCode::kInvalidFile));
    return;
  }
  queue_.push_back(std::move(job));
}

void PrinterDriver::Reprint(ByteSpan message) {
  ByteReader reader(message);
  // The count follows the first four bytes of the message, whose first byte is the message kind.
  reader.Skip(4);
  const std::int32_t count = reader.I32();
  if (!reader.ok() || count <= 0) return;
  // The count may exceed what is kept: kReprintAll, 10000, with three kept jobs reprints three.
  const std::size_t reprinted = std::min(kept_.size(), static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < reprinted; ++i) {
    PrintJob job = std::move(kept_.front());
    kept_.pop_front();
    // Back to the even sequence, 125 to 124, so that a restart before the reprint finds the job
    // waiting. The jobs join the end of the queue, oldest first.
    if (job.settings.spool_sequence != 0) MoveSpoolFile(job, job.settings.spool_sequence - 1);
    queue_.push_back(std::move(job));
  }
}

int PrinterDriver::Message(ByteSpan bytes) {
  if (bytes.empty()) return 0;
  switch (static_cast<PrinterMessage>(bytes[0])) {
    case PrinterMessage::kPrintJob: QueueJob(bytes); break;
    case PrinterMessage::kTestPage: PrintTestPage(); break;
    case PrinterMessage::kReprint: Reprint(bytes); break;
    default: break;
  }
  return 0;
}

// The page goes straight to Render, past the queue, the status and the number of copies.
// awaiting_end_ is left alone, so the page is not counted as a copy of a queued job.
void PrinterDriver::PrintTestPage() {
  PrintJob page;
  page.AddCode(PrintJobCode::kStartDocument);
  for (const std::string_view line : kTestPageBanner) page.AddLine(line);
  for (int i = 0; i < 2; ++i) page.AddLine(std::string(kPageWidth, ' '));
  page.AddLine("            PRINTER TEST PAGE           ");
  page.AddCodeByte(PrintJobCode::kLineFeed);
  page.AddText("PRINTER: ");
  // Render is called with own_code_page and converts nothing, so the names are converted here.
  page.AddLine(ConvertCodePage(settings.GetText(kDeviceNameKey), "gastrel", "ascii"));
  page.AddText("WORKSTATION: ");
  const int terminal = settings.GetInt(kDeviceTerminalKey);
  const std::optional<TerminalRow> row = gtrltpos.FindByKey(terminal);
  page.AddLine(row ? ConvertCodePage(StrTrim(row->mpos_nome), "gastrel", "ascii")
                   : Format("N. %d", terminal));
  page.AddCodeByte(PrintJobCode::kLineFeed);
  page.AddLine("Codepage dump:");
  // Four lines of 32 codes cover 128 to 255.
  for (const int first : {128, 160, 192, 224}) page.AddLine(CodePageDumpLine(first));
  page.AddCodeByte(PrintJobCode::kEndDocument);
  // The dump must reach the printer as the bytes that it shows.
  Render(page, true);
  EndJobAtPort();
}
