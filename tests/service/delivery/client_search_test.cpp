/*
 * Checks how a delivery client is found by phone or name and how a new one is stored. The matching
 * and address functions are called directly with fixed texts. The dialogs run inside an Operator's
 * lambda while the test types and presses, and their result is read once Finished() holds. The
 * dialog tests share the two clients that the fixture puts in gtrlmcli.
 */
#include "service/delivery/client_search.h"

#include <gmock/gmock.h>

#include "core/code_page.h"
#include "screen/keys.h"
#include "service/delivery/client_search_dialogs.h"
#include "support/network_site.h"
#include "support/operator.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/orders.h"
#include "tabledb/dictionary/params.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(ClientSearch, PhonesMatchByTheirEndingsAndEachStoredNumber) {
  // Either number may be the ending of the other: 351212345678 ends in the stored 212345678, which
  // itself ends in 5678. Digits after a slash replace the last ones, so 212345678/79/80 also
  // stands for 212345679 and 212345680, but not for 212345681. An empty part has to be skipped,
  // because empty text is an ending of every number.
  const struct {
    const char* searched;
    const char* stored;
    bool matches;
  } cases[] = {
      {"351212345678", "212 345 678", true},  // A country prefix in front.
      {"5678", "212 345 678", true},          // The last digits.
      {"212345679", "212345678/79", true},    // An alternative of the stored number.
      {"212345680", "212345678/79/80", true},
      {"212345681", "212345678/79/80", false},
      {"919999999", "212345678, 919999999", true},
      {"MARIA", "212345678", false},  // Nothing is left of letters.
      {"", "212345678", false},
      // An empty part of the field stands for no number, not for every number.
      {"966000000", "212345678,", false},
      {"966000000", "212345678,,919999999", false},
      {"966000000", ",", false},
      {"966000000", "212345678,/79", false},
  };
  for (const auto& [searched, stored, matches] : cases) {
    EXPECT_EQ(PhoneNumbersMatch(searched, stored), matches) << searched << " in " << stored;
  }
}

TEST(ClientSearch, NamesMatchByTheirWordsWithoutRegardToCaseOrAccents) {
  const std::string stored = Utf8ToOwnText("JOÃO MANUEL GONÇALVES");
  // Words may come in another order and be cut short: goncal finds GONÇALVES.
  EXPECT_TRUE(ClientTextMatches("goncal joao", stored));
  EXPECT_TRUE(ClientTextMatches("  manuel,  ", stored));
  EXPECT_FALSE(ClientTextMatches("joana", stored));
  // A search with no letters or digits left finds nobody, not everybody.
  EXPECT_FALSE(ClientTextMatches("", stored));
  EXPECT_FALSE(ClientTextMatches("!!", stored));
  EXPECT_EQ(NormaliseSearchText("a,  b c "), "A B C");
}

TEST(ClientSearch, TheStreetFormsAddressCutsTheStreetToKeepTheDoorAndFloor) {
  EXPECT_EQ(StreetAddress("Rua Augusta", 12, "2E"), "Rua Augusta,12 2E");
  const std::string street(30, 'r');
  const std::string address = StreetAddress(street, 123, "3DTO");
  // The tail ",123 3DTO" takes 9 of the 35 characters, which leaves 26 for the street, so 4 of its
  // 30 are cut.
  EXPECT_EQ(address.substr(0, 26), street.substr(0, 26));
  EXPECT_EQ(address.substr(26), ",123 3DTO");
  EXPECT_EQ(address.size(), 35U);
}

class ClientDialogs : public testing::Test {
 protected:
  ClientDialogs() {
    EXPECT_TRUE(gtrlmcli.Insert({.code = 4, .name = "Maria", .phone = "212 345 678/79"}));
    // The comma leaves an empty part. Were it taken for a number, Rita would match each phone
    // searched below, and Maria would no longer be the only client found.
    EXPECT_TRUE(gtrlmcli.Insert({.code = 5, .name = "Rita", .phone = "966 111 222,"}));
  }

  NetworkSite network;
};

TEST_F(ClientDialogs, TheCallersNumberTakesItsOnlyClientWithoutAList) {
  int chosen = 0;
  Operator cashier([&] { chosen = SelectClientDialog(AskDeliveryPhone(), false, false); });
  EXPECT_EQ(cashier.Title(), "Phone");
  // Behind the prefix 351 this is 212345679, the /79 alternative of Maria's number. One match
  // needs no choice, so the dialog ends on this key.
  cashier.Type("351212345679").PressKey(key::kEnter);
  ASSERT_TRUE(cashier.Finished());
  EXPECT_EQ(chosen, 4);
}

