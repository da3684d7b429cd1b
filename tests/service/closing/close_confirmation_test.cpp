/*
 * Runs the buyer's tax number dialog under a scripted operator and checks the number it hands back
 * and the fiscal data it shows and stores. The fixture makes a firm the associate of the test
 * client, so the same table can yield either a number made from its process or the firm's own,
 * depending on an area setting. AskBuyerTaxNumber runs inside the operator's callback, so results
 * are read only after the last key press and Finished.
 */
#include "service/closing/close_confirmation.h"

#include "core/country.h"
#include "core/format.h"
#include "shop/area_options.h"
#include "support/closing_fixture.h"
#include "support/operator.h"
#include "tabledb/dictionary/people.h"

namespace {

class BuyerOfTheClose : public ClosingTest {
 protected:
  static constexpr int kFirm = 41;

  BuyerOfTheClose() {
    CountryMask = CountryFeaturesOf("PT");
    EXPECT_TRUE(gtrlmcli.Insert(
        {.code = kFirm, .name = "Firm", .address = "Rua 1", .tax_number = "500000000"}));
    ClientRow rita = *gtrlmcli.FindByKey(kClient);
    rita.associate = kFirm;
    EXPECT_TRUE(gtrlmcli.Update(rita));
  }
  // CountryMask is global, so it is emptied here to keep the Portuguese features out of later
  // tests.
  ~BuyerOfTheClose() override { CountryMask = {}; }

  // The number that "Use client information" and OK give for the table's client.
  std::string NumberFromTheClient(Mesa& table) {
    std::string number;
    Operator cashier([&] { EXPECT_TRUE(AskBuyerTaxNumber(table, number)); });
    EXPECT_EQ(cashier.Title(), "Fiscal Data");
    cashier.PressCode(4).PressCode(1);
    EXPECT_TRUE(cashier.Finished());
    return number;
  }
};

TEST_F(BuyerOfTheClose, TheAreaSaysWhetherTheClientsAssociateIsTheBuyer) {
  Mesa& table = Ordered(5, {{kSoup, 1}});
  table.opening.client_code = kClient;
  // No setting row has been added for the area yet, so the associate is passed over.
  EXPECT_EQ(NumberFromTheClient(table), Format("#%d", table.opening.process));

  ASSERT_TRUE(localsetting.Insert({.local_code = table.area(),
                                   .conf_id = static_cast<int>(AreaSetting::kUseAssociatedClient),
                                   .value = 1}));
  EXPECT_EQ(NumberFromTheClient(table), "500000000");
  EXPECT_EQ(fiscaldata.FindByKey(std::string("500000000"))->name, "Firm");
}

// The chosen client's number comes with its name and address, which the buyer's document prints;
// what the table was given already stays.
TEST_F(BuyerOfTheClose, TheChosenClientFillsTheNumberTheNameAndTheAddress) {
  Mesa& table = Ordered(5, {{kSoup, 1}});
  // The firm itself is the client here, so the fields are filled as the dialog opens and OK alone
  // is pressed.
  table.opening.client_code = kFirm;
  std::string number;
  {
    Operator cashier([&] { EXPECT_TRUE(AskBuyerTaxNumber(table, number)); });
    ASSERT_EQ(cashier.Title(), "Fiscal Data");
    EXPECT_THAT(cashier.Find("Tax Number")->ShownText(), testing::HasSubstr("500000000"));
    EXPECT_THAT(cashier.Find("Name")->ShownText(), testing::HasSubstr("Firm"));
    EXPECT_THAT(cashier.Find("Address")->ShownText(), testing::HasSubstr("Rua 1"));
    cashier.PressCode(1);
    EXPECT_TRUE(cashier.Finished());
  }
  EXPECT_EQ(number, "500000000");
  EXPECT_EQ(fiscaldata.FindByKey(std::string("500000000"))->address, "Rua 1");

  // The name stored for this number is still Firm, so seeing Typed proves that the table's own
  // value wins.
  table.state.fiscal_tax_number = "500000000";
  table.state.fiscal_name = "Typed";
  Operator cashier([&] { EXPECT_TRUE(AskBuyerTaxNumber(table, number)); });
  EXPECT_THAT(cashier.Find("Name")->ShownText(), testing::HasSubstr("Typed"));
  cashier.PressCode(1);
  EXPECT_TRUE(cashier.Finished());
}

}  // namespace
