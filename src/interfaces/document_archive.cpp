#include "interfaces/document_archive.h"

#include "core/company.h"
#include "core/dates.h"
#include "core/error_queue.h"
#include "core/file.h"
#include "core/format.h"
#include "core/log.h"
#include "core/settings.h"
#include "core/translation.h"
#include "network/message_types.h"
#include "network/terminal_network.h"
#include "printing/print_job.h"
#include "shop/business_day.h"
#include "shop/cashier_movements.h"
#include "shop/document_series.h"
#include "shop/store_number.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/transaction.h"

namespace {

constexpr std::size_t kRecordHeadSize = 20;
constexpr std::size_t kMessageHeadSize = 28;
constexpr std::uint32_t kRecordMark = 0xDEADBE00;

constexpr PackedDate kCodedKindsFrom{.year = 2013, .month = 1, .day = 1};
// The type 18 credit note is archived with the kind 0; its text is that of the other credit note.
constexpr char kCreditNoteKind = 'R';

bool IsFileHolder() { return IsServerTerminal(); }

struct ArchiveHead {
  char kind = 0;
  int parameter = 0;
  int number = 0;
  int process = 0;
  std::uint32_t length = 0;
  int code = 0;
};

Bytes SerializedJob(const PrintJob& job) {
  PrintJob copy = job;
  return copy.Serialize();
}

std::string IdentificationNumber(const ArchiveHead& head) {
  if (head.kind == kWithdrawalSlipKind) {
    const std::int64_t slip =
        (static_cast<std::int64_t>(head.process) << 32) | static_cast<std::uint32_t>(head.number);
    const auto movement = cashier.FindByKey(kTransfer, head.parameter, 0);
    const bool transfer = movement && movement->debt_entity_type == CashierEntity::kCashierCount &&
                          !movement->description.starts_with("1");
    return Format("%013lld%s", static_cast<long long>(slip), transfer ? "F" : "T");
  }
  const std::string number =
      IsDocumentSeriesMaskSet()
          ? Format("%6s/%08d", GetDocumentSeriesOfDocument(head.process), head.number)
          : Format("%08d", head.number);
  const auto header = fdocheader.FindByKey(head.process);
  return number + (header && header->canceled ? "T" : "F");
}

}  // namespace

std::string DocumentArchiveTextPath(std::string_view folder) {
  return Format("files\\%s\\f%s0.%03d", folder, DateToYymmdd(GetLogicDate()), GetStoreNumber());
}

bool ArchiveDocument(const PrintJob& job, char kind, int number, int process, int parameter,
                     int code) {
  const Bytes stream = SerializedJob(job);
  ByteWriter record;
  record.U32(static_cast<std::uint8_t>(kind) | static_cast<std::uint32_t>(parameter) << 8)
      .I32(number)
      .I32(process)
      .U32(static_cast<std::uint32_t>(stream.size()))
      .U32(kRecordMark + static_cast<std::uint8_t>(code))
      .Append(stream);
  Transaction transaction;
  if (!RecordJournalChange({.path = std::string(kDocumentArchivePath),
                            .mode = WriteMode::kAppend,
                            .data = record.Take()})) {
    return false;
  }
  return transaction.Commit();
}

void PrintJob::ArchiveIfEnabled(int kind_code, std::int64_t slip_or_number, int document_process,
                                int parameter, int code) const {
  if (empty() || GetConfigInt("DOCARQ") == 0) return;
  const char kind = static_cast<char>(kind_code);
  const bool slip = kind == kWithdrawalSlipKind;
  const int number = static_cast<int>(static_cast<std::uint32_t>(slip_or_number));
  const int process =
      slip ? static_cast<int>(static_cast<std::uint64_t>(slip_or_number) >> 32) : document_process;
  if (IsFileHolder()) {
    if (!ArchiveDocument(*this, kind, number, process, parameter, code)) {
      LogMessage(LogClass::kData, 1, "Document %d could not be archived", number);
    }
    return;
  }
  const Bytes stream = SerializedJob(*this);
  ByteWriter message;
  message.U32(TypeByte(NetMessageType::kDocArchiveData))
      .U32(static_cast<std::uint8_t>(kind))
      .I32(number)
      .I32(process)
      .I32(parameter)
      .I32(code)
      .U32(static_cast<std::uint32_t>(stream.size()))
      .Append(stream);
  NetSendMessage(kServerTerminal, message.bytes());
}

