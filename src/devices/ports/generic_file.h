#pragma once

// "Generic File": appends everything that the device on its one output slot writes to
// OUTPUTFILE, a printer that prints to a file. After a write error the consumer learns that its
// output was not delivered, and the port tries the file again every RETRYTIME seconds with one
// blank until it takes it.

#include <optional>

#include "core/clock.h"
#include "core/file.h"
#include "devices/device_driver.h"

class Device06030001 : public DeviceDriver {
 public:
  static constexpr std::size_t kWriteSize = 64;

  void Start() override;
  bool Stop(bool force) override;
  bool Poll() override;
  int Message(ByteSpan bytes) override;

 private:
  void Failed(const DeviceLink& link);

  Ticks error_at_ = 0;
  std::optional<File> file_;
};
