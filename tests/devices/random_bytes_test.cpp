// Whatever a device sends, its driver goes on: bounded, seeded runs of random bytes into the
// receive path of each controller, gate and display, which must not crash, hang or open a drawer.

#include <gmock/gmock.h>

#include <random>

#include "devices/access/dimep_turnstile.h"
#include "devices/controllers/bleep_controller.h"
#include "devices/controllers/jarltech_controller.h"
#include "devices/controllers/surepos_controller.h"
#include "devices/displays/led_sign_display.h"
#include "devices/driver_type.h"
#include "devices/wired_driver.h"
#include "screen/card_read.h"
#include "support/queued_texts.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// One driver serves all the seeds of a test, so a later flood meets whatever state the earlier
// ones left behind. Where a driver has outputs to attach, type is set first, then AttachAll runs,
// then Start, then Flood.
template <typename Driver>
class RandomBytes : public WiredDriver<Driver> {
 protected:
  // Feeds the driver random blocks, polling after each, and gives what it wrote to its port.
  std::string Flood(unsigned seed) {
    // A run is 400 blocks of 1 to 64 bytes, each followed by one poll and 50 ms, so 20 seconds
    // pass on the test's clock. The fixed seed lets a failing run be repeated.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> size(1, 64);
    std::string written;
    for (int block = 0; block < 400; ++block) {
      std::string bytes;
      for (int i = size(random); i > 0; --i) bytes += static_cast<char>(byte(random));
      this->PortSends(bytes);
      this->driver->Poll();
      this->clock.AdvanceMs(50);
      written += this->ToPort();
    }
    return written;
  }
  void AttachAll() {
    // The number of slots comes from the entry for type, so type must already hold the driver's
    // number here.
    for (std::size_t slot = 0; slot < FindDriverType(type)->outputs; ++slot) this->Attach(slot);
  }
  std::uint32_t type = 0;
};

using JarltechFlood = RandomBytes<Device05010001>;
using SurePosFlood = RandomBytes<Device05010006>;
using BleepFlood = RandomBytes<Device05010005>;
using DimepFlood = RandomBytes<Device01010008>;
using SignFlood = RandomBytes<Device01020005>;

TEST_F(JarltechFlood, OpensNoDrawer) {
  type = 0x05010001;
  AttachAll();
  for (unsigned seed = 1; seed <= 3; ++seed) {
    driver->Start();
    // Takes away what Start wrote, so that only the output during the flood is searched.
    ToPort();
    EXPECT_THAT(Flood(seed), Not(HasSubstr("\x1B\x35"))) << seed;
  }
  TakeQueuedTexts();
}

TEST_F(SurePosFlood, OnlyAsksForTheStatusAgain) {
  type = 0x05010006;
  AttachAll();
  for (unsigned seed = 1; seed <= 3; ++seed) {
    driver->Start();
    ToPort();
    const std::string asked = Flood(seed);
    // The output is walked in pairs. An odd byte at the end leaves a piece of one byte, which
    // fails the comparison too.
    for (std::size_t at = 0; at < asked.size(); at += 2) {
      ASSERT_EQ(asked.substr(at, 2), "\x1B\x06") << seed;
    }
  }
}

TEST_F(BleepFlood, AsksForNoDrawer) {
  type = 0x05010005;
  AttachAll();
  for (unsigned seed = 1; seed <= 3; ++seed) {
    driver->Start();
    Flood(seed);
    // Here a drawer request would show in the queued texts, not in the bytes written to the port.
    EXPECT_THAT(TakeQueuedTexts(), Not(testing::Contains(HasSubstr("drawer")))) << seed;
    ClearCardRead();
  }
}

TEST_F(DimepFlood, GoesOn) {
  type = 0x01010008;
  AttachAll();
  driver->settings.SetInt("DIGITS", 15);
  for (unsigned seed = 1; seed <= 3; ++seed) {
    driver->Start();
    Flood(seed);
  }
  TakeQueuedTexts();
}

TEST_F(SignFlood, DropsWhatTheSignSends) {
  driver->Start();
  for (unsigned seed = 1; seed <= 3; ++seed) Flood(seed);
  // The driver must have taken every byte out of the pipe, not left them to pile up.
  EXPECT_EQ(port_pipe->to_consumer.count(), 0u);
}

}  // namespace
