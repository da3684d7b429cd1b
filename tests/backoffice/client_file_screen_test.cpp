#include "backoffice/people/client_file_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "devices/caller_id.h"
#include "screen/widgets.h"
#include "shop/clients.h"
#include "support/operator.h"
#include "support/site_fixture.h"
#include "support/test_clock.h"
#include "tabledb/config_keys.h"

namespace {

class ClientFile : public SiteTest {
 protected:
  ClientFile() {
    EXPECT_TRUE(gtrlmcli.Insert({.code = 1, .name = "Test Client", .card_number = 1234}));
    EXPECT_TRUE(gtrlmcli.Insert({.code = 2, .name = "Second"}));
  }
  static TextBox& Box(const Operator& person, std::string_view caption) {
    return *dynamic_cast<TextBox*>(person.Find(caption));
  }
};

TEST_F(ClientFile, AssociationChainsEndAtZeroOrComeBack) {
  // 3 -> 4 -> 0; 5 -> 6 -> 5 loops; 7 -> 99 has no client.
  ASSERT_TRUE(gtrlmcli.Insert({.code = 3, .associate = 4, .monolevel_client = 4}));
  ASSERT_TRUE(gtrlmcli.Insert({.code = 4}));
  ASSERT_TRUE(gtrlmcli.Insert({.code = 5, .associate = 6}));
  ASSERT_TRUE(gtrlmcli.Insert({.code = 6, .associate = 5}));
  ASSERT_TRUE(gtrlmcli.Insert({.code = 7, .associate = 99}));
  struct Case {
    int target, start;
    ClientChain chain;
    ChainEnd end;
  };
  for (const Case& c : std::array<Case, 6>{{{9, 3, ClientChain::kAssociate, ChainEnd::kEnd},
                                            {4, 3, ClientChain::kAssociate, ChainEnd::kTarget},
                                            {4, 3, ClientChain::kMonolevel, ChainEnd::kTarget},
                                            {1, 2, ClientChain::kMonolevel, ChainEnd::kEnd},
                                            {1, 5, ClientChain::kAssociate, ChainEnd::kTarget},
                                            {1, 7, ClientChain::kAssociate, ChainEnd::kMissing}}}) {
    EXPECT_EQ(FindAssociationRoot(c.target, c.start, c.chain), c.end)
        << c.target << " from " << c.start;
  }
  EXPECT_EQ(ApplyAssociateClient(gtrlmcli.FindByKey(3).value()).code, 4);
  EXPECT_EQ(ApplyAssociateClient(gtrlmcli.FindByKey(7).value()).code, 7);
}

TEST_F(ClientFile, ACardNumberOfAnotherClientIsRefusedAndNothingIsWritten) {
  SetConfigInt("EXPRT4", 1);
  Operator manager([] { ClientFileScreen(); });
  manager.Choose("Second");
  manager.Press("Observations").Type("Regular").PressKey(key::kEnter);
  manager.Press("Card Number").Type("1234").PressKey(key::kEnter);
  EXPECT_TRUE(manager.Shows("Card number in use. Client 1 Test Client"));
  manager.Press("OK");
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  const ClientRow second = gtrlmcli.FindByKey(2).value();
  EXPECT_EQ(second.card_number, 0);
  EXPECT_EQ(second.obs, "");  // A field without a code is taken with the refused press.
}

TEST_F(ClientFile, WithoutTheFlagChangesCannotBeCommitted) {
  Operator manager([] { ClientFileScreen(); });
  EXPECT_FALSE(manager.Find("OK")->enabled());
  manager.Choose("Second");
  manager.Press("Observations").Type("Lost").PressKey(key::kEnter);
  manager.Press("Cancel");
  EXPECT_TRUE(manager.Shows("Changes have been made. Do you want to clear changes?"));
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(gtrlmcli.FindByKey(2)->obs, "");
}

TEST_F(ClientFile, ACircularAssociationIsRefusedAndAChosenOneIsKept) {
  SetConfigInt("EXPRT4", 1);
  ASSERT_TRUE(gtrlmcli.Update({.code = 1, .associate = 2, .name = "Test Client"}));
  Operator manager([] { ClientFileScreen(); });
  manager.Choose("Second");
  manager.Press("Assoc. code").Type("1").PressKey(key::kEnter);
  EXPECT_TRUE(manager.Shows("Circular Association"));
  manager.Press("OK");
  EXPECT_EQ(Box(manager, "Assoc. code").GetInt(), 0);
  // On the second page, an upper client chosen and then a tax number in use: the choice survives
  // the press that writes, and the tax number is stored after the warning.
  manager.Press("Advanced");
  manager.Press("Upper Client").Choose("Test Client");
  EXPECT_EQ(Box(manager, "Date of Birth").text(), "");
  manager.Press("Taxing Number").Type("500100200").PressKey(key::kEnter);
  manager.Do([] {
    ASSERT_TRUE(gtrlmcli.Update(
        {.code = 1, .associate = 2, .name = "Test Client", .tax_number = "500100200"}));
  });
  manager.Press("Taxing Number").Type("500100200").PressKey(key::kEnter);
  EXPECT_TRUE(manager.Shows("Tax number in use. Client 1 Test Client"));
  manager.Press("OK");
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  const ClientRow second = gtrlmcli.FindByKey(2).value();
  EXPECT_EQ(second.associate, 0);
  EXPECT_EQ(second.monolevel_client, 1);
  EXPECT_EQ(second.tax_number, "500100200");
}

TEST_F(ClientFile, DeletionIsAMarkThatKeepsItsDateWhenRecovered) {
  SetConfigInt("EXPRT4", 1);
  SetConfigInt("GSFANU", 1);
  Operator manager([] { ClientFileScreen(); });
  manager.Choose("Second").Press("Delete");
  EXPECT_TRUE(manager.Shows("Do you want to delete the client?"));
  manager.Press("OK");
  manager.Do([] { EXPECT_TRUE(gtrlmcli.FindByKey(2)->deleted); });
  manager.Press("Recover").Press("OK");
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  const ClientRow second = gtrlmcli.FindByKey(2).value();
  EXPECT_FALSE(second.deleted);
  EXPECT_NE(second.deleted_date, 0);
}

TEST_F(ClientFile, NewClientsNeedAKnownAssociateWithAnEndingChain) {
  ASSERT_TRUE(gtrlmcli.Insert({.code = 5, .associate = 6}));
  ASSERT_TRUE(gtrlmcli.Insert({.code = 6, .associate = 5}));
  struct Case {
    std::string associate;
    std::string message;
  };
  for (const Case& c : {Case{"77", "Unknown Associate."}, Case{"5", "Invalid Association."}}) {
    int code = 0;
    Operator clerk([&] { code = NewClientDialog(); });
    EXPECT_FALSE(clerk.Find("OK")->enabled());
    clerk.Press("Name").Type("Ann").PressKey(key::kEnter);
    clerk.Press("Assoc. code").Type(c.associate).PressKey(key::kEnter);
    clerk.Press("OK");
    EXPECT_TRUE(clerk.Shows(c.message));
    clerk.Press("OK");
    ASSERT_TRUE(clerk.Finished());
    EXPECT_EQ(code, -1);
  }
  EXPECT_EQ(gtrlmcli.size(), 4);
  int code = 0;
  Operator clerk([&] { code = NewClientDialog(); });
  clerk.Press("Name").Type("Ann").PressKey(key::kEnter);
  clerk.Press("Assoc. code").Type("1").PressKey(key::kEnter);
  clerk.Press("OK");
  ASSERT_TRUE(clerk.Finished());
  const auto ann = gtrlmcli.FindByKey(code);
  ASSERT_TRUE(ann);
  EXPECT_EQ(ann->name, "Ann");
  EXPECT_EQ(ann->associate, 1);
}

TEST(PendingPhoneNumber, IsOfferedForThirtySecondsAndABlankOneClearsIt) {
  TestClock clock;
  const auto notice = [](std::string number) {
    std::string body(1, '\x32');
    number.resize(32, ' ');
    body += number;
    ReceivePendingPhoneNumber(
        ByteSpan(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
  };
  notice("912345678");
  EXPECT_TRUE(IsPendingPhoneNumberValid());
  EXPECT_EQ(GetPendingPhoneNumber(), "912345678");
  clock.AdvanceMs(31000);
  EXPECT_FALSE(IsPendingPhoneNumberValid());
  notice("912345678");
  notice("");
  EXPECT_FALSE(IsPendingPhoneNumberValid());
  notice("212223242");
  ClearPendingPhoneNumber();
  EXPECT_FALSE(IsPendingPhoneNumberValid());
}

}  // namespace
