#pragma once

// Magnetic-card readers and bar-code scanners on a port: each code is a run of characters after an
// optional prefix, ended by a terminator or by a silence. In the normal mode a code goes to the
// screens as a card read; in the others it is validated first and drives a gate, a beverage
// dispenser or a table (code_validation.h).

#include <cstdint>
#include <string>

#include "devices/device_driver.h"
#include "screen/card_read.h"
#include "shop/unique_codes.h"

enum class CardMode {
  kNormal = 0,
  kAccessControl = 1,  // Unique codes that open a gate.
  kBeverage = 2,       // Unique codes that credit a beverage dispenser.
  kTables = 3,         // Cards whose number is a table.
};

class Device02010000 : public DeviceDriver {
 public:
  static constexpr std::size_t kCodeSize = 128;
  static constexpr std::size_t kMostSequenceBytes = 64;
  // The device message that hands the reader a code as if read: 1, a 32-bit length, the code.
  static constexpr std::uint8_t kInjectCode = 1;

  void Start() override;
  bool Stop(bool force) override;
  bool Poll() override;
  int SetParameters(const DriverInfo& info) override;
  int Message(ByteSpan bytes) override;

  // Hands the code to the screens as this reader's kind of card read.
  virtual void Deliver(std::string_view code) = 0;

  CardMode mode() const;
  const UidReaderSettings& uid_series() const { return uid_series_; }
  const std::string& prefix() const { return prefix_; }

 private:
  void ProcessCode();

  std::string code_;  // At most kCodeSize characters.
  std::string window_;
  std::string terminator_;
  std::string prefix_;
  std::uint32_t last_character_ = 0x7FFFFFFF;
  UidReaderSettings uid_series_;
};

// "Magnetic Card Reader".
class Device02010001 : public Device02010000 {
 public:
  void Deliver(std::string_view code) override {
    DeliverCardRead(code, CardKind::kMagnetic, kNoCardFormat);
  }
};

// "Bar Code Reader".
class Device02020001 : public Device02010000 {
 public:
  void Deliver(std::string_view code) override {
    DeliverCardRead(code, CardKind::kBarCode, kNoCardFormat);
  }
};

// The defaults of a reader whose TIMEOUT is 0 or absent.
void CardReaderDefaults(DriverInfo& info);
// "Generic Reader", and from it "Generic Reader Advanced".
void GenericReaderDialog(DriverInfo& info);
void GenericReaderAdvancedDialog(DriverInfo& info);
