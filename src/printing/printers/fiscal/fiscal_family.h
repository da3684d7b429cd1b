#pragma once

// One family of fiscal printers behind the Legal Printer driver: its command set, framing and
// replies. The driver owns the family object for as long as it runs (a family holds the driver
// by reference) and keeps for it the queue of sales and commands, the port and the drawer slots,
// and the reports of printer errors. Each family registers itself in its own file:
//
//   const FiscalFamilyRegistration kRegistration{1, MakeFamily<BematechFamily>};

#include <functional>
#include <memory>

#include "core/bytes.h"

class Device01010003;

class FiscalFamily {
 public:
  explicit FiscalFamily(Device01010003& printer) : printer_(printer) {}
  FiscalFamily(const FiscalFamily&) = delete;
  FiscalFamily& operator=(const FiscalFamily&) = delete;
  virtual ~FiscalFamily() = default;

  // After the driver's own start: what the printer is sent first.
  virtual void Start() {}
  // A device message; false leaves it to the driver, which queues a sale and ignores the rest.
  virtual bool Message(ByteSpan message) { return static_cast<void>(message), false; }
  // One short step: true when idle.
  virtual bool Poll() = 0;
  // True when stopped. Without force a family with sales or commands still queued is busy, so
  // that a reload or the shutdown after a day close loses no receipt nor the reduction.
  virtual bool Stop(bool force);

 protected:
  Device01010003& printer_;
};

using FiscalFamilyFactory = std::function<std::unique_ptr<FiscalFamily>(Device01010003&)>;

template <typename Family>
std::unique_ptr<FiscalFamily> MakeFamily(Device01010003& printer) {
  return std::make_unique<Family>(printer);
}

class FiscalFamilyRegistration {
 public:
  FiscalFamilyRegistration(int family, FiscalFamilyFactory create);
};

// Null for a family that is not built in.
std::unique_ptr<FiscalFamily> CreateFiscalFamily(int family, Device01010003& printer);
