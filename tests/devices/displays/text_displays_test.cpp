/*
 * Feeds customer display items to three text displays and compares what reaches their ports. The
 * internal display passes the record on, the LCD is driven through register writes on a parallel
 * port, and the LED sign gets tagged frames with a check value. Two of them run on the shared
 * wired fixture, while the LCD needs a port of its own that records control messages.
 */
#include <gmock/gmock.h>

#include "core/company.h"
#include "devices/customer_display_message.h"
#include "devices/displays/internal_display.h"
#include "devices/displays/lcd_display.h"
#include "devices/displays/led_sign_display.h"
#include "devices/wired_driver.h"

namespace {

using namespace std::string_literals;
using testing::ElementsAre;

// Texts left out stay empty, so a test names just the fields it looks at.
Bytes Item(std::string_view left, std::string_view right = {}, std::string_view second = {}) {
  return CustomerDisplayItem{.first_text = std::string(left),
                             .first_amount_text = std::string(right),
                             .second_text = std::string(second)}
      .ToBytes();
}

class InternalDisplay : public WiredDriver<Device01020002> {};

TEST_F(InternalDisplay, PassesTheItemRecordOnAsItCameAndItsIdleScreenToo) {
  Company.name = "Casa Ana";
  driver->settings.SetInt("SHOW_SYS_DATE", 1);
  driver->Start();
  const Bytes item = Item("Coffee", "1.50");
  driver->Message(item);
  // The leading byte tells the driver what the message is and is not sent; everything behind it
  // goes out unchanged.
  EXPECT_EQ(ToPort(), Text(ByteSpan(item).subspan(1)));

  // One second beyond the thirty after which the idle screen takes over from an item.
  PollFor(31'000);
  const std::string idle = ToPort();
  ASSERT_GE(idle.size(), 145u);
  EXPECT_EQ(idle[0], 2);
  // The first line starts behind the leading byte. Eight letters centred on 20 columns leave (20 -
  // 8) / 2 = 6 blanks before them.
  EXPECT_EQ(idle.substr(1, 32).find("Casa Ana"), 6u);
}

// A parallel port that records the data and control register writes it is asked for.
class RegisterPort : public ProbeDriver {
 public:
  // Register writes come as two bytes, the operation (2 for data, 3 for control) and its value.
  // Other messages are accepted but not recorded.
  int Message(ByteSpan bytes) override {
    if (bytes.size() == 2 && (bytes[0] == 2 || bytes[0] == 3)) ops.emplace_back(bytes[0], bytes[1]);
    return 0;
  }
  std::vector<std::pair<int, int>> ops;

  // The bytes written with the command line (control bit 3) set, then the characters.
  std::vector<int> Commands() const { return Written(true); }
  std::string Characters() const {
    std::string text;
    for (const int byte : Written(false)) text += static_cast<char>(byte);
    return text;
  }

 private:
  // Replays the writes in order and sorts each data byte by the control value in force at that
  // moment. Control starts at 0, so data written before any control write counts as characters.
  std::vector<int> Written(bool commands) const {
    std::vector<int> bytes;
    int control = 0;
    for (const auto& [op, value] : ops) {
      if (op == 3) control = value;
      if (op == 2 && ((control & 0x08) != 0) == commands) bytes.push_back(value);
    }
    return bytes;
  }
};

class LcdDisplay : public DeviceSite {
 protected:
  LcdDisplay() {
    pipe->provider = port;
    pipe->consumer = lcd;
    lcd->inputs().emplace_back(std::in_place, pipe, DeviceLink::Side::kConsumer);
  }
  std::shared_ptr<RegisterPort> port = std::make_shared<RegisterPort>();
  std::shared_ptr<Device01020003> lcd = std::make_shared<Device01020003>();
  std::shared_ptr<BiDirBuffer> pipe = std::make_shared<BiDirBuffer>();
};

TEST_F(LcdDisplay, StartsWithItsSixCommandsAndWritesBothLinesOfEachItem) {
  lcd->Start();
  EXPECT_THAT(port->Commands(), ElementsAre(0x38, 0x01, 0x0C, 0x06, 0x01, 0x02));
  // Every byte is strobed: the enable line goes low and high again after it.
  EXPECT_EQ(port->ops[0], (std::pair{3, 0}));
  EXPECT_EQ(port->ops[1], (std::pair{3, 1}));

  // Drops the startup writes. The replay then begins with control 0 again, so the display has to
  // set the command line itself before its next command.
  port->ops.clear();
  lcd->Message(Item("Coffee", "1.50", "Total"));
  EXPECT_THAT(port->Commands(), ElementsAre(0x80, 0xC0));
  // Both lines are padded to 20 characters: 6 + 10 + 4 for the first and 5 + 15 for the second.
  EXPECT_EQ(port->Characters(), "Coffee          1.50Total               ");
}

class LedSign : public WiredDriver<Device01020005> {};

TEST_F(LedSign, OneLineSignsTakeOneFrameOfFifteenAndTwoLineSignsTwoOfTwenty) {
  driver->Start();
  driver->Message(Item("Coffee", "1.50"));
  // The text behind the tags is 6 letters, 5 blanks and 4 digits and signs, 15 in all.
  const std::string one = "<ID00><L1><PA><FA><Ma><WA><FK><AD>Coffee     1.50";
  EXPECT_EQ(ToPort(), Device01020005::Frame(one));

  driver->settings.SetInt("2LINES", 1);
  // Started again so that the changed setting takes effect.
  driver->Start();
  driver->Message(Item("Coffee", "1.50", "Total"));
  EXPECT_EQ(ToPort(),
            Device01020005::Frame("<ID00><L1><PA><FA><Ma><WA><FK><AA>Coffee          1.50") +
                Device01020005::Frame("<ID00><L2><PA><FA><Ma><WA><FK><AA>Total               "));
  // The idle screen is not shown on the sign.
  PollFor(31'000);
  EXPECT_EQ(ToPort(), "");
}

TEST_F(LedSign, TheCheckCoversTheWholeTextInTwoDigits) {
  // The tag's own bytes cancel the starting value: what is left is the text's.
  EXPECT_EQ(Device01020005::Frame("<ID00>A"), "<ID00>A41<E>");
  // 0xE9 is negative where char is signed; it must still give two digits. The expected text is
  // split because the hexadecimal escape would otherwise swallow the E9 behind it.
  EXPECT_EQ(Device01020005::Frame("<ID00>\xE9"s),
            "<ID00>\xE9"
            "E9<E>"s);
  // The check is an exclusive or, so two equal letters cancel: 41 ^ 41 = 00.
  EXPECT_EQ(Device01020005::Frame("<ID00>AA"), "<ID00>AA00<E>");
  // The bytes 3C, 4C, 31 and 3E combine to 7F, and the starting value 0F turns that into 70.
  EXPECT_EQ(Device01020005::Frame("<L1>"), "<L1>70<E>");
}

}  // namespace
