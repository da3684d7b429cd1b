#pragma once

// The base of the customer displays. It turns each item message into two lines in the display's
// code page, keeps them, switches the display off and on and, when no item has come for 30 s,
// shows an idle screen: the shop's name with the date and time, or the animation of
// files\data\wdisplay.000. A derived driver sets the geometry in its Start and supplies Write,
// which sends the two laid-out lines to its hardware.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "devices/device_driver.h"

class SMLnode;

class DisplayDriver : public DeviceDriver {
 public:
  // The line selector of an item message: 0 and 1 name the line a one-line display shows; 2 and
  // 3 mean the same for a message of the idle screen, which leaves the idle timer alone.
  static constexpr std::uint8_t kIdleSelector = 2;
  static constexpr int kMaxColumns = 32;
  static constexpr int kAnimationColumns = 20;
  static constexpr Ticks kIdleAfter = 30 * kTicksPerSecond;
  static constexpr std::string_view kAnimationFile = "files\\data\\wdisplay.000";

  void Start() override;
  bool Stop(bool force) override;
  bool Poll() override;
  int SetParameters(const DriverInfo& info) override;
  // 0, or -1 when the message changed nothing.
  int Message(ByteSpan bytes) override;

  // `selector` is the selector byte of the message being shown, which Write may change; the lines
  // are `columns` characters each.
  virtual void Write(std::uint8_t& selector, std::string_view line1, std::string_view line2) = 0;

  // One frame of the animation at step `step`, two lines of 20 characters.
  static std::array<std::string, 2> AnimationFrame(const SMLnode& animation, int step);
  // Forgets the animation, so that the next display to start reads the file again.
  static void ResetAnimation();

 protected:
  // The item message being shown, as it came; empty before the first.
  const Bytes& kept_item() const { return last_item_; }

  int columns = 20;
  int lines = 2;

 private:
  void ShowIdleScreen();

  std::string line1_;
  std::string line2_;
  int animation_step_ = 0;
  Bytes last_item_;
  bool on_ = true;
  Ticks item_tick_ = -65536;
  Ticks idle_tick_ = 0;
  Seconds last_second_ = 0;
};
