#pragma once

// A family whose receipts become text commands, queued when the sale is taken from the driver's
// queue and written one at a time as the printer allows. It is busy while sales or commands
// wait, so that a stop without force loses neither a receipt in progress nor the next.

#include <deque>
#include <string>

#include "core/log.h"
#include "printing/printers/fiscal/fiscal_family.h"
#include "printing/printers/fiscal/legal_printer.h"

class QueuedCommandsFamily : public FiscalFamily {
 public:
  using FiscalFamily::FiscalFamily;

  bool Stop(bool force) override {
    if (!force) return commands_.empty() && FiscalFamily::Stop(false);
    if (!commands_.empty()) {
      LogMessage(LogClass::kDebug, 1, "Fiscal printer %s: stopped by force with %d commands",
                 printer_.name(), static_cast<int>(commands_.size()));
    }
    commands_.clear();
    return FiscalFamily::Stop(true);
  }

 protected:
  std::deque<std::string> commands_;
};
