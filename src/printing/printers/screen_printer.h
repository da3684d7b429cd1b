#pragma once

// The Screen Printer: a printer without paper. Every document printed to it is kept and shown in
// a full-screen window as a strip of paper, one document below the other, with a list of them
// beside it. It needs no port and feeds no device.

#include <vector>

#include "printing/printers/printer_driver.h"
#include "printing/printers/screen_paper.h"

class Device01010002 : public PrinterDriver {
 public:
  Device01010002();
  ~Device01010002() override;

  bool Stop(bool force) override;
  void Render(const PrintJob& job, bool own_code_page) override;

  const std::vector<ScreenDocument>& documents() const { return documents_; }
  int content_height() const { return content_height_; }
  int selected() const { return selected_; }
  void Select(int index);

 private:
  std::vector<ScreenDocument> documents_;
  int content_height_ = 0;
  int selected_ = -1;
};

// Brings the window up for this printer, or refreshes it when it shows this printer already.
// While it shows another printer it stays on that one, and comes up for this one once closed.
void ShowScreenPrinter(Device01010002& printer);
// Runs the window on this printer until it is closed or the printer stops.
void ScreenPrinterWindow(Device01010002& printer);
// Whether the window is open and shows this printer.
bool ScreenPrinterShown(const Device01010002& printer);
// The window closes at its next turn.
void ForgetScreenPrinter(const Device01010002& printer);
