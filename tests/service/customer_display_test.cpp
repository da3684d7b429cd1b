/*
 * Drives the customer display through a recording driver and checks the bytes it gets, together
 * with the state the display code keeps for itself. That state outlives a test, so the fixture
 * clears the list before each one. What is shown goes out either as a fixed-size item message or
 * as a list, a tree behind two leading bytes, and content from outside can take both ways. Content
 * received for the box on the screen is kept apart and has a time limit, which the tests reach by
 * moving the clock.
 */
#include "service/customer_display.h"

#include <gmock/gmock.h>

#include <cstring>

#include "core/money.h"
#include "core/sml.h"
#include "devices/device_config.h"
#include "devices/device_driver.h"
#include "devices/device_drivers.h"
#include "devices/driver_type.h"
#include "support/catalogue_fixture.h"
#include "support/temporary_site.h"
#include "support/test_clock.h"
#include "tabledb/config_keys.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

constexpr std::uint32_t kDisplay = 0x01020001;

class RecordingDisplay : public DeviceDriver {
 public:
  // Messages of one byte or none are left out, so the counts in the tests take in only those with
  // content.
  int Message(ByteSpan bytes) override {
    if (bytes.size() > 1) received->push_back(Bytes(bytes.begin(), bytes.end()));
    return 0;
  }
  std::vector<Bytes>* received = nullptr;
};

class CustomerDisplayTest : public CatalogueTest {
 protected:
  CustomerDisplayTest() {
    // The recording driver is registered before InitDeviceDrivers so that it is the one started
    // for the display in the device file. It gets only a pointer to the fixture's vector, so a
    // test can read what arrived without reaching the driver.
    previous_ = ExchangeDriver(kDisplay, [this] {
      auto driver = std::make_unique<RecordingDisplay>();
      driver->received = &received;
      return driver;
    });
    site.Write("files/data/gtrldrvs.win",
               "[CONNECTIONS]\r\n\r\n[01020001]\r\nDEV_ID=0x01020001\r\nPOSTO=1\r\n\r\n");
    EXPECT_TRUE(LoadDeviceConfig());
    InitDeviceDrivers();
    EXPECT_TRUE(SetTerminalConfigInt("DSPDEF", 1));
    Product(101, 4.00);
    Product(102, 0.50, ProductType::kAddOn);
    CustomerDisplayClearList(true);
  }
  ~CustomerDisplayTest() override {
    // The drivers go first, while `received` still exists and before the earlier driver type is
    // put back.
    CloseDeviceDrivers();
    ExchangeDriver(kDisplay, previous_.create, previous_.functions);
  }

  // The "left" and "right" texts of each line of the last content message.
  std::vector<std::pair<std::string, std::string>> ShownList() {
    // Use this once a content message is the latest one: the expectation does not stop the helper,
    // and back() needs an element.
    EXPECT_FALSE(received.empty());
    const Bytes& message = received.back();
    EXPECT_EQ(message[0], kDisplayContentMessage);
    SMLnode tree;
    EXPECT_TRUE(tree.Parse(ByteSpan(message).subspan(2)));
    std::vector<std::pair<std::string, std::string>> lines;
    for (const SMLnode& line : tree)
      lines.emplace_back(line.GetText("left"), line.GetText("right"));
    return lines;
  }

  TemporarySite site;
  TestClock clock;
  std::vector<Bytes> received;
  DriverType previous_;
};

TEST_F(CustomerDisplayTest, AnItemMessageCarriesBothTextsTheirAmountsAndTheFigures) {
  CustomerDisplayShowItem(1, "Soup", 2.50, true, "TOTAL", 7.50, true);
  ASSERT_THAT(received, SizeIs(1));
  const Bytes& message = received[0];
  ASSERT_EQ(message.size(), kDisplayItemSize);
  // Two bytes, four texts of 32 bytes and two doubles make 146 bytes. The second line's text
  // follows the first text and its amount, so it starts at 2 + 2 x 32 = 66, where the T of TOTAL
  // is looked for further down.
  ByteReader in(message);
  EXPECT_EQ(in.U8(), 1);
  EXPECT_EQ(in.U8(), 1);
  EXPECT_EQ(in.FixedText(32), "Soup");
  EXPECT_EQ(in.FixedText(32), FormatMoneyInCurrency(Money.shown, 2.50));
  EXPECT_EQ(in.FixedText(32), "TOTAL");
  EXPECT_EQ(in.FixedText(32), FormatMoneyInCurrency(Money.shown, 7.50));
  EXPECT_EQ(in.Double(), 2.5);
  EXPECT_EQ(in.Double(), 7.5);
  EXPECT_EQ(message[66], 'T');
  EXPECT_EQ(CustomerDisplay().last_item, message);

  // No amount asked for: the field stays zero. No display: the message is only kept.
  CustomerDisplayShowItem(0, "Canceled", 1, false, "", 0, false);
  EXPECT_TRUE(std::all_of(received[1].begin() + 34, received[1].begin() + 66,
                          [](std::uint8_t b) { return b == 0; }));
  ASSERT_TRUE(SetTerminalConfigInt("DSPDEF", 0));
  CustomerDisplayShowItem(0, "Tea", 1, true, "", 0, false);
  EXPECT_THAT(received, SizeIs(2));
  EXPECT_EQ(CustomerDisplay().last_item[2], 'T');
}

