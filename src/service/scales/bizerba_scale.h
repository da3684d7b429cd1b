#pragma once

// A labelling scale that writes each sale as a file "b*.nnn" into the folder DIR; every file found
// there is registered as a request on its table and then deleted. A file whose sale could not be
// registered whole is kept, renamed with ".bad" appended, so that nothing of it is lost and it is
// not read again.

#include <string>
#include <string_view>

#include "core/clock.h"
#include "devices/device_driver.h"

class Device04010002 : public DeviceDriver {
 public:
  void Start() override;
  bool Stop(bool force) override;
  bool Poll() override;

 private:
  std::optional<Ticks> last_scan_;
};

// What became of a sale file.
enum class SaleFileOutcome {
  kUnreadable,  // Left for the next scan.
  kTableBusy,   // Left for the next scan.
  kRegistered,  // Deleted.
  kTooShort,    // Deleted: it holds no sale.
  kRefused,     // Renamed with ".bad", with the cause queued.
};

// Imports one sale file for the scale's settings.
SaleFileOutcome ImportScaleSaleFile(const std::string& path, bool price_from_scale);

void BizerbaScaleDialog(DriverInfo& info);
