#include "printing/spool_file.h"

#include <algorithm>
#include <cstddef>

#include "core/file.h"
#include "core/format.h"
#include "core/log.h"
#include "core/settings.h"
#include "core/text.h"
#include "devices/print_job_checksum.h"

namespace {

constexpr std::size_t kChecksumSize = 4;
constexpr std::size_t kPrinterDigits = 2;
constexpr std::size_t kSequenceDigits = 5;
constexpr std::uint32_t kSequencesPerTerminal = 1000;

// "temp\i", the printer's two digits and the sequence's five, as NetListDirectory gives them.
std::optional<SpoolName> SpoolNameOf(std::string_view listed) {
  const std::string name = ExtractFileName(listed);
  if (name.size() < 1 + kPrinterDigits + kSequenceDigits || name[0] != 'i') return std::nullopt;
  const std::string_view digits =
      std::string_view(name).substr(1, kPrinterDigits + kSequenceDigits);
  for (const char digit : digits) {
    if (digit < '0' || digit > '9') return std::nullopt;
  }
  return SpoolName{
      .printer = static_cast<std::uint32_t>(ParseInt(digits.substr(0, kPrinterDigits))),
      .sequence = static_cast<std::uint32_t>(ParseInt(digits.substr(kPrinterDigits)))};
}

std::string PrintedMarksPath(SpoolName spool) {
  return Format("temp\\i%02d%02d.prn", spool.printer, spool.sequence / kSequencesPerTerminal);
}

std::uint32_t MarkOffset(SpoolName spool) {
  return spool.sequence % kSequencesPerTerminal / 2 * kChecksumSize;
}

// Whether the marks hold the job's check value in the slot of its name.
bool IsMarkedPrinted(const std::optional<std::string>& marks, SpoolName spool, ByteSpan job) {
  const std::size_t offset = MarkOffset(spool);
  if (!marks || marks->size() < offset + kChecksumSize) return false;
  ByteReader mark(AsBytes(*marks).subspan(offset, kChecksumSize));
  return mark.U32() == PrintJobChecksum(job);
}

}  // namespace

std::string SpoolFilePattern(std::uint32_t printer_instance) {
  return Format("temp\\i%02d*.000", static_cast<int>(printer_instance & 0xFF));
}

std::string SpoolFilePath(std::uint32_t printer_instance, int sequence) {
  return SpoolFilePath(SpoolName{.printer = printer_instance & 0xFF,
                                 .sequence = static_cast<std::uint32_t>(sequence)});
}

std::optional<Bytes> ReadSpoolFile(const std::string& path) {
  File file(path, FileMode::kRead);
  if (!file.is_open() || file.size() <= static_cast<std::int64_t>(kChecksumSize)) {
    return std::nullopt;
  }
  Bytes bytes(static_cast<std::size_t>(file.size()));
  if (file.Read(bytes) != bytes.size() || file.read_failed()) return std::nullopt;
  const ByteSpan job = ByteSpan(bytes).first(bytes.size() - kChecksumSize);
  ByteReader stored(ByteSpan(bytes).last(kChecksumSize));
  if (stored.U32() != PrintJobChecksum(job)) return std::nullopt;
  bytes.resize(job.size());
  return bytes;
}

FileWrite SpoolFileWrite(SpoolName spool, ByteSpan job) {
  return {.path = SpoolFilePath(spool), .mode = WriteMode::kWholeFile, .data = SpoolFileBytes(job)};
}

void MarkSpoolFilePrinted(std::uint32_t printer_instance, int sequence) {
  const SpoolName spool{.printer = printer_instance & 0xFF,
                        .sequence = static_cast<std::uint32_t>(sequence)};
  // The file's own check value, as a restart would read it.
  File job(SpoolFilePath(spool), FileMode::kRead);
  if (!job.is_open() || job.size() <= static_cast<std::int64_t>(kChecksumSize)) return;
  Bytes check(kChecksumSize);
  job.Seek(job.size() - static_cast<std::int64_t>(kChecksumSize));
  if (job.Read(check) != check.size() || job.read_failed()) return;
  File marks(PrintedMarksPath(spool), FileMode::kUpdate);
  marks.Seek(MarkOffset(spool));
  if (!marks.is_open() || !marks.Write(check) || !marks.Commit()) {
    LogMessage(LogClass::kDevice, 1, "%s: a restart before the next checkpoint prints it again",
               SpoolFilePath(spool));
  }
}

std::array<std::string, 2> SpoolFileNames(SpoolName spool) {
  return {Format("i%02d%05d.000", spool.printer, spool.sequence),
          Format("i%02d%05d.000", spool.printer, spool.sequence + 1)};
}

bool IsSpoolNameInUse(SpoolName spool) {
  // One listing answers for both names: a look-up of a name that is missing lists the folder
  // anyway, to match the name's case.
  const std::vector<std::string> listed = NetListDirectory(
      Format("temp\\i%02d*.000", spool.printer), {EntryKind::kFiles, EntryKind::kFolders});
  return std::ranges::any_of(SpoolFileNames(spool), [&listed](const std::string& name) {
    return std::ranges::binary_search(listed, "temp\\" + name);
  });
}

void SettlePrintedSpoolFiles() {
  for (const std::string& listed : NetListDirectory(Format("temp\\i??%02d*.000", POSTO))) {
    const std::optional<SpoolName> spool = SpoolNameOf(listed);
    if (!spool || spool->sequence % 2 != 0) continue;
    const std::string path = SpoolFilePath(*spool);
    const std::optional<Bytes> job = ReadSpoolFile(path);
    if (job && IsMarkedPrinted(ReadWholeFile(PrintedMarksPath(*spool)), *spool, *job)) {
      LogMessage(LogClass::kDevice, 1, "%s: printed before the restart, dropped", path);
      NetRemoveFile(path);
    }
  }
}
