#include "printing/spool_file.h"

#include <algorithm>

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

std::string StoredMarkPath(SpoolName spool) {
  return Format("temp\\i%02d%05d.ok", spool.printer, spool.sequence);
}

Bytes StoredMark(ByteSpan job) { return ByteWriter().U32(PrintJobChecksum(job)).Take(); }

bool IsSpoolNameInUse(SpoolName spool) {
  const SpoolName kept{.printer = spool.printer, .sequence = spool.sequence + 1};
  return NetFileExists(SpoolFilePath(spool)) || NetFileExists(SpoolFilePath(kept)) ||
         NetFileExists(WaitingSpoolPath(spool));
}

void SettleWaitingSpoolFiles() {
  for (const std::string& listed : NetListDirectory(Format("temp\\i??%02d*.new", POSTO))) {
    const std::optional<SpoolName> spool = SpoolNameOf(listed);
    if (!spool) continue;
    const std::string waiting = WaitingSpoolPath(*spool);
    const std::optional<Bytes> job = ReadSpoolFile(waiting);
    const std::optional<std::string> mark = ReadWholeFile(StoredMarkPath(*spool));
    // A mark left by an older job of the same name holds another check value.
    const bool stored = job && mark && std::ranges::equal(AsBytes(*mark), StoredMark(*job));
    if (stored) {
      if (!NetRenameFile(waiting, SpoolFilePath(*spool))) {
        LogMessage(LogClass::kDevice, 1, "%s could not be spooled", waiting);
      }
    } else {
      LogMessage(LogClass::kDevice, 1, "%s: its transaction was not stored, dropped", waiting);
      NetRemoveFile(waiting);
    }
  }
  for (const std::string& listed : NetListDirectory(Format("temp\\i??%02d*.ok", POSTO))) {
    NetRemoveFile("temp\\" + ExtractFileName(listed));
  }
}
