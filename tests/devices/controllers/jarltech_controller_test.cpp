#include "devices/controllers/jarltech_controller.h"

#include <gmock/gmock.h>

#include "devices/customer_display_message.h"
#include "devices/driver_type.h"
#include "devices/wired_driver.h"
#include "support/queued_texts.h"

namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::IsEmpty;

class Jarltech : public WiredDriver<Device05010001> {
 protected:
  Jarltech() { FindDriverType(0x05010001)->functions.defaults(driver->settings); }

  // The controller acknowledges every byte of the block as it comes, until it has all of it.
  void Upload() {
    driver->Start();
    ToPort();  // The start sequence.
    while (driver->uploading()) {
      PortSends("\xFA");
      driver->Poll();
      uploaded += ToPort();
    }
  }

  std::string uploaded;
};

TEST_F(Jarltech, StartsWithItsCommandsAndUploadsTheBlockOneByteAPerAcknowledgement) {
  driver->settings.SetInt("CD2VOLTAGE", 1);
  driver->settings.SetInt("AUX2HANDSHAKE", 0);
  driver->Start();
  EXPECT_EQ(ToPort(),
            "\x1B\x20\x1B\x23\x1B\x25\x1B\x26\x1B\x31\x1B\x36\x1B\x4D\x1B\x4E\x1B\x4F\x1B\x50"
            "\x1B\xF2\x1B\x29\x02\x1B\x2A\x3F\x1B\x2B\x6D\x1B\x2C\xFF\x1B\x2D\x1B\x2E\x1B\x2F"
            "\x1B\x30\x1B\xFF"s);
  EXPECT_EQ(driver->state, device_state::kBusy);

  const Bytes block = Device05010001::ConfigurationBlock(driver->settings);
  ASSERT_EQ(block.size(), 81u);
  EXPECT_EQ(Text(ByteSpan(block).first(12)), "\xAA\x80\x07\x0A\xAA\x80\x08\x0A\xAA\x80\x09\x0F"s);
  // AUX2: baud, format and no handshake.
  EXPECT_EQ(Text(ByteSpan(block).subspan(28, 12)),
            "\xAA\x81\x08\x0C\xAA\x81\x09\x03\xAA\x81\x0A\x03"s);
  EXPECT_EQ(block.back(), 0xCC);

  // Nothing goes before the controller's first acknowledgement.
  driver->Poll();
  EXPECT_EQ(ToPort(), "");
  const std::int64_t before = clock.Microseconds();
  std::string sent;
  for (int ack = 0; ack < 81; ++ack) {
    PortSends("\xFA");
    driver->Poll();
    sent += ToPort();
  }
  EXPECT_EQ(sent, Text(block));
  EXPECT_TRUE(driver->uploading());
  // The acknowledgement of the last byte: eight seconds of quiet, then the resume command.
  const std::int64_t last_step = clock.Microseconds();
  PortSends("\xFA");
  driver->Poll();
  EXPECT_EQ(ToPort(), "\x1B\x20");
  EXPECT_GE(clock.Microseconds() - last_step, 8'100'000);
  EXPECT_GT(last_step, before);
  EXPECT_FALSE(driver->uploading());
  EXPECT_EQ(driver->state, device_state::kReady);
}

TEST_F(Jarltech, ASilentControllerIsNotFoundAfterTwentySecondsAndTheDriverStaysFailed) {
  driver->Start();
  ToPort();
  PollFor(19'950);
  EXPECT_THAT(TakeQueuedTexts(), IsEmpty());
  PollFor(200);
  EXPECT_THAT(TakeQueuedTexts(), ElementsAre("Peripheral Controller not found."));
  EXPECT_EQ(driver->state, device_state::kFailed);
  EXPECT_FALSE(driver->uploading());

  const DeviceLink& drawer = Attach(Device05010001::kDrawerSlot);
  drawer.Send(*devices.back(), AsBytes("\x01"));
  PortSends("\xFA");
  PollFor(500);
  EXPECT_EQ(ToPort(), "");
}

TEST_F(Jarltech, APrinterBlockGoesToItsAuxPortInPacketsOfFortyOnePerTick) {
  const DeviceLink& printer = Attach(0);
  Upload();
  const std::string job(100, 'x');
  printer.Send(*devices.back(), AsBytes(job));
  devices.back()->state = device_state::kBusy;

  driver->Poll();
  driver->Poll();  // The same tick: nothing more.
  EXPECT_EQ(ToPort(), "\x1B\x41\x28" + std::string(40, 'x'));
  clock.AdvanceMs(50);
  driver->Poll();
  EXPECT_EQ(ToPort(), "\x1B\x41\x28" + std::string(40, 'x'));
  EXPECT_EQ(devices.back()->state, device_state::kBusy);
  clock.AdvanceMs(50);
  driver->Poll();
  EXPECT_EQ(ToPort(), "\x1B\x41\x14" + std::string(20, 'x'));
  EXPECT_EQ(devices.back()->state, device_state::kReady);
}

TEST_F(Jarltech, APrinterInErrorIsSetReadyAgain) {
  Attach(2);
  Upload();
  devices.back()->state = device_state::kLineError | 1;
  driver->Poll();
  EXPECT_EQ(devices.back()->state, device_state::kReady);
}

TEST_F(Jarltech, TheDisplayRecordBecomesTwoLinesOfTwenty) {
  const DeviceLink& display = Attach(Device05010001::kDisplaySlot);
  Upload();
  const CustomerDisplayItem item{.first_text = "Caipirinha de morango",  // 21: cut to 20.
                                 .first_amount_text = "1234567890123456789012",
                                 .second_text = "Total",
                                 .second_amount_text = "3,50"};
  display.Send(*devices.back(), ByteSpan(item.ToBytes()).subspan(1));
  driver->Poll();
  EXPECT_EQ(ToPort(), "\x1B\x21 1234567890123456789Total           3,50"s);
}

TEST_F(Jarltech, OnlyTheDrawersOpeningOpensItAndCardBytesGoToTheReader) {
  const DeviceLink& reader = Attach(Device05010001::kCardReaderSlot);
  const DeviceLink& slot7 = Attach(Device05010001::kSlot7);
  const DeviceLink& drawer = Attach(Device05010001::kDrawerSlot);
  Upload();

  // A notified drawer asks for its state every 2 s, which must not open it.
  drawer.Send(*devices.back(), AsBytes("\x02"));
  driver->Poll();
  EXPECT_EQ(ToPort(), "");
  drawer.Send(*devices.back(), AsBytes("\x01"));
  slot7.Send(*devices.back(), AsBytes("z"));
  driver->Poll();
  EXPECT_EQ(ToPort(), "\x1B\x34\x1B\x35");

  PortSends(";123=");
  PollFor(300);
  EXPECT_EQ(Drain(reader), ";123=");
}

}  // namespace