TEST_F(ClientDialogs, AnUnknownNumberOffersTheSearchWhereOkOnNothingChoosesNobody) {
  int chosen = 0;
  Operator cashier([&] { chosen = SelectClientDialog("218888888", false, false); });
  EXPECT_TRUE(cashier.Shows("Client record not found. Do you want to search by name?"));
  cashier.Press("Search");
  EXPECT_EQ(cashier.Title(), "Search Client");
  cashier.Press("Name").Type("nobody").PressKey(key::kEnter);
  EXPECT_THAT(cashier.Rows(""), testing::IsEmpty());
  cashier.Press("OK");
  ASSERT_TRUE(cashier.Finished());
  EXPECT_EQ(chosen, kNoClient);

  // From the caller ID the form comes at once instead.
  EXPECT_EQ(SelectClientDialog("218888888", false, true), kNoClient);
}

TEST_F(ClientDialogs, ANewClientIsStoredFromTheFormOnceItsPhoneNameAddressAndZoneAreThere) {
  // The form offers the zone by its description, and the client's row keeps its code as a number,
  // 3.
  EXPECT_TRUE(gtrltprm.Insert({.param_type = "ZONA", .code = "3", .description = "Centro"}));
  int code = 0;
  Operator cashier([&] { code = NewClientForm("211111111"); });
  EXPECT_EQ(cashier.Title(), "New Client");
  cashier.Press("Name").Type("Joana").PressKey(key::kEnter);
  cashier.Press("Address").Type("Rua Nova 5").PressKey(key::kEnter);
  cashier.Choose("Centro");
  cashier.Press("OK");
  ASSERT_TRUE(cashier.Finished());
  const std::optional<ClientRow> client = gtrlmcli.FindByKey(code);
  ASSERT_TRUE(client);
  EXPECT_EQ(client->name, "Joana");
  // The phone was never typed here: it is the one passed to the form.
  EXPECT_EQ(client->phone, "211111111");
  EXPECT_EQ(client->address, "Rua Nova 5");
  EXPECT_EQ(client->zone, 3);

  // Cancelled: nobody, once the operator agrees to lose what was typed.
  Operator again([&] { code = NewClientForm("211111111"); });
  again.Press("Name").Type("Ana").PressKey(key::kEnter).Press("Cancel");
  EXPECT_TRUE(again.Shows("Are you sure you want to abandon this operation?"));
  again.Press("OK");
  ASSERT_TRUE(again.Finished());
  // The variable still held Joana's code, so this value comes from the cancelled form.
  EXPECT_EQ(code, kNoClient);
}

TEST_F(ClientDialogs, AStreetFillsTheAddressItsNoteTheCityZipAndZone) {
  EXPECT_TRUE(gtrlruas.Insert({.linha = 1,
                               .localidade = "Lisboa",
                               .rua = "Rua do Ouro (Baixa)",
                               .i_p = "I",
                               .n_ini = 1,
                               .n_fim = 39,
                               .cp = "1100-060",
                               .zona = 3}));
  EXPECT_TRUE(gtrlruas.Insert({.linha = 2,
                               .localidade = "Lisboa",
                               .rua = "Rua da Prata",
                               .i_p = "P",
                               .n_ini = 2,
                               .n_fim = 40,
                               .cp = "1100-420",
                               .zona = 3}));
  int code = 0;
  Operator cashier([&] { code = NewClientForm("211111111"); });
  cashier.Press("Name").Type("Joana").PressKey(key::kEnter);
  cashier.Press("N#").Type("7").PressKey(key::kEnter);
  EXPECT_THAT(cashier.Sees(), HasSubstr("Lisboa Rua do Ouro (Baixa)"));
  EXPECT_THAT(cashier.Sees(), testing::Not(HasSubstr("Rua da Prata")));
  cashier.Choose("Lisboa Rua do Ouro (Baixa)");
  cashier.Press("Floor").Type("1").PressKey(key::kEnter);
  cashier.Press("OK");
  ASSERT_TRUE(cashier.Finished());
  const std::optional<ClientRow> client = gtrlmcli.FindByKey(code);
  ASSERT_TRUE(client);
  // The part of the street's name in brackets moves to the address note, and the door and floor
  // typed apart follow the rest.
  EXPECT_EQ(client->address, "Rua do Ouro,7 1");
  EXPECT_EQ(client->address_obs, "Baixa");
  EXPECT_EQ(client->city, "Lisboa");
  EXPECT_EQ(client->postal_code, "1100-060");
  EXPECT_EQ(client->zone, 3);
}

}  // namespace
