#pragma once

// The Coffee Machine: a beverage dispenser that asks, for every button pressed, whether it may
// serve. Orders of a beverage class's products credit the class, each cup served debits it by the
// button's units; within the class's extra credits a cup is served on credit, and a paid cup may
// be followed by free fill-ups. The credits are kept in `gtrlbev`, shared by the terminals.
//
// Frames both ways are STX, a letter, its data, ETX, the XOR of the bytes after STX up to the ETX
// in hexadecimal, and ETB; every frame taken from the machine is acknowledged first.

#include <cstdint>
#include <string>

#include "core/clock.h"
#include "devices/beverage_credits.h"

class DriverInfo;

class Device01010005 : public BeverageDispenser {
 public:
  static constexpr std::uint8_t kStx = 0x02;
  static constexpr std::uint8_t kEtx = 0x03;
  static constexpr std::uint8_t kAck = 0x06;
  static constexpr std::uint8_t kEtb = 0x17;
  static constexpr std::size_t kFrameBuffer = 128;
  static constexpr Ticks kWarningInterval = 60 * kTicksPerSecond;
  static constexpr int kBeverageClasses = 10;
  static constexpr int kNotUsedClass = 10;
  static constexpr int kFreeClass = 11;

  void Start() override;
  bool Poll() override;
  int Message(ByteSpan bytes) override;
  int AddCredits(int beverage_class, double amount) override;

  // 1 when a product ordered is unknown, and then nothing is credited; else 0.
  int ReceiveBeverageOrder(ByteSpan message);
  // What a button is: class × 1000 plus its units (0 the fill-up), 10000 not used, 11001 free;
  // -1, reported, when it is not configured.
  int CoffeeButtonCode(int button) const;
  // 1 to serve, 0 to refuse; `mode` 0 asks, 1 serves.
  int DecideDispense(int code, int mode);

  // The reply frame of a text: the check in upper-case hexadecimal without a leading zero.
  static Bytes ReplyFrame(std::string_view text);
  // Whether the machine's frame carries its check right.
  static bool CheckCoffeeFrame(ByteSpan frame);

 private:
  // Takes the machine's frames and reminds of negative credits once a minute; false when it
  // handled a frame.
  bool CoffeeMachinePoll();
  void ProcessCoffeeFrame();
  void Reply(ByteSpan bytes) const;
  void WarnOfCredit();
  std::uint16_t device() const { return static_cast<std::uint16_t>(instance_id & 0xFFFF); }

  Bytes frame_;
  Ticks last_warning_ = 0;
};

// Whether any button key of the settings (a class's units or fill-up, not used, free) names it.
std::unique_ptr<DeviceDriver> CoffeeMachineCreate();
bool IsButtonUsed(const DriverInfo& info, int button);
void CoffeeMachineDialog(DriverInfo& info);
