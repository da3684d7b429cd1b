#pragma once

// Pads of push buttons wired straight to a port's status lines: each press posts its configured
// key into the key queue, once however long it is held. The Parallel Keypad reads five buttons
// on a printer port's status lines; the Serial Keypad a matrix of twelve on a serial line, its
// three driving lines (TX through the break, DTR, RTS) by its four sense lines (CD, RI, DSR, CTS).

#include <cstdint>

#include "core/clock.h"
#include "devices/device_driver.h"
#include "screen/keys.h"

class DriverInfo;

class ButtonKeypad : public DeviceDriver {
 public:
  int Message(ByteSpan bytes) override;

 protected:
  // False while there is nothing to read: switched off, no port, or read in this tick already.
  bool TimeToRead();
  void Post(int button, KeyCode modifier = 0) const;

  int last_lines_ = -1;
  Ticks last_tick_ = 0;
  bool enabled_ = false;
};

class Device09010002 : public ButtonKeypad {
 public:
  static constexpr int kButtons = 5;

  void Start() override;
  bool Poll() override;

 private:
  bool ParallelKeypadPoll();
};

class Device09010003 : public ButtonKeypad {
 public:
  static constexpr int kButtons = 12;

  void Start() override;
  bool Stop(bool force) override;
  bool Poll() override;

  // The buttons' lines from the sense lines read with only TX (s1, s4), DTR (s2) and RTS (s3)
  // driving: bits 11-8 the TX row, 7-4 the DTR row, 3-0 the RTS row.
  static int ButtonLines(int s1, int s2, int s3, int s4);

 private:
  bool SerialKeypadPoll();
};

std::unique_ptr<DeviceDriver> ParallelKeypadCreate();
std::unique_ptr<DeviceDriver> SerialKeypadCreate();
void KeypadDefaults(DriverInfo& info, int buttons);
void ParallelKeypadDialog(DriverInfo& info);
void SerialKeypadDialog(DriverInfo& info);
