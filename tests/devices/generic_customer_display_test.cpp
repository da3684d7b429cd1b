/*
 * Runs the serial customer display against a probe port and compares the exact bytes it writes.
 * Items go in as raw records, and polling on a test clock brings the idle screen, with the company
 * name and the date, once an item has stood long enough. Parameters are set before the start, and
 * the first idle screen is read away so that later checks see just new output. The last test calls
 * the animation directly, without a display.
 */
#include "devices/generic_customer_display.h"

#include <gmock/gmock.h>

#include "core/company.h"
#include "core/format.h"
#include "core/sml.h"
#include "devices/device_settings.h"
#include "service/customer_display.h"
#include "support/device_site.h"

namespace {

class GenericCustomerDisplay : public DeviceSite {
 protected:
  // Wires the display as the consumer of the pipe and keeps the port's end, through which the
  // tests read what was written.
  GenericCustomerDisplay() {
    Company.name = "Casa Ana";
    pipe->provider = port;
    pipe->consumer = display;
    port_end.emplace(pipe, DeviceLink::Side::kProvider);
    display->inputs().emplace_back(std::in_place, pipe, DeviceLink::Side::kConsumer);
    ApplyDefaultSettings(FindDriverType(0x01020001)->functions.settings, settings);
    settings.SetInt("SHOW_SYS_DATE", 1);  // 14/03/2026 on the test clock.
  }

  void Start() {
    display->SetParameters(settings);
    display->Start();
    display->Poll();  // The idle screen shows at once.
    // Empties the queue of the startup sequence and the idle screen.
    Written();
  }

  std::string Written() {
    std::string written;
    // A pause in the queue ends the loop as well as its end does, which the test of switching on
    // depends on.
    for (int byte; (byte = port_end->ReadByte()) != kNoByte;) written += static_cast<char>(byte);
    return written;
  }

  // Unused bytes are zero, so short texts end by themselves. The copies do not check the field
  // size, so callers must keep their texts within it.
  static Bytes Item(std::string_view left, std::string_view right, std::uint8_t selector = 0) {
    Bytes item(kDisplayItemSize, 0);
    item[0] = kDisplayItemMessage;
    item[1] = selector;
    std::copy(left.begin(), left.end(), item.begin() + kFirstTextOffset);
    std::copy(right.begin(), right.end(), item.begin() + kFirstAmountTextOffset);
    return item;
  }

  // Polls every 50 ms, as the ticks move.
  void PollFor(int milliseconds) {
    for (int elapsed = 0; elapsed < milliseconds; elapsed += 50) {
      clock.AdvanceMs(50);
      display->Poll();
    }
  }

