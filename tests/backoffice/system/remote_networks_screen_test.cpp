/*
 * Exercises the screens for remote networks and their messages on a temporary network site. One
 * test creates a network by its code and sets the delivery options, then reads back the row and
 * the configuration keys. The other posts a text through the running WAN process and finds it
 * listed as waiting. The process and the exit request are shared by the whole program, so the
 * fixture resets them after each test.
 */
#include "backoffice/system/remote_networks_screen.h"

#include <gmock/gmock.h>

#include "core/clock.h"
#include "core/format.h"
#include "network/wan_link.h"
#include "network/wan_messages_screen.h"
#include "screen/keys.h"
#include "screen/toolbar_result.h"
#include "support/network_site.h"
#include "support/operator.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"

namespace {

using testing::HasSubstr;

class RemoteNetworks : public testing::Test {
 protected:
  // Runs even when an ASSERT ends a test early, and before the network member is destroyed, so the
  // process stops while its site still exists.
  ~RemoteNetworks() override {
    StopWanProcess();
    ClearExitRequest();
  }

  NetworkSite network;
};

TEST_F(RemoteNetworks, ANewNetworkIsNamedAndAddressedAfterItsCodeAndTheDeliveryKeysAreWritten) {
  ASSERT_TRUE(gtrlmemp.Insert({.code = 5, .internal_name = "Rui"}));
  AreaRow area{.code = 2, .description = "Entregas", .tables = "101:110"};
  area.mloc_autf.Set(AreaOption::kDeliveryArea);
  ASSERT_TRUE(gtrltloc.Insert(area));

  Operator manager([] { RemoteNetworksScreen(); });
  // The code typed, 12, supplies both the name and the last part of the address.
  manager.PressCode(4).Type("12").PressKey(key::kEnter);
  EXPECT_THAT(manager.Sees(), HasSubstr("CC 12"));
  EXPECT_THAT(manager.Sees(), HasSubstr("192.168.0.12"));
  const std::optional<RemoteNetworkRow> row = gtrltwan.FindByKey(12);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->net, 1);
  EXPECT_EQ(row->device, 0);

  manager.Press("Employee used").Choose("Rui").Press("Local used").Choose("Entregas");
  manager.Press("Operates as a Call-Center's Client");
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(GetConfigText("DELEMP"), "5");
  EXPECT_EQ(GetConfigInt("DELEMP"), 5);
  EXPECT_EQ(GetConfigText("DELLOC"), "2");
  EXPECT_EQ(GetConfigInt("DELCCC"), 1);
  EXPECT_EQ(GetConfigInt("DELKEP"), 0);
}

TEST_F(RemoteNetworks, ATextPostedToANetworkWaitsUnderSentMessages) {
  ASSERT_TRUE(gtrltwan.Insert({.codigo = 12, .nome = "CC 12", .addr = "192.168.0.12", .net = 1}));
  StartWanProcess();
  auto message = WanCreateMessage(kWanTextMessage);
  message->destination_network = 12;
  const std::string text = "Two more pizzas";
  // The extra byte carries the terminating zero: 15 characters make a payload of 16 bytes.
  message->SetPayload(Bytes(text.c_str(), text.c_str() + text.size() + 1));
  ASSERT_TRUE(WAN_Message::Post(std::move(message)));
  // Post has taken the message over, so its time is read from the queue. The remainder is the
  // second of the day: 36900 would show as 10:15.
  const std::int64_t of_day = ServerWanLink()->send_queue()[0]->time % 86400;

  Operator manager([] { WanMessagesScreen(); });
  EXPECT_EQ(manager.Title(), "Messages Waiting");
  EXPECT_THAT(manager.Sees(), HasSubstr(Format("%02d:%02d CC 12", static_cast<int>(of_day / 3600),
                                               static_cast<int>(of_day / 60 % 60))));
  EXPECT_THAT(manager.Sees(), HasSubstr("User Message:"));
  EXPECT_THAT(manager.Sees(), HasSubstr("Two more pizzas"));
  // Leaves the choice a toolbar button would leave; the refresh lets the screen act on it.
  manager.Do([] { ToolbarResult = ToolbarChoice::kEscape; }).Refresh();
  EXPECT_TRUE(manager.Finished());
}

}  // namespace
