/*
 * Runs a fiscal printer through a protocol object chosen by PRINTERTYPE, and keeps the works it
 * has not finished both in memory and on disk. A sale enters through Message, waits in jobs_, and
 * is taken from there by the protocol object, which may Hold it until it calls Release. Start,
 * Poll and Message each end in KeepQueue, which writes held_ and jobs_ when they changed, as long
 * as keeping_ is on. Start must therefore load the old queue before it turns keeping_ on, and a
 * stop by force must turn it off before the queues are emptied.
 */
#include "printing/printers/fiscal/legal_printer.h"

#include "core/error_queue.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/translation.h"
#include "devices/driver_type.h"
#include "printing/printer_error.h"
#include "printing/printers/fiscal/fiscal_queue_file.h"

namespace {

constexpr int kIgnoreStatus = 1;
// The last bit of the 64-bit reported_codes_.
constexpr int kHighestCode = 63;

const DriverRegistration kRegistration{
    kLegalPrinterType, MakeDriver<Device01010003>, {.settings_dialog = LegalPrinterDialog}};

// Built on the first call, because the registrations of the families are static objects in other
// source files and may run before this file's own statics exist.
Registry<int, FiscalFamilyFactory>& Families() {
  static Registry<int, FiscalFamilyFactory> families;
  return families;
}

}  // namespace

FiscalFamilyRegistration::FiscalFamilyRegistration(int family, FiscalFamilyFactory create) {
  Families().Add(family, std::move(create), "fiscal printer family", std::to_string(family));
}

// Gives null for a number that no family registered, which Start turns into the failed state.
std::unique_ptr<FiscalFamily> CreateFiscalFamily(int family, Device01010003& printer) {
  const auto found = Families().entries().find(family);
  return found == Families().entries().end() ? nullptr : found->second(printer);
}

// Without force this only answers whether the queue is empty and changes nothing. With force it
// empties the queue in memory, so Device01010003::Stop has to switch keeping_ off first; otherwise
// the next KeepQueue would write the emptied queue over the file.
bool FiscalFamily::Stop(bool force) {
  std::deque<FiscalWork>& jobs = printer_.jobs();
  if (!force) return jobs.empty();
  if (!jobs.empty()) {
    LogMessage(LogClass::kDebug, 1,
               "Fiscal printer %s: stopped by force with %d sales or commands, kept for its next "
               "start",
               printer_.name(), static_cast<int>(jobs.size()));
  }
  jobs.clear();
  return true;
}

// With PRINTERTYPE 0 the driver is ready but has no protocol: polls are idle and sales are logged,
// not queued. An unknown type fails before TakeUpQueue, so the file on disk is neither read nor
// written.
void Device01010003::Start() {
  protocol_.reset();
  keeping_ = false;
  family_ = settings.GetInt("PRINTERTYPE");
  // Bytes left from an earlier run would otherwise reach the printer ahead of the commands of this
  // start.
  if (const DeviceLink* port = input()) port->outgoing().Clear();
  state = device_state::kReady;
  reported_values_.clear();
  reported_codes_ = 0;
  if (family_ == 0) return;
  protocol_ = CreateFiscalFamily(family_, *this);
  if (!protocol_) {
    state = device_state::kFailed;
    // Family 1 is element 0 of the names; a number outside 1 to 11, such as 12, is shown as the
    // number itself.
    const bool named = family_ >= 1 && family_ <= static_cast<int>(kFiscalFamilyNames.size());
    QueueErrorDialog(
        ErrorType::kPrinter,
        TranslateText(
            "Fiscal printer %s: the printer type %s is not supported.", name(),
            named ? std::string(kFiscalFamilyNames[family_ - 1]) : std::to_string(family_)));
    return;
  }
  TakeUpQueue();
  keeping_ = true;
  protocol_->Start();
  KeepQueue();
}

bool Device01010003::Stop(bool force) {
  if (!protocol_) return true;
  if (force) {
    // What waits stays on disk, and the next start reads it from there.
    keeping_ = false;
    // Makes the next TakeUpQueue read the file again. The held works are dropped here because they
    // would otherwise be queued a second time beside their copies from disk.
    queue_loaded_ = false;
    held_.clear();
  }
  return protocol_->Stop(force);
}

