#include "printing/printers/screen_printer.h"

#include "core/clock.h"
#include "core/format.h"
#include "devices/driver_type.h"

namespace {

constexpr std::size_t kMaxLabel = 48;

const DriverRegistration kRegistration{kScreenPrinterType, MakeDriver<Device01010002>};

// One tear image serves every Screen Printer.
int alive_printers = 0;

}  // namespace

Device01010002::Device01010002() {
  ++alive_printers;
  BuildTearImage();
}

Device01010002::~Device01010002() {
  ForgetScreenPrinter(*this);
  if (--alive_printers == 0) FreeTearImage();
}

bool Device01010002::Stop(bool force) {
  ForgetScreenPrinter(*this);
  if (!PrinterDriver::Stop(force) && !force) return false;
  documents_.clear();
  content_height_ = 0;
  selected_ = -1;
  return true;
}

void Device01010002::Render(const PrintJob& job, bool) {
  const HmsTime now = GetNowSplit().time;
  ScreenDocument document;
  document.label = Format("%02d:%02d", now.hour, now.minute).substr(0, kMaxLabel);
  document.underline_mode = settings.GetInt("TRACEJADO") == 0;
  document.job = job;
  document.height = MeasureDocument(document);
  document.top = documents_.empty() ? 0 : documents_.back().top + documents_.back().height;
  content_height_ = document.top + document.height;
  documents_.push_back(std::move(document));
  selected_ = static_cast<int>(documents_.size()) - 1;
  // The state word stays as it is: the base counts the copy as printed at the next poll.
  ShowScreenPrinter(*this);
}

void Device01010002::Select(int index) {
  if (index >= 0 && index < static_cast<int>(documents_.size())) selected_ = index;
}
