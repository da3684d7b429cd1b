/*
 * Feeds raw messages to the graphical display driver and reads the outcome from the shared
 * CustomerDisplay state: content messages fill its received fields, mode messages set
 * request_empty, and item messages leave the content alone. Start with AUTOMATIC set clears that
 * content and shows the box.
 */
#include "service/graphical_display.h"

#include <gmock/gmock.h>

#include "devices/customer_display_message.h"
#include "devices/driver_type.h"
#include "service/customer_display.h"
#include "support/device_site.h"

namespace {

using namespace std::string_literals;

class GraphicalDisplay : public DeviceSite {
 protected:
  std::shared_ptr<Device01020006> display = std::make_shared<Device01020006>();
};

TEST_F(GraphicalDisplay, TakesTheContentAndModeMessagesAndIgnoresItems) {
  display->Start();
  std::string content = "\x02\x01<display><line><left>Welcome</left></line></display>";
  const ByteSpan message = AsBytes(content);
  EXPECT_EQ(display->Message(message), 0);
  EXPECT_TRUE(CustomerDisplay().content_flag);
  EXPECT_EQ(CustomerDisplay().received.GetText("line.left"), "Welcome");

  display->Message(CustomerDisplayItem{.first_text = "Coffee"}.ToBytes());
  EXPECT_EQ(CustomerDisplay().received.GetText("line.left"), "Welcome");

  // The third byte carries the mode: 1 for an empty request, 0 once an order is being typed.
  const std::uint8_t empty_request[] = {kDisplayContentMessage, kDisplayModeMessage, 1};
  display->Message(empty_request);
  EXPECT_TRUE(CustomerDisplay().request_empty);
  const std::uint8_t order_typed[] = {kDisplayContentMessage, kDisplayModeMessage, 0};
  display->Message(order_typed);
  EXPECT_FALSE(CustomerDisplay().request_empty);
  EXPECT_TRUE(display->Stop(false));
}

TEST_F(GraphicalDisplay, OpenedAtStartupItShowsWithItsContentCleared) {
  // The s suffix keeps the zero byte: built from a plain literal, the string would end at \x00 and
  // lose the whole content.
  const std::string content = "\x02\x00<display><line><left>Old</left></line></display>"s;
  display->Message(AsBytes(content));
  ASSERT_EQ(CustomerDisplay().received.GetText("line.left"), "Old");
  display->settings.SetInt("AUTOMATIC", 1);
  display->Start();
  EXPECT_EQ(CustomerDisplay().received.GetText("line.left"), "");
  EXPECT_TRUE(CustomerDisplay().box_visible);
  display->Stop(false);
}

}  // namespace
