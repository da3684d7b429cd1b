#include "printing/spool_file.h"

#include "core/file.h"
#include "core/format.h"
#include "devices/device_message.h"
#include "printing/print_job_checksum.h"

namespace {

constexpr std::size_t kChecksumSize = 4;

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
