/*
 * Feeds bytes to a scale driver over a simulated line and checks which weights it reports, when it
 * sends its request, and how running drivers are counted. Settings go into a `DriverInfo` before a
 * `WiredDriver` is built from it; `Send` then queues bytes and `Poll` makes the driver read them.
 * Weights come out through the `show_quantity` callback in the shared `ScaleState`, which the
 * fixture collects in `shown`. The last test uses the request screen's fixture instead and reads
 * the weight from the screen's own quantity box.
 */
#include "service/scales/generic_scale.h"

#include <gmock/gmock.h>

#include "screen/widgets/text_box.h"
#include "service/request/request_fixture.h"
#include "service/request/scale_weight.h"
#include "support/wired_driver.h"

namespace {

using testing::ElementsAre;

// Starts from the driver's own defaults, so a test sets just the values it is about.
DriverInfo Defaults() {
  DriverInfo info;
  GenericScaleDefaults(info);
  return info;
}

class GenericScale : public DeviceSite {
 protected:
  GenericScale() {
    // The state is shared by the whole program, so it is reset before the callback is installed.
    ScaleState() = {};
    ScaleState().show_quantity = [this](double quantity) { shown.push_back(quantity); };
  }
  // The callback captures `this`. Clearing the state here keeps it from being called on a
  // destroyed fixture.
  ~GenericScale() override { ScaleState() = {}; }

  std::vector<double> shown;
};

TEST_F(GenericScale, EachWholeMessageOfTheMaskIsAWeight) {
  struct Case {
    std::string_view format;
    int factor, threshold;
    std::string_view bytes;
    double shown;
  };
  // Above the threshold, the expected weight is the mask's digits as a whole number times the
  // factor over 10000: 01234 x 10 / 10000 = 1.234, and 00500 x 10000 / 10000 = 500. The last mask
  // holds its control bytes as escaped text for the driver to decode, while its message holds the
  // real bytes. That message is split in two literals because the compiler would take the digits
  // after \x02 into the escape.
  const Case cases[] = {
      {"+nn.nnn", 10, 0, "+01.234", 1.234},
      {"xxnnnnn", 10000, 0, "ab00500", 500},
      {"+nn.nnn", 10, 0, "+ 1.2 4", 1.204},  // Blanks pad the weight.
      {"+nn.nnn", 10, 20000, "+01.234", 1},  // Below the threshold: the box goes back to 1.
      {"\\x02nnnn\\x03", 10, 0,
       "\x02"
       "0250\x03",
       0.25},
  };
  for (const Case& c : cases) {
    shown.clear();
    // Set again for each case, so that none depends on what the message before it left in the
    // shared state.
    ScaleState().weight_present = true;
    DriverInfo info = Defaults();
    info.SetText("FORMAT", c.format);
    info.SetInt("CONV_FACT", c.factor);
    info.SetInt("THRESHOLD", c.threshold);
    WiredDriver<Device04010001> scale(info);
    scale.Send(c.bytes);
    EXPECT_FALSE(scale->Poll()) << c.bytes;
    // Stops the test on a wrong count, because the next line reads the first element.
    ASSERT_EQ(shown.size(), 1u) << c.bytes;
    EXPECT_NEAR(shown[0], c.shown, 1e-9) << c.bytes;
  }
}

TEST_F(GenericScale, ABrokenMessageIsDroppedOneMismatchAPoll) {
  WiredDriver<Device04010001> scale(Defaults());
  // The X does not fit the mask's sign, so this poll drops it and returns true without a weight.
  // The "+01" stays waiting.
  scale.Send("X+01");
  EXPECT_TRUE(scale->Poll());
  EXPECT_TRUE(shown.empty());
  // Joins the bytes that were kept: "+01" and ".234" make 1.234, then "+00.500" makes 0.5, both
  // within one poll.
  scale.Send(".234+00.500");
  EXPECT_FALSE(scale->Poll());
  EXPECT_THAT(shown, ElementsAre(testing::DoubleNear(1.234, 1e-9), testing::DoubleNear(0.5, 1e-9)));
}

TEST_F(GenericScale, TheRequestGoesOutEveryPeriodWithinItsBounds) {
  DriverInfo info = Defaults();
  // The escapes are decoded before sending, and the text stops at \x00: the scale receives the
  // byte 05 and a W.
  info.SetText("SEND_FORMAT", "\\x05W\\x00ignored");
  info.SetInt("SEND_PERIOD", 50);
  WiredDriver<Device04010001> fast(info);
  // A setting of 50 is raised to 11 and one of 60000 is lowered to 1000, in the units of `period`.
  EXPECT_EQ(fast->period(), 11);
  info.SetInt("SEND_PERIOD", 60000);
  WiredDriver<Device04010001> slow(info);
  EXPECT_EQ(slow->period(), 1000);

  info.SetInt("SEND_PERIOD", 1000);
  WiredDriver<Device04010001> scale(info);
  // The first poll sends at once, without waiting for a period to pass.
  scale->Poll();
  EXPECT_EQ(scale.Written(), "\x05W");
  clock.AdvanceMs(900);
  scale->Poll();
  // `Written` hands over what was sent since it was last called, so an empty text means that
  // nothing went out at 900 ms. At 900 + 200 = 1100 ms the period has passed.
  EXPECT_EQ(scale.Written(), "");
  clock.AdvanceMs(200);
  scale->Poll();
  EXPECT_EQ(scale.Written(), "\x05W");
}

TEST_F(GenericScale, RunningScalesAreCountedForTheScreens) {
  // Compares with the count found at the start, so the test does not rely on that being zero.
  const int before = ScaleDriverCount;
  {
    WiredDriver<Device04010001> scale(Defaults());
    EXPECT_EQ(ScaleDriverCount, before + 1);
    scale->Stop(false);
    EXPECT_EQ(ScaleDriverCount, before);
    EXPECT_EQ(scale->state, device_state::kBusy);
    // Started again so that the end of the block also shows a running driver being taken off the
    // count when it is destroyed.
    scale->Start();
  }
  EXPECT_EQ(ScaleDriverCount, before);
}

using ScaleOnTheRequestScreen = RequestScreenTest;

TEST_F(ScaleOnTheRequestScreen, TheWeightShowsInTheQuantityBox) {
  DriverInfo info;
  GenericScaleDefaults(info);
  WiredDriver<Device04010001> scale(info);
  Operator waiter(Screen(5));
  // The bytes are sent and polled while the request screen is open, because it is the screen that
  // puts the weight in its box.
  waiter.Do([&] {
    scale.Send("+01.234");
    scale->Poll();
  });
  EXPECT_DOUBLE_EQ(dynamic_cast<TextBox*>(waiter.Find("Qt"))->GetNumber(), 1.234);
  Leave(waiter);
  EXPECT_TRUE(waiter.Finished());
}

}  // namespace