bool Device01010003::Poll() {
  if (!protocol_) return true;
  const bool idle = protocol_->Poll();
  KeepQueue();
  return idle;
}

// Keeps a copy under the id that the work already has, or a new one if it has none. The file is
// not written here: the family takes the work off jobs_ and holds it within one poll, and the
// KeepQueue after that poll sees both changes together.
std::uint64_t Device01010003::Hold(const FiscalWork& work) {
  held_.push_back(work);
  held_.back().begun = true;
  if (held_.back().id == 0) held_.back().id = next_id_++;
  return held_.back().id;
}

void Device01010003::Release(std::uint64_t id) {
  std::erase_if(held_, [&](const FiscalWork& work) { return work.id == id; });
}

void Device01010003::TakeUpQueue() {
  std::deque<FiscalWork> queue;
  if (!queue_loaded_) {
    // Set whether or not the load succeeds, so a start after an ordinary stop goes on with the
    // works in memory and does not add those of the file again.
    queue_loaded_ = true;
    const std::optional<std::vector<FiscalWork>> kept = LoadFiscalQueue(instance_id);
    if (!kept) {
      LogMessage(LogClass::kDebug, 1, "Fiscal printer %s: the queue kept in %s cannot be read",
                 name(), FiscalQueuePath(instance_id));
      QueueErrorDialog(ErrorType::kPrinter,
                       TranslateText("Fiscal printer %s: the sales kept for it could not be read "
                                     "and will not be printed.",
                                     name()));
    } else if (!kept->empty()) {
      LogMessage(LogClass::kDebug, 1, "Fiscal printer %s: %d sales or commands taken up", name(),
                 static_cast<int>(kept->size()));
      queue.assign(kept->begin(), kept->end());
    }
  }
  // A work held by the family before is sent whole again: the printer did not take it all.
  std::move(held_.begin(), held_.end(), std::back_inserter(queue));
  held_.clear();
  std::move(jobs_.begin(), jobs_.end(), std::back_inserter(queue));
  jobs_ = std::move(queue);
  // An empty kept_ differs even from an empty list, so the next KeepQueue writes whatever the
  // queue holds.
  kept_.reset();
}

void Device01010003::KeepQueue() {
  if (!keeping_) return;
  std::vector<std::tuple<std::uint64_t, int, bool>> now;
  std::vector<const FiscalWork*> works;
  for (std::deque<FiscalWork>* queue : {&held_, &jobs_}) {
    for (FiscalWork& work : *queue) {
      if (work.id == 0) work.id = next_id_++;
      now.emplace_back(work.id, work.attempts, work.begun);
      works.push_back(&work);
    }
  }
  // Only ids, attempts and begun are compared. A change to the message or payments of a work that
  // is already queued would not cause a write by itself.
  if (now == kept_) return;
  // A disk that refuses holds what it held before, which a stop by force would bring back: a sale
  // lost, or one printed again. It is tried again at every poll, and told once, until it takes
  // the queue.
  if (!StoreFiscalQueue(instance_id, works)) {
    if (!store_failed_) {
      LogMessage(LogClass::kDebug, 1, "Fiscal printer %s: the queue cannot be kept in %s", name(),
                 FiscalQueuePath(instance_id));
    }
    store_failed_ = true;
    // Forgets the last good state too: if the queue returned to it, the comparison above would
    // skip the write although the disk refused one in between.
    kept_.reset();
    return;
  }
  store_failed_ = false;
  kept_ = std::move(now);
}

int Device01010003::Message(ByteSpan bytes) {
  if (bytes.empty()) return 0;
  if (settings.Has("STATUS") && settings.GetInt("STATUS") == kIgnoreStatus) return 0;
  // The family sees each message first and can take it over, and what it queued is then kept at
  // once. What it leaves goes on below, where just a plain sale is queued; a refund of kind 7 left
  // by the family ends here.
  if (protocol_ && protocol_->Message(bytes)) {
    KeepQueue();
    return 0;
  }
  if (bytes[0] != static_cast<std::uint8_t>(PrinterMessage::kFiscalSale)) return 0;
  if (!protocol_) {
    LogMessage(LogClass::kDebug, 1, "Fiscal printer %s: no printer type, sale not printed", name());
    return 0;
  }
  jobs_.push_back(NewWork(bytes, kSaleAttempts));
  KeepQueue();
  return 0;
}

