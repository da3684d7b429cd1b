#pragma once

// The Legal Printer: a fiscal printer, which prints the legal receipt from commands (open, sell,
// pay, close) out of its own fiscal memory and makes the day's reading and reduction itself.
// PRINTERTYPE chooses the family that speaks its protocol (fiscal_family.h); this driver keeps
// what they share: the queue of sales, the port and the drawers below the printer, and the
// report of printer errors to every terminal.
//
// A sale (kind 4) waits in the queue until its family has sent it; a driver with work queued
// answers busy to a stop without force. STATUS 1 (Ignore) drops every message; Hold and Redirect
// do not apply, since a fiscal receipt can go to no other printer.
//
// The queue is kept on disk (fiscal_queue_file.h) from the moment a message is taken until the
// printer has it: a work leaves the file when its family takes it off the queue, or, when the
// family holds it while its commands go out, once the printer has answered the last of them. A
// stop by force or a power cut so leaves the file as it was, and the next start of the printer
// takes up what it holds before anything new; a receipt begun there is cancelled on the printer
// where it may be open, and sent again whole.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "devices/device_driver.h"
#include "printing/printer_error.h"
#include "printing/printers/fiscal/fiscal_family.h"
#include "printing/printers/fiscal/fiscal_sale.h"
#include "printing/printers/printer_driver.h"

// The families of PRINTERTYPE, in the order that the settings dialog lists them.
inline constexpr std::array<std::string_view, 11> kFiscalFamilyNames = {
    "Bematech",      "Sweda micropos", "Sarema Record",   "Sweda Labor",       "Fasy",
    "Daruma FS-345", "Daruma FS-600",  "ICS MicroP.O.S.", "EPSON TM-T81 FBII", "Sweda IF ST200",
    "Tremol FP05"};

// A queued sale or command: the device message that asked for it, with the attempts left.
struct FiscalWork {
  Bytes message;
  int attempts = 0;
  std::uint64_t id = 0;  // Given by the driver once it has kept the work on disk.
  // A sale's payments as they stood when it was queued, since the day close may archive them
  // before the printer takes it; empty when none were found then, and they are read when it is.
  std::optional<std::vector<FiscalPayment>> payments;
  // Its commands went out, all or in part: the printer may hold the receipt half.
  bool begun = false;
};

class Device01010003 : public DeviceDriver {
 public:
  // The first byte of a device message says what it asks (PrinterMessage): a sale, the day close
  // (its reduction) or the test page, which a fiscal printer answers with its daily reading.
  static constexpr int kSaleAttempts = 4;

  void Start() override;
  bool Stop(bool force) override;
  bool Poll() override;
  int Message(ByteSpan bytes) override;

  int family() const { return family_; }
  std::deque<FiscalWork>& jobs() { return jobs_; }
  const std::deque<FiscalWork>& jobs() const { return jobs_; }

  // A work that the family took off the queue and sends as commands: it stays on disk, begun,
  // until it is released, once the printer has answered the last of them (it closed the receipt)
  // or the receipt was given up. The id to release it by.
  std::uint64_t Hold(const FiscalWork& work);
  void Release(std::uint64_t id);

  // The work of a device message, to be queued: a sale with its payments as they stand now.
  FiscalWork NewWork(ByteSpan message, int attempts) const;
  // The sale of a queued message, with the payments of its work; empty, and the operator told,
  // when it cannot be read.
  std::optional<FiscalSaleMessage> ReadSale(const FiscalWork& work) const;
  // A sale that the printer never took whole in `tries` is not printed: it is logged, and the
  // operator of this terminal is told which printer left which process out.
  void DropUnprintedSale(const FiscalWork& work, int tries) const;
  // A sale with a number that the printer's field cannot say (`what`: "quantity", "price",
  // "payment method") is not printed rather than printed at another
  // amount: it is logged, and the operator of this terminal is told.
  void RefuseSale(const FiscalSaleMessage& sale, std::string_view what) const;

  // The port: nothing is written, and nothing read, while no port is connected.
  void WriteToPrinter(ByteSpan bytes) const;
  // Holds back what is written next for that long, on the link itself.
  void PauseToPrinter(int milliseconds) const;
  int ReadFromPrinter() const;
  // What was written has left for the port; true without one.
  bool SentToPrinter() const;
  // The drawer on output slot 1 or 2; null when none is attached.
  const DeviceLink* drawer(int slot) const { return output(static_cast<std::size_t>(slot - 1)); }

  // A status value that a family of the small codes found set or cleared: each is told to every
  // terminal once, until it is cleared.
  void ReportStatusValue(int value, bool set);
  void ClearStatusValues() { reported_values_.clear(); }
  bool StatusValueReported(int value) const { return reported_values_.contains(value); }
  // The same for the network codes 0 to 63 that the other families report.
  void ReportCode(int code, bool set);
  void ClearCodes() { reported_codes_ = 0; }

 private:
  void SendError(int code) const;
  // What the disk kept, before what came since; on a later start, what was held, again.
  void TakeUpQueue();
  // Writes the held works and the queue when they changed since the last write.
  void KeepQueue();

  int family_ = 0;
  std::unique_ptr<FiscalFamily> protocol_;
  std::deque<FiscalWork> jobs_;
  std::deque<FiscalWork> held_;
  // The works on disk, with their attempts and whether they were begun; empty when the disk is
  // not known to hold them.
  std::optional<std::vector<std::tuple<std::uint64_t, int, bool>>> kept_;
  bool store_failed_ = false;  // The last write of the queue; told once until one succeeds.
  std::uint64_t next_id_ = 1;
  bool queue_loaded_ = false;
  bool keeping_ = false;  // Off before the start and after a stop by force: the disk stays.
  std::set<int> reported_values_;
  std::uint64_t reported_codes_ = 0;
};

// The network code that a status value is reported with.
int StatusValueErrorCode(int value);

// A report to every terminal from a family that names the printer by its model, not by NAME,
// with instance number 0.
void SendModelPrinterError(std::string_view model, PrinterErrorCode code);

// Edits NAME and PRINTERTYPE in the "Legal Printer" window.
void LegalPrinterDialog(DriverInfo& info);
