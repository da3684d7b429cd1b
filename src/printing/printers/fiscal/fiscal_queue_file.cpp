#include "printing/printers/fiscal/fiscal_queue_file.h"

#include "core/digest.h"
#include "core/file.h"
#include "core/file_store.h"
#include "core/format.h"
#include "core/log.h"
#include "core/settings.h"
#include "printing/printers/fiscal/legal_printer.h"

namespace {

constexpr std::string_view kFolder = "temp";
constexpr std::string_view kExtension = ".que";
constexpr std::string_view kMark = "GFQ2";
// Before the payments were kept: its sales read theirs when the printer takes them.
constexpr std::string_view kMarkWithoutPayments = "GFQ1";
constexpr std::size_t kCheckSize = 4;

}  // namespace

std::string FiscalQueuePath(std::uint32_t instance_id) {
  return Format("temp\\fq%02d%08x%s", POSTO, instance_id, kExtension);
}

Bytes EncodeFiscalQueue(std::span<const FiscalWork* const> works) {
  ByteWriter writer;
  writer.Append(AsBytes(kMark)).U32(static_cast<std::uint32_t>(works.size()));
  for (const FiscalWork* work : works) {
    writer.I32(work->attempts).Block(work->message).U8(work->begun ? 1 : 0);
    if (!work->payments) {
      writer.I32(-1);
      continue;
    }
    writer.I32(static_cast<std::int32_t>(work->payments->size()));
    for (const FiscalPayment& payment : *work->payments) {
      writer.Double(payment.value).I32(payment.method);
    }
  }
  writer.U32(Crc32OfBuffer(writer.bytes()));
  return writer.Take();
}

std::optional<std::vector<FiscalWork>> DecodeFiscalQueue(ByteSpan bytes) {
  if (bytes.size() < kMark.size() + kCheckSize) return std::nullopt;
  const ByteSpan body = bytes.first(bytes.size() - kCheckSize);
  ByteReader check(bytes.last(kCheckSize));
  if (check.U32() != Crc32OfBuffer(body)) return std::nullopt;
  ByteReader reader(body);
  const std::string_view mark = AsText(reader.Take(kMark.size()));
  if (mark != kMark && mark != kMarkWithoutPayments) return std::nullopt;
  const bool with_payments = mark == kMark;
  const std::uint32_t count = reader.U32();
  std::vector<FiscalWork> works;
  for (std::uint32_t i = 0; i < count && reader.ok(); ++i) {
    FiscalWork work;
    work.attempts = reader.I32();
    const ByteSpan message = reader.Block();
    if (!reader.ok() || message.empty()) return std::nullopt;
    work.message.assign(message.begin(), message.end());
    work.begun = with_payments && reader.U8() != 0;
    const std::int32_t payments = with_payments ? reader.I32() : -1;
    if (payments >= 0) {
      work.payments.emplace();
      for (std::int32_t p = 0; p < payments && reader.ok(); ++p) {
        const double value = reader.Double();
        work.payments->push_back({value, reader.I32()});
      }
    }
    works.push_back(std::move(work));
  }
  if (!reader.ok() || reader.remaining() != 0) return std::nullopt;
  return works;
}

bool StoreFiscalQueue(std::uint32_t instance_id, std::span<const FiscalWork* const> works) {
  const std::string path = FiscalQueuePath(instance_id);
  if (works.empty()) return !LocalFiles().Exists(path) || LocalFiles().Remove(path);
  const Bytes bytes = EncodeFiscalQueue(works);
  if (ReplaceFile(path, AsText(bytes), FileFlag::kLocal)) return true;
  return LocalFiles().MakeFolder(kFolder) && ReplaceFile(path, AsText(bytes), FileFlag::kLocal);
}

std::optional<std::vector<FiscalWork>> LoadFiscalQueue(std::uint32_t instance_id) {
  const std::string path = FiscalQueuePath(instance_id);
  if (!LocalFiles().Exists(path)) return std::vector<FiscalWork>();
  const std::optional<std::string> contents =
      ReadWholeFile(path, Flags<FileFlag>{FileFlag::kLocal, FileFlag::kAsStored});
  std::optional<std::vector<FiscalWork>> works =
      contents ? DecodeFiscalQueue(AsBytes(*contents)) : std::nullopt;
  if (!works) {
    const std::string aside = path.substr(0, path.size() - kExtension.size()) + ".bad";
    if (!LocalFiles().Rename(path, aside)) {
      LogMessage(LogClass::kDebug, 1, "Fiscal printer queue %s cannot be set aside", path);
    }
  }
  return works;
}
