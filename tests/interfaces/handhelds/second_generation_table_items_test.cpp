// A second-generation hand-held asks for a table's ordered products to edit them.

#include <gmock/gmock.h>

#include "devices/device_drivers.h"
#include "devices/driver_type.h"
#include "interfaces/handhelds/second_generation_link.h"
#include "interfaces/handhelds/second_generation_services.h"
#include "service/handhelds/handheld_fixture.h"
#include "support/device_site.h"

namespace {

using testing::ElementsAre;
using testing::SizeIs;

// Must match the section and DEV_ID that the constructor writes, or FindRunningDevice finds no
// antenna.
constexpr std::uint32_t kAntenna = 0x03010002;
constexpr std::uint8_t kV2Handheld = 9;

class SecondGenerationTableItems : public HandheldTest {
 protected:
  SecondGenerationTableItems() {
    site.Write("files/data/gtrldrvs.win",
               "[CONNECTIONS]\r\n\r\n[03010002]\r\nDEV_ID=0x03010002\r\nPOSTO=1\r\n");
    InitDeviceDrivers();
    StartRadioTerminalProcess();
  }
  ~SecondGenerationTableItems() override {
    StopRadioTerminalProcess();
    CloseDeviceDrivers();
  }

  // Products 201 on, with request codes 21 on.
  void Products(int count) {
    for (int at = 0; at < count; ++at) {
      ProductRow row = Product(201 + at, 1.00);
      row.order_code = 21 + at;
      Save(row);
    }
  }

  // The answer on the answer ports to a request for the table's items, the hand-held confirming
  // each message.
  Bytes ItemsOf(int table) {
    const auto driver = std::dynamic_pointer_cast<ProbeDriver>(FindRunningDevice(kAntenna));
    EXPECT_TRUE(driver);
    if (!driver) return {};
    // Drops what earlier questions left, so that an old answer cannot pass for the new one.
    driver->messages.clear();
    ByteWriter message;
    // Nine bytes of header, the last of them the payload's length: 2 + 1 + 2 + 2 = 7.
    message.U8(28).U32(kAntenna).U8(next_id_).U8(kV2Handheld).U8(4).U8(7);
    message.U16(100).U8(0).U16(kWaiter).U16(static_cast<std::uint16_t>(table));
    message.Zeros(265 - message.size());
    // A test may ask for the same table twice, and under the same id the second question would
    // count as a repeat.
    next_id_ = next_id_ == 0x81 ? 0x82 : 0x81;
    HandleFromAntenaV2({message.bytes(), 2});
    Bytes answer;
    for (int pass = 0; pass < 20; ++pass) {
      network.clock.RunForMs(100);
      // Takes the messages out before confirming them, since a confirmation may make the server
      // send more while the loop runs. Those are read in the next pass.
      const std::vector<Bytes> sent = std::exchange(driver->messages, {});
      for (const Bytes& frame : sent) {
        if (frame.size() != 265) continue;  // The poll task's events.
        const std::uint8_t id = frame[5];
        const std::uint8_t ports = frame[7];
        if (ports == 0x44) answer.assign(frame.begin() + 9, frame.begin() + 9 + frame[8]);
        if (id == 0) continue;
        ByteWriter confirmation;
        // A confirmation has id 0 and no ports, and its two payload bytes are 1 and the id
        // confirmed.
        confirmation.U8(28).U32(kAntenna).U8(0).U8(kV2Handheld).U8(0).U8(2).U8(1).U8(id);
        confirmation.Zeros(265 - confirmation.size());
        HandleFromAntenaV2({confirmation.bytes(), 2});
      }
    }
    return answer;
  }

  // The antenna records what it is given.
  const StandInDriver antennas{kAntennaV2Type, [] { return std::make_unique<ProbeDriver>(); }};

 private:
  std::uint8_t next_id_ = 0x81;
};

TEST_F(SecondGenerationTableItems, TheOrderedProductsComeAsQuantityAndCodePairs) {
  Products(2);
  Ordered(5, {{201, 2}, {202, 1}});

  // Nine bytes come before the pairs: the code, the table, 3 for a table with items, three zeros
  // and the number of pairs. Each pair takes four, the quantity first.
  EXPECT_THAT(ItemsOf(5), ElementsAre(100, 0, 5, 0, 3, 0, 0, 0, 2, 2, 0, 21, 0, 1, 0, 22, 0));
}

TEST_F(SecondGenerationTableItems, ATableWithoutItemsOrNoneSaysWhichWithoutPairs) {
  EXPECT_THAT(ItemsOf(5), ElementsAre(100, 0, 5, 0, 1, 0, 0, 0, 0));
  // 9999 is 0x270F, sent low byte first. The fifth byte is 2 where there is no such table and 1
  // where it has no items.
  EXPECT_THAT(ItemsOf(9999), ElementsAre(100, 0, 0x0f, 0x27, 2, 0, 0, 0, 0));
}

TEST_F(SecondGenerationTableItems, AListThatDoesNotFitOneMessageIsNeverSentCut) {
  Products(27);
  Ordered(5, {{201, 1}});
  for (int product = 202; product <= 226; ++product) Ordered(5, {{product, 1}});
  // 26 pairs fill the 113 bytes exactly.
  const Bytes full = ItemsOf(5);
  ASSERT_THAT(full, SizeIs(113));
  EXPECT_EQ(full[4], 3);
  EXPECT_EQ(full[8], 26);

  Ordered(5, {{227, 1}});
  // A 27th pair would need 117 bytes, so the answer is the one for a table without items.
  EXPECT_THAT(ItemsOf(5), ElementsAre(100, 0, 5, 0, 1, 0, 0, 0, 0));
}

}  // namespace
