#include <gmock/gmock.h>

#include "devices/controllers/bleep_controller.h"
#include "devices/controllers/surepos_controller.h"
#include "devices/customer_display_message.h"
#include "devices/driver_type.h"
#include "devices/wired_driver.h"
#include "screen/card_read.h"
#include "support/operator.h"
#include "support/queued_texts.h"

namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::IsEmpty;

std::string KeyBytes(int first) {
  std::string key;
  for (int i = 0; i < 16; ++i) key += static_cast<char>(first + i);
  return key;
}

class Bleep : public WiredDriver<Device05010005> {
 protected:
  Bleep() {
    FindDriverType(0x05010005)->functions.defaults(driver->settings);
    ClearCardRead();
  }
  ~Bleep() override { ClearCardRead(); }

  void Receive(std::string_view bytes) {
    PortSends(bytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) driver->Poll();
  }
};

TEST_F(Bleep, AKeyBlockIsEchoedAndReadAsTheKeysNumber) {
  Attach(0);
  Attach(1);
  driver->Start();
  EXPECT_EQ(ToPort(), "\x1F\x14\x11");

  Receive(std::string("\xF1").append(KeyBytes(0x20)));
  EXPECT_EQ(ToPort(), "\xF1");
  ASSERT_TRUE(CardReadReady());
  // The numbers that employees' stored key codes hold.
  EXPECT_EQ(CardReadText(), "974970196");
  EXPECT_EQ(CardReadKind(), CardKind::kIdentificationKey);
  ClearCardRead();
  Receive(std::string("\xF1").append(KeyBytes(0x01)));
  EXPECT_EQ(CardReadText(), "156008689");
}

TEST_F(Bleep, WithoutACardReaderAKeyIsDropped) {
  driver->Start();
  Receive(std::string("\xF1").append(KeyBytes(0x20)));
  EXPECT_FALSE(CardReadReady());
}

TEST_F(Bleep, TrackReadsGoToTheReaderAsTheirTracksAreEnabled) {
  Attach(0);
  const DeviceLink& reader = Attach(1);
  driver->settings.SetInt("CARDTRACK1", 0);
  driver->Start();
  Receive(
      "\xF3\x0B"
      "1234\x0D"
      "99\x1F\xF4"s);
  EXPECT_EQ(Drain(reader), ";1234=99?\n");
  Receive("\xF5%B1234^ANA?\xF6"s);
  Receive(
      "\xF7"
      "abc\xF8"s);
  EXPECT_EQ(Drain(reader), "");
}

TEST_F(Bleep, ItsDisplayTakesTwoLinesAndItsDrawersCannotOpen) {
  const DeviceLink& display = Attach(0);
  const DeviceLink& drawer = Attach(2);
  driver->Start();
  ToPort();
  const CustomerDisplayItem item{.first_text = "Coffee", .first_amount_text = "1.50"};
  display.Send(*devices.back(), ByteSpan(item.ToBytes()).subspan(1));
  driver->Poll();
  std::string shown("\x10\0"s);
  shown.append("Coffee          1.50").append(20, ' ');
  EXPECT_EQ(ToPort(), shown);

  drawer.Send(*devices.back(), AsBytes("\x02"));
  driver->Poll();
  EXPECT_EQ(Drain(drawer), "\xFF");
  EXPECT_THAT(TakeQueuedTexts(), IsEmpty());
  drawer.Send(*devices.back(), AsBytes("\x01"));
  driver->Poll();
  EXPECT_THAT(TakeQueuedTexts(),
              ElementsAre("TS650 drawer is not supported in the Windows version"));
  EXPECT_EQ(ToPort(), "");
}

class SurePos : public WiredDriver<Device05010006> {};

TEST_F(SurePos, AsksForTheStatusAndTellsEachDrawerItsState) {
  const DeviceLink& first = Attach(0);
  const DeviceLink& second = Attach(1);
  driver->Start();
  EXPECT_EQ(ToPort(), "\x06");

  // Drawer 1 closed, drawer 2 open, and not complete: asked again.
  PortSends("\x10");
  driver->Poll();
  EXPECT_EQ(ToPort(), "\x1B\x06");
  EXPECT_EQ(Drain(first), "\x00"s);
  EXPECT_EQ(Drain(second), "\x01");

  PortSends("\x5C");  // Drawer 1 reported open by bit 6, drawer 2 closed; complete.
  driver->Poll();
  EXPECT_EQ(ToPort(), "");
  EXPECT_EQ(Drain(first), "\x01");
  EXPECT_EQ(Drain(second), "\x00"s);

  second.Send(*devices.back(), AsBytes("\x01"));
  driver->Poll();
  EXPECT_EQ(ToPort(), "\x1B\x07");
  first.Send(*devices.back(), AsBytes("\x01"));
  driver->Poll();
  EXPECT_EQ(ToPort(), "\x07");
  first.Send(*devices.back(), AsBytes("\x02"));
  driver->Poll();
  EXPECT_EQ(ToPort(), "\x06");
}

}  // namespace

namespace {

TEST_F(DeviceSite, TheBleepSettingsChooseTheTracksThatItsReaderPassesOn) {
  DriverInfo info;
  BleepDefaults(info);
  info.SetText("NAME", "Bar terminal");
  Operator person([&] { BleepDialog(info); });
  EXPECT_EQ(person.Title(), "Bleep TS650");
  person.Press("Track 1").Press("OK");
  EXPECT_TRUE(person.Finished());
  EXPECT_EQ(info.GetInt("CARDTRACK1"), 0);
  EXPECT_EQ(info.GetInt("CARDTRACK2"), 1);
  EXPECT_EQ(info.GetText("NAME"), "Bar terminal");
}

}  // namespace
