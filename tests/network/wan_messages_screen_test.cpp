#include "network/wan_messages_screen.h"

#include <gmock/gmock.h>

#include "network/wan_link.h"
#include "screen/widgets.h"
#include "support/network_site.h"
#include "support/operator.h"
#include "support/posts_to_server.h"
#include "tabledb/dictionary/network.h"

namespace {

using testing::HasSubstr;

class TextMessages : public testing::Test {
 protected:
  TextMessages() {
    EXPECT_TRUE(gtrltwan.Insert({.codigo = 12, .nome = "CC 12", .addr = "192.168.0.12", .net = 1}));
    StartWanProcess();
  }
  ~TextMessages() override { StopWanProcess(); }

  NetworkSite site;
  PostsToServer network;
};

TEST_F(TextMessages, ATextThatWasNotSentStaysForOkAgainAndIsFiledOnce) {
  network.AsTerminal([&] {
    Operator waiter([] { WanTextMessageScreen(); });
    waiter.Do(
        [&] { dynamic_cast<Memo&>(*waiter.Find("Text to Send")).SetText("Two more pizzas"); });
    waiter.Press("Remote Network").Choose("CC 12");
    // The network was erased at the server meanwhile.
    network.at_server = [] {
      static_cast<void>(gtrltwan.Erase({.codigo = 12}));
      return true;
    };
    waiter.Press("OK");
    EXPECT_THAT(waiter.Sees(), HasSubstr("Unknown network (12)."));
    waiter.Press("OK");
    ASSERT_EQ(waiter.Title(), "Text Messages");
    ASSERT_TRUE(gtrltwan.Insert({.codigo = 12, .nome = "CC 12", .addr = "192.168.0.12", .net = 1}));

    network.at_server = [] { return false; };
    waiter.Press("OK");
    EXPECT_THAT(waiter.Sees(), HasSubstr("The server did not answer"));
    waiter.Press("OK");
    ASSERT_EQ(waiter.Title(), "Text Messages");
    EXPECT_THAT(waiter.Sees(), HasSubstr("Two more pizzas"));

    network.at_server = [] { return true; };
    waiter.Press("OK");
    EXPECT_TRUE(waiter.Finished());
  });
  ASSERT_EQ(ServerWanLink()->send_queue().size(), 1U);
  EXPECT_EQ(ServerWanLink()->send_queue()[0]->Text(), "Two more pizzas");
  EXPECT_EQ(gtrltwan.FindByKey(12)->last_msg_sent, 1);
}

}  // namespace