void OnArchiveDocumentMessage(const NetMessage& message) {
  if (message.body.size() < kMessageHeadSize) return;
  ByteReader reader(message.body);
  reader.Skip(4);
  const char kind = static_cast<char>(reader.U32());
  const int number = reader.I32();
  const int process = reader.I32();
  const int parameter = reader.I32();
  const int code = reader.I32();
  const ByteSpan stream = reader.Block();
  PrintJob job;
  if (!reader.ok() || !job.Deserialize(stream)) {
    LogMessage(LogClass::kNet, 1, "A damaged document for the archive from terminal %d",
               message.source);
    return;
  }
  if (!ArchiveDocument(job, kind, number, process, parameter, code)) {
    LogMessage(LogClass::kData, 1, "Document %d could not be archived", number);
  }
}

bool WriteDocumentArchiveText(std::string_view folder) {
  const std::optional<std::string> archive = ReadWholeFile(kDocumentArchivePath);
  if (!archive) return false;
  Flags<FileFlag> flags;
  if (ProgramSettings.GetInt("CompressExport") != 0) flags.Set(FileFlag::kGzip);
  NetMakeDir(Format("files\\%s", folder));
  File text(DocumentArchiveTextPath(folder), FileMode::kCreate, flags);
  if (!text.is_open()) return false;

  const DayNumber day = GetLogicDate();
  const PackedDate date = DayNumberToDate(day);
  const std::string date_text = Format("%04d/%02d/%02d", date.year, date.month, date.day);
  const bool coded_kinds = day >= DateToDayNumber(kCodedKindsFrom);
  ByteReader reader(AsBytes(*archive));
  bool whole = true;
  bool written = true;
  while (reader.remaining() > 0) {
    ArchiveHead head;
    const std::uint32_t first = reader.U32();
    head.kind = static_cast<char>(first & 0xff);
    head.parameter = static_cast<int>(first >> 8);
    head.number = reader.I32();
    head.process = reader.I32();
    head.length = reader.U32();
    const std::uint32_t mark = reader.U32();
    head.code = static_cast<int>(mark & 0xff);
    if (!reader.ok() || head.number == 0 || (mark & 0xffffff00) != kRecordMark) {
      whole = false;
      break;
    }
    const ByteSpan stream = reader.Take(head.length);
    PrintJob job;
    if (!reader.ok() || !job.Deserialize(stream)) {
      whole = false;
      break;
    }
    const char kind = head.kind != 0 ? head.kind : kCreditNoteKind;
    const bool plain_kind =
        kind == kWithdrawalSlipKind || head.code == kNoArchiveCode || !coded_kinds;
    for (const std::string& line :
         {Format("@%d", GetStoreNumber()),
          kind == kWithdrawalSlipKind ? Format("%d", head.parameter) : std::string("01"), date_text,
          plain_kind ? Format("%c", kind) : Format("%c;%d", kind, head.code),
          IdentificationNumber(head), Company.name, Company.legal_name, Company.taxpayer_number}) {
      written = text.WriteLine(line) && written;
    }
    written = job.WriteTextFile(text) && written;
    written = text.WriteLine("\f") && written;
  }
  written = text.Commit() && written;
  written = text.Close() && written;
  if (!whole) {
    LogMessage(LogClass::kData, 1, "The document archive is damaged after %d bytes",
               static_cast<int>(reader.position()));
  }
  return whole && written;
}

void ExportPrintedDocuments() {
  if (GetConfigInt("DOCARQ") == 0) return;
  bool complete = WriteDocumentArchiveText("export");
  if (GetConfigInt("EXPRT8") != 0) complete = WriteDocumentArchiveText("modem") && complete;
  if (!NetFileExists(kDocumentArchivePath)) return;
  if (complete) {
    NetRemoveFile(kDocumentArchivePath);
    return;
  }
  // Kept for whoever mends it: the day's documents are not lost with the next day's archive.
  const std::string set_aside = Format("temp\\arch%s.bad", DateToYymmdd(GetLogicDate()));
  NetRemoveFile(set_aside);
  if (!NetRenameFile(kDocumentArchivePath, set_aside)) {
    LogMessage(LogClass::kData, 1, "The document archive could not be set aside");
  }
  QueueErrorDialog(ErrorType::kFile,
                   TranslateText("The archive of printed documents could not be converted whole; "
                                 "it was kept as %s.",
                                 set_aside));
}
