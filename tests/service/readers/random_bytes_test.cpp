// Whatever a reader or a scale is sent, it goes on: bounded, seeded runs of random bytes into the
// receive path of each, polled as the device task polls them.

#include <gmock/gmock.h>

#include <random>

#include "devices/readers/ibutton_reader.h"
#include "devices/readers/led_id.h"
#include "devices/readers/mifare_rfid.h"
#include "devices/readers/strong_rfid.h"
#include "network/unique_code_requests.h"
#include "screen/card_read.h"
#include "service/readers/card_reader.h"
#include "service/request/scale_weight.h"
#include "service/scales/generic_scale.h"
#include "support/wired_driver.h"

namespace {

constexpr int kBlocks = 400;
constexpr std::size_t kMostBlock = 64;

class RandomBytes : public DeviceSite {
 protected:
  RandomBytes() { ScaleState() = {}; }
  ~RandomBytes() override { ScaleState() = {}; }

  // Feeds random blocks, some of them made of the bytes that the protocols give meaning to, and
  // polls between them; the driver writes no more than a bound in all.
  template <typename Driver>
  void Run(const DriverInfo& settings, std::string_view meaningful) {
    std::mt19937 random(20261230);
    WiredDriver<Driver> driver(settings);
    std::size_t written = 0;
    for (int block = 0; block < kBlocks; ++block) {
      std::string bytes(random() % kMostBlock, '\0');
      const bool framed = block % 2 == 1;
      for (char& byte : bytes) {
        byte = framed ? meaningful[random() % meaningful.size()] : static_cast<char>(random());
      }
      driver.Send(bytes);
      for (int poll = 0; poll < 3; ++poll) {
        driver->Poll();
        clock.AdvanceMs(10 + static_cast<int>(random() % 60));
      }
      written += driver.Written().size();
      ClearCardRead();
    }
    EXPECT_LT(written, static_cast<std::size_t>(kBlocks) * 3 * 32) << typeid(Driver).name();
    driver->Stop(true);
  }
};

TEST_F(RandomBytes, NoReaderOrScaleFallsOverOrRunsAway) {
  DriverInfo reader;
  CardReaderDefaults(reader);
  Run<Device02010001>(reader, "0123456789\n\r");
  reader.SetInt("NUMERIC", 0);
  reader.SetText("TERMSTR", "\\x0D\\x0A");
  Run<Device02020001>(reader, "AB01\r\n");
  Run<Device02040002>({}, "\x45\x67\x10\x04\x00\x01\x02\x03");
  Run<Device02030001>({}, "#0123456789?USB");
  Run<Device02030002>({}, "|0123456789ABCDEF'");
  Run<Device02040001>({}, "\x01\rV2a0123456789");
  DriverInfo scale;
  GenericScaleDefaults(scale);
  Run<Device04010001>(scale, "+0123456789.");
}

TEST_F(RandomBytes, NoMessageCutOrMadeUpUpsetsTheUniqueCodeRequests) {
  std::mt19937 random(67);
  for (int message = 0; message < 2000; ++message) {
    Bytes body(random() % 48);
    for (std::uint8_t& byte : body) byte = static_cast<std::uint8_t>(random());
    if (!body.empty()) body[0] = static_cast<std::uint8_t>(NetMessageType::kUidRequest);
    const std::optional<UidRequest> request = DecodeUidRequest(body);
    EXPECT_EQ(request.has_value(), body.size() >= kUidRequestSize);
    HandleUidRequest({.body = body, .source = 1});
  }
}

}  // namespace
