#include "printing/printers/fiscal/legal_printer.h"

#include "core/error_queue.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/translation.h"
#include "devices/driver_type.h"
#include "printing/printer_error.h"

namespace {

constexpr int kIgnoreStatus = 1;
constexpr int kHighestCode = 63;

const DriverRegistration kRegistration{
    kLegalPrinterType, MakeDriver<Device01010003>, {.settings_dialog = LegalPrinterDialog}};

Registry<int, FiscalFamilyFactory>& Families() {
  static Registry<int, FiscalFamilyFactory> families;
  return families;
}

}  // namespace

FiscalFamilyRegistration::FiscalFamilyRegistration(int family, FiscalFamilyFactory create) {
  Families().Add(family, std::move(create), "fiscal printer family", std::to_string(family));
}

std::unique_ptr<FiscalFamily> CreateFiscalFamily(int family, Device01010003& printer) {
  const auto found = Families().entries().find(family);
  return found == Families().entries().end() ? nullptr : found->second(printer);
}

bool FiscalFamily::Stop(bool force) {
  std::deque<FiscalWork>& jobs = printer_.jobs();
  if (!force) return jobs.empty();
  if (!jobs.empty()) {
    LogMessage(LogClass::kDebug, 1, "Fiscal printer %s: stopped by force with %d sales or commands",
               printer_.name(), static_cast<int>(jobs.size()));
  }
  jobs.clear();
  return true;
}

void Device01010003::Start() {
  protocol_.reset();
  family_ = settings.GetInt("PRINTERTYPE");
  if (const DeviceLink* port = input()) port->outgoing().Clear();
  state = device_state::kReady;
  reported_values_.clear();
  reported_codes_ = 0;
  if (family_ == 0) return;
  protocol_ = CreateFiscalFamily(family_, *this);
  if (!protocol_) {
    state = device_state::kFailed;
    const bool named = family_ >= 1 && family_ <= static_cast<int>(kFiscalFamilyNames.size());
    QueueErrorDialog(
        ErrorType::kPrinter,
        TranslateText(
            "Fiscal printer %s: the printer type %s is not supported.", name(),
            named ? std::string(kFiscalFamilyNames[family_ - 1]) : std::to_string(family_)));
    return;
  }
  protocol_->Start();
}

bool Device01010003::Stop(bool force) { return protocol_ ? protocol_->Stop(force) : true; }

bool Device01010003::Poll() { return protocol_ ? protocol_->Poll() : true; }

int Device01010003::Message(ByteSpan bytes) {
  if (bytes.empty()) return 0;
  if (settings.Has("STATUS") && settings.GetInt("STATUS") == kIgnoreStatus) return 0;
  if (protocol_ && protocol_->Message(bytes)) return 0;
  if (bytes[0] != static_cast<std::uint8_t>(PrinterMessage::kFiscalSale)) return 0;
  if (!protocol_) {
    LogMessage(LogClass::kDebug, 1, "Fiscal printer %s: no printer type, sale not printed", name());
    return 0;
  }
  jobs_.push_back({Bytes(bytes.begin(), bytes.end()), kSaleAttempts});
  return 0;
}

std::optional<FiscalSaleMessage> Device01010003::ReadSale(const FiscalWork& work) const {
  std::optional<FiscalSaleMessage> sale = ReadFiscalSaleMessage(work.message);
  if (!sale) {
    LogMessage(LogClass::kDebug, 1, "Fiscal printer %s: a sale of %d bytes cannot be read", name(),
               static_cast<int>(work.message.size()));
    QueueErrorDialog(ErrorType::kPrinter,
                     TranslateText("Fiscal printer %s: a sale could not be read and was not "
                                   "printed.",
                                   name()));
  }
  return sale;
}

void Device01010003::DropUnprintedSale(const FiscalWork& work, int tries) const {
  const std::optional<FiscalSaleMessage> sale = ReadFiscalSaleMessage(work.message);
  const int process = sale ? sale->process() : 0;
  LogMessage(LogClass::kDebug, 1, "Fiscal printer %s: sale of process %d dropped after %d tries",
             name(), process, tries);
  QueueErrorDialog(
      ErrorType::kPrinter,
      TranslateText("Fiscal printer %s did not print the sale of process %d.", name(), process));
}

void Device01010003::WriteToPrinter(ByteSpan bytes) const {
  if (const DeviceLink* port = input()) port->Send(*this, bytes);
}

void Device01010003::PauseToPrinter(int milliseconds) const {
  if (const DeviceLink* port = input()) port->SendPause(*this, milliseconds);
}

int Device01010003::ReadFromPrinter() const {
  const DeviceLink* port = input();
  return port ? port->ReadByte() : kNoByte;
}

int StatusValueErrorCode(int value) {
  switch (value) {
    case 1:
    case 22: return static_cast<int>(PrinterErrorCode::kPaperOut);
    case 0:
    case 2:
    case 3:
    case 5: return static_cast<int>(PrinterErrorCode::kTimeout);
    case 4:
    case 10: return static_cast<int>(PrinterErrorCode::kLowOnPaper);
    case 21: return static_cast<int>(PrinterErrorCode::kOffLine);
    default: return static_cast<int>(PrinterErrorCode::kNotReady);
  }
}

void Device01010003::ReportStatusValue(int value, bool set) {
  if (!set) {
    reported_values_.erase(value);
  } else if (reported_values_.insert(value).second) {
    SendError(StatusValueErrorCode(value));
  }
}

void Device01010003::ReportCode(int code, bool set) {
  if (code < 0 || code > kHighestCode) return;
  const std::uint64_t bit = std::uint64_t{1} << code;
  if (!set) {
    reported_codes_ &= ~bit;
  } else if ((reported_codes_ & bit) == 0) {
    reported_codes_ |= bit;
    SendError(code);
  }
}

void Device01010003::SendError(int code) const {
  LogMessage(LogClass::kDebug, 1, "Fiscal printer %s: error %d", name(), code);
  SendPrinterError({.instance = static_cast<std::uint16_t>(InstanceNumber(instance_id)),
                    .code = static_cast<std::uint8_t>(code),
                    .name = name()});
}
