#include "printing/spool_file.h"

#include <algorithm>
#include <cstddef>

#include "core/file.h"
#include "core/format.h"
#include "core/log.h"
#include "core/settings.h"
#include "core/text.h"
#include "printing/print_job_checksum.h"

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

std::string StoredMarksPath(SpoolName spool) {
  return Format("temp\\i%02d%02d.ok", spool.printer, spool.sequence / kSequencesPerTerminal);
}

std::uint32_t StoredMarkOffset(SpoolName spool) {
  return spool.sequence % kSequencesPerTerminal / 2 * kChecksumSize;
}

// Whether the marks hold the job's check value in the slot of its name.
bool IsMarkedStored(const std::optional<std::string>& marks, SpoolName spool, ByteSpan job) {
  const std::size_t offset = StoredMarkOffset(spool);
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

std::string WaitingSpoolPath(SpoolName spool) {
  return Format("temp\\i%02d%05d.new", spool.printer, spool.sequence);
}

FileWrite StoredMarkWrite(SpoolName spool, ByteSpan job) {
  return {.path = StoredMarksPath(spool),
          .mode = WriteMode::kInPlace,
          .offset = StoredMarkOffset(spool),
          .data = ByteWriter().U32(PrintJobChecksum(job)).Take()};
}

std::array<std::string, 3> SpoolFileNames(SpoolName spool) {
  return {Format("i%02d%05d.000", spool.printer, spool.sequence),
          Format("i%02d%05d.000", spool.printer, spool.sequence + 1),
          Format("i%02d%05d.new", spool.printer, spool.sequence)};
}

bool IsSpoolNameInUse(SpoolName spool) {
  return std::ranges::any_of(SpoolFileNames(spool), [](const std::string& name) {
    return NetFileExists("temp\\" + name);
  });
}

void SettleWaitingSpoolFiles() {
  for (const std::string& listed : NetListDirectory(Format("temp\\i??%02d*.new", POSTO))) {
    const std::optional<SpoolName> spool = SpoolNameOf(listed);
    if (!spool) continue;
    const std::string waiting = WaitingSpoolPath(*spool);
    const std::optional<Bytes> job = ReadSpoolFile(waiting);
    if (job && IsMarkedStored(ReadWholeFile(StoredMarksPath(*spool)), *spool, *job)) {
      if (!NetRenameFile(waiting, SpoolFilePath(*spool))) {
        LogMessage(LogClass::kDevice, 1, "%s could not be spooled", waiting);
      }
    } else {
      LogMessage(LogClass::kDevice, 1, "%s: its transaction was not stored, dropped", waiting);
      NetRemoveFile(waiting);
    }
  }
}
