#pragma once

// The base of the drivers that print documents made as a print job: the queue of jobs waiting,
// the copies of each, the disk spool that lets waiting and kept jobs survive a restart, the
// documents kept for a reprint, the status that the printer-redirection screen sets (Hold,
// Ignore, Redirect), the report of a printer error to every terminal, and the test page. A
// derived driver supplies Render: turning one job into its output.
//
// A job is queued, then for each copy rendered and awaited until the port has sent it, then
// deleted with its spool file or kept (its file renamed to the odd sequence) for a reprint. A copy
// that the port could not deliver whole is rendered again whole.

#include <deque>

#include "devices/device_driver.h"
#include "printing/print_job.h"

// The settings that the printer-redirection screen sets.
enum class PrinterStatus { kNormal = 0, kIgnore = 1, kHold = 2, kRedirect = 3 };

// The first byte of a device message to a printer.
enum class PrinterMessage : std::uint8_t {
  kPrintJob = 0,
  kTestPage = 2,
  kRequestData = 3,
  kFiscalSale = 4,
  kDayClose = 5,
  kReprint = 6,
  kFiscalRefund = 7,  // The sale message of a refund, which no fiscal printer prints.
};

// The count that the printer-redirection screen sends: every kept document.
inline constexpr std::int32_t kReprintAll = 10000;

class PrinterDriver : public DeviceDriver {
 public:
  void Start() override;
  bool Stop(bool force) override;
  bool Poll() override;
  int Message(ByteSpan bytes) override;

  // Sends the job to the device. With `own_code_page`, texts go out in the program's code page
  // unconverted, as the test page needs.
  virtual void Render(const PrintJob& job, bool own_code_page);

  void ClearQueues();
  // Rebuilds the queue and the kept list from this printer's spool files.
  void LoadSpool();
  void PrintTestPage();

  const std::deque<PrintJob>& queue() const { return queue_; }
  const std::deque<PrintJob>& kept() const { return kept_; }

 protected:
  // Whether a rendered copy can reach a device; a job waits while it cannot.
  virtual bool HasOutput() const { return true; }
  // Tells every terminal: the low 16 bits of the instance, the code and the NAME.
  void ReportError(std::uint8_t code);

 private:
  // Counts the head job's copy as printed; the last copy finishes the job.
  void FinishCopy();
  void PrintCopy(const PrintJob& job);
  // A network port holds the copy as not delivered until its peer has taken it whole.
  void EndJobAtPort() const;
  void DropSpoolFile(const PrintJob& job) const;
  // Renames the job's spool file to the sequence, and stores it in the job.
  void MoveSpoolFile(PrintJob& job, int sequence) const;
  void QueueJob(ByteSpan message);
  void Reprint(ByteSpan message);

  std::deque<PrintJob> queue_;
  std::deque<PrintJob> kept_;
  int kept_limit_ = 0;
  int copies_ = 1;
  int copies_left_ = 1;
  bool disk_spool_ = false;
  bool awaiting_end_ = false;
  bool reported_no_output_ = false;
};