TEST_F(CustomerDisplayTest, TextDisplaysLayTheAmountAtTheEndOfEachLine) {
  CustomerDisplayShowItem(0, "Coffee", 1.50, false, "A name longer than twenty", 0, false);
  Bytes message = CustomerDisplay().last_item;
  // Neither amount was asked for, so their fields are zero, and plain ones are put in by hand to
  // keep the result independent of the currency's format. Of the 20 columns, 12.00 takes five and
  // the space before it one, so the long name is cut to 14.
  std::memcpy(message.data() + kFirstAmountTextOffset, "1.50", 4);
  std::memcpy(message.data() + kSecondAmountTextOffset, "12.00", 5);
  std::string line1, line2;
  CustomerDisplayFitLines(ByteSpan(message).subspan(1), line1, line2, 20, "ascii");
  EXPECT_EQ(line1, "Coffee          1.50");
  EXPECT_EQ(line2, "A name longer  12.00");
  // A line without an amount keeps the whole width for its text.
  CustomerDisplayShowItem(0, "Twenty characters ok", 0, false, "", 0, false);
  CustomerDisplayFitLines(ByteSpan(CustomerDisplay().last_item).subspan(1), line1, line2, 20,
                          "ascii");
  EXPECT_EQ(line1, "Twenty characters ok");
}

TEST_F(CustomerDisplayTest, TheListShowsEachLineWithItsAddOnsAndTheTotals) {
  LinhaDetalhe line = Line(101, 2, 4.00);
  line.addons.push_back(Line(102, 1, 0.50));
  line.addons.push_back(Line(102, 1, 0.50));
  CustomerDisplayAddLine(line);
  // An add-on is an item of its own but shows no amount, because the amount of the first line
  // already includes both.
  EXPECT_THAT(CustomerDisplay().items, SizeIs(3));
  CustomerDisplaySendList();
  const std::string money = FormatMoneyInCurrency(Money.shown, line.NetValueWithAddons());
  EXPECT_THAT(ShownList(), ElementsAre(std::pair{"2 P101", money}, std::pair{"1 P102", ""},
                                       std::pair{"1 P102", ""}));
  EXPECT_EQ(received.back()[1], 0);

  EXPECT_TRUE(CustomerDisplaySetTotals(9.00, 1.00));
  EXPECT_FALSE(CustomerDisplaySetTotals(9.00, 1.00));
  CustomerDisplaySendList();
  const auto shown = ShownList();
  // Three lines of the sale, then a blank one, TOTAL and CHANGE.
  ASSERT_THAT(shown, SizeIs(6));
  EXPECT_EQ(shown[3], (std::pair<std::string, std::string>{"", ""}));
  EXPECT_EQ(shown[4].first, "TOTAL");
  EXPECT_EQ(shown[5], (std::pair<std::string, std::string>{
                          "CHANGE", FormatMoneyInCurrency(Money.shown, 1.00)}));
}

TEST_F(CustomerDisplayTest, ContentFromOutsideShowsTextAndReplacesTheGraphicalLines) {
  CustomerDisplayAddLine(Line(101, 1, 4.00));
  SMLnode text("display");
  SMLnode& content = text.AddElement("text").AddElement("content");
  content.AddText("l1", "Welcome");
  content.AddText("l2", "Ana");
  CustomerDisplaySetContent(-1, &text);
  ASSERT_THAT(received, SizeIs(1));  // The item, and no content message.
  EXPECT_EQ(received[0][0], kDisplayItemMessage);
  // Offset 66 is where the second text of an item message starts, so `l2` becomes the second line
  // of the display.
  EXPECT_EQ(ByteReader(ByteSpan(received[0]).subspan(66)).FixedText(32), "Ana");

  SMLnode graphical("display");
  SMLnode& inside = graphical.AddElement("graphical");
  inside.AddInt("cleanup", 1);
  SMLnode& lines = inside.AddElement("content");
  for (const char* left : {"Points", "Balance"}) {
    SMLnode& line = lines.AddElement("line");
    line.AddText("left", left);
    line.AddText("right", "12");
  }
  CustomerDisplaySetContent(-1, &graphical);
  EXPECT_THAT(ShownList(), ElementsAre(std::pair{"Points", "12"}, std::pair{"Balance", "12"}));
  // This byte is 1 for content from outside and 0 for the list of the sale.
  EXPECT_EQ(received.back()[1], 1);
  EXPECT_THAT(CustomerDisplay().items, IsEmpty());
}

TEST_F(CustomerDisplayTest, TheContentBoxGoesThirtySecondsAfterTheLastItemOfAnEmptyRequest) {
  SMLnode content("display");
  content.AddElement("line").AddText("left", "Soup");
  const std::string tree = content.ToString(SmlForm::kBinary);
  Bytes body = {0};
  body.insert(body.end(), tree.begin(), tree.end());
  CustomerDisplayReceiveContent(body);
  EXPECT_THAT(CustomerDisplay().received.ChildCount(), 1);
  EXPECT_TRUE(CustomerDisplayContentVisible());
  // First 29 seconds and then 2 more put the checks at 29 and 31, on either side of the limit.
  clock.AdvanceMs(29'000);
  EXPECT_TRUE(CustomerDisplayContentVisible());
  clock.AdvanceMs(2'000);
  EXPECT_FALSE(CustomerDisplayContentVisible());

  // A request being typed keeps it.
  CustomerDisplayReceiveContent(Bytes{kDisplayModeMessage, 0});
  clock.AdvanceMs(60'000);
  EXPECT_TRUE(CustomerDisplayContentVisible());

  // Content that does not read leaves nothing to show.
  CustomerDisplayReceiveContent(Bytes{0, 0xEE, 0x01});
  EXPECT_EQ(CustomerDisplay().received.ChildCount(), 0);
  EXPECT_FALSE(CustomerDisplayContentVisible());
}

}  // namespace