  DriverInfo settings;
  std::shared_ptr<ProbeDriver> port = std::make_shared<ProbeDriver>();
  std::shared_ptr<Device01020001> display = std::make_shared<Device01020001>();
  std::shared_ptr<BiDirBuffer> pipe = std::make_shared<BiDirBuffer>();
  std::optional<DeviceLink> port_end;
};

TEST_F(GenericCustomerDisplay, AnItemShowsUntilTheIdleScreenTakesOverThirtySecondsLater) {
  Start();
  EXPECT_EQ(display->Message(Item("Coffee", "1.50")), 0);
  // Two lines of 20: 6 letters, 10 blanks and 4 for the price, then an empty line. The literal is
  // split after \x0B because the C of "Coffee" would count as another hexadecimal digit.
  EXPECT_EQ(Written(),
            "\x0B"
            "Coffee" +
                std::string(10, ' ') + "1.50" + std::string(20, ' '));
  // The same item again changes nothing and does not restart the idle timer.
  PollFor(10'000);
  // The result -1 tells the caller that nothing was shown.
  EXPECT_EQ(display->Message(Item("Coffee", "1.50")), -1);
  // 10,000 + 19,900 ms ends just short of thirty seconds and the next 200 ms go past them. If the
  // repeated item restarted the timer, the idle screen would come ten seconds later.
  PollFor(19'900);
  EXPECT_EQ(Written(), "");
  PollFor(200);
  EXPECT_THAT(Written(),
              testing::MatchesRegex("\x0B      Casa Ana      14/03/2026  12:00:[0-9][0-9]"));
}

TEST_F(GenericCustomerDisplay, TheIdleDateLineFitsTheColumns) {
  struct Case {
    int columns;
    std::string line;
  };
  // The date takes 10 columns. With 20 there is room for two blanks and the full time, 10 + 2 + 8;
  // with 16 for one blank and five characters of time, 10 + 1 + 5; with 15 the time is dropped and
  // blanks fill the line.
  for (const Case& c : {Case{20, "14/03/2026  12:00:00"}, Case{16, "14/03/2026 12 00"},
                        Case{15, "14/03/2026     "}}) {
    settings.SetInt("COLUMNS", c.columns);
    settings.SetInt("LINES", 1);
    Start();
    // The one-line display shows the date in even phases of five seconds; 12:00:00 is one.
    DisplayDriver::ResetAnimation();
    clock.SetNow({2026, 3, 14}, {12, 0, 0});
    display->Start();
    display->Poll();
    EXPECT_EQ(Written(), "\x0B" + c.line) << c.columns;
    // Five seconds later the phase is odd, and the single line changes to the company name.
    clock.SetNow({2026, 3, 14}, {12, 0, 5});
    clock.AdvanceMs(50);
    display->Poll();
    EXPECT_THAT(Written(), testing::HasSubstr("Casa Ana")) << c.columns;
  }
}

TEST_F(GenericCustomerDisplay, NothingIsWrittenWhileOffAndTheLastItemShowsWhenOn) {
  Start();
  display->Message(Bytes{kDeviceEventOff});
  // The item is kept although the display is off; it appears once the display is on again.
  display->Message(Item("Tea", "1.00"));
  EXPECT_EQ(Written(), "");
  display->Message(Bytes{kDeviceEventOn});
  // The display is given 50 ms to wake.
  EXPECT_EQ(Written(), "");
  clock.AdvanceMs(60);
  // By now the 50 ms are over, but the read that finds this out returns no byte. The text comes
  // with the next one.
  EXPECT_EQ(Written(), "");
  EXPECT_EQ(Written(),
            "\x0B"
            "Tea" +
                std::string(13, ' ') + "1.00" + std::string(20, ' '));
}

TEST_F(GenericCustomerDisplay, SequencesAreWrittenAroundTheLines) {
  settings.SetText("INIT", "1b40");
  settings.SetText("NEWLINE", "0D0A");
  settings.SetInt("LINES", 1);
  display->SetParameters(settings);
  display->Start();
  // Hexadecimal digits may be written in either case; the two bytes go out at the start, before
  // any text.
  EXPECT_EQ(Written(), "\x1b\x40");
  display->Poll();
  Written();
  display->Message(Item("Soup", "2.50"));
  EXPECT_EQ(Written(),
            "\x0B"
            "Soup" +
                std::string(12, ' ') + "2.50");
  // Selector 1 asks a one-line display for the second line.
  display->Message(Item("Tea", "1.00", 1));
  // The line break moves to the second line, which is blank because the item carries no second
  // text.
  EXPECT_EQ(Written(), "\x0B\r\n" + std::string(20, ' '));

  // A blank inside the digits makes the whole sequence invalid and leaves it empty. A valid one
  // comes back in capitals.
  EXPECT_EQ(NormaliseDisplaySequence("0b 0c"), "");
  EXPECT_EQ(NormaliseDisplaySequence("0b0c"), "0B0C");
}

TEST_F(GenericCustomerDisplay, TheAnimationSlidesFromOneFrameToTheNext) {
  SMLnode animation("display");
  SMLnode& sequence = animation.AddElement("sequence");
  sequence.AddInt("size", 60);
  SMLnode& frames = sequence.AddElement("frames");
  // The first frame begins at step 0 and the second at step 30. After step 59 the sequence starts
  // over, so the first frame slides in over the second.
  frames.AddInt("hello", 0);
  frames.AddInt("menu", 30);
  SMLnode& hello = animation.AddElement("hello");
  hello.AddText("line1", "ABCDEFGHIJKLMNOPQRST");
  hello.AddText("line2", "abcdefghijklmnopqrst");
  SMLnode& menu = animation.AddElement("menu");
  menu.AddText("line1", "01234567890123456789");
  menu.AddText("line2", "Daily menu");
  menu.AddText("blink2", "1");  // The first character shows in phase 0 only.

  const auto frame = [&](int step) { return DisplayDriver::AnimationFrame(animation, step); };
  EXPECT_EQ(frame(55)[0], "01234567890123456789");
  EXPECT_EQ(frame(55)[1], "Daily menu          ");
  EXPECT_EQ(frame(51)[1], " aily menu          ");  // Phase 2 of the blink.
  // Step 35 is five steps into the second frame, so five columns have moved. The upper line goes
  // left and gains "01234" at its right; the lower line goes right and gains the last five
  // characters of the new text, which are blanks.
  EXPECT_EQ(frame(35)[0], "FGHIJKLMNOPQRST01234");
  EXPECT_EQ(frame(35)[1], "     abcdefghijklmno");
  // The same five columns after the wrap, now with the first frame replacing the second.
  EXPECT_EQ(frame(5)[0], "567890123456789ABCDE");
  EXPECT_EQ(frame(5)[1], "pqrstDaily menu     ");
  // Frames are looked up by name at every call, so a name without a matching element gives a blank
  // line.
  menu.SetName("gone");
  EXPECT_EQ(frame(55)[0], std::string(20, ' '));
}

}  // namespace