// A message that cannot be read still becomes a work, without payments; ReadSale reports it when
// its turn comes. Payments not found yet stay unset rather than an empty list, which is what makes
// ReadSale look them up again.
FiscalWork Device01010003::NewWork(ByteSpan message, int attempts) const {
  FiscalWork work{Bytes(message.begin(), message.end()), attempts};
  if (const std::optional<FiscalSaleMessage> sale = ReadFiscalSaleMessage(message)) {
    std::vector<FiscalPayment> payments = SalePayments(sale->process());
    if (!payments.empty()) work.payments = std::move(payments);
  }
  return work;
}

std::optional<FiscalSaleMessage> Device01010003::ReadSale(const FiscalWork& work) const {
  std::optional<FiscalSaleMessage> sale = ReadFiscalSaleMessage(work.message);
  if (sale) sale->payments = work.payments ? *work.payments : SalePayments(sale->process());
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

// Logs and tells, but touches no queue: the caller takes the work off. The process is given as 0
// when the message cannot be read or has no lines.
void Device01010003::DropUnprintedSale(const FiscalWork& work, int tries) const {
  const std::optional<FiscalSaleMessage> sale = ReadFiscalSaleMessage(work.message);
  const int process = sale ? sale->process() : 0;
  LogMessage(LogClass::kDebug, 1, "Fiscal printer %s: sale of process %d dropped after %d tries",
             name(), process, tries);
  QueueErrorDialog(
      ErrorType::kPrinter,
      TranslateText("Fiscal printer %s did not print the sale of process %d.", name(), process));
}

void Device01010003::RefuseSale(const FiscalSaleMessage& sale, std::string_view what) const {
  LogMessage(LogClass::kDebug, 1,
             "Fiscal printer %s: sale of process %d refused: its %s does not fit the printer",
             name(), sale.process(), what);
  QueueErrorDialog(ErrorType::kPrinter,
                   TranslateText("Fiscal printer %s cannot print the %s of the sale of process "
                                 "%d. The sale was not printed.",
                                 name(), TranslateText(what), sale.process()));
}

void Device01010003::WriteToPrinter(ByteSpan bytes) const {
  if (const DeviceLink* port = input()) port->Send(*this, bytes);
}

void Device01010003::PauseToPrinter(int milliseconds) const {
  if (const DeviceLink* port = input()) port->SendPause(*this, milliseconds);
}

bool Device01010003::SentToPrinter() const {
  const DeviceLink* port = input();
  return !port || port->outgoing().empty();
}

int Device01010003::ReadFromPrinter() const {
  const DeviceLink* port = input();
  // kNoByte also stands for a missing port, so a family's read loop ends at once without one.
  return port ? port->ReadByte() : kNoByte;
}

// Several values share a code: 1 and 22 both give paper out. A value not listed, such as 7, counts
// as not ready.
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

// Repeats are held back by value, not by code: 1 followed by 22 sends paper out twice, while 1
// followed by 1 sends it once.
void Device01010003::ReportStatusValue(int value, bool set) {
  if (!set) {
    reported_values_.erase(value);
  } else if (reported_values_.insert(value).second) {
    SendError(StatusValueErrorCode(value));
  }
}

void Device01010003::ReportCode(int code, bool set) {
  // A shift by 64 or more, or by a negative number, is undefined, so such codes are dropped first.
  // Code 5 uses the bit of value 32.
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

// Keeps no record of what was sent, so each call sends a report; a caller that wants it told once
// must see to that itself.
void SendModelPrinterError(std::string_view model, PrinterErrorCode code) {
  SendPrinterError(
      {.instance = 0, .code = static_cast<std::uint8_t>(code), .name = std::string(model)});
}
