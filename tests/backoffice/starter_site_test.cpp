// The restaurant that a new site starts with.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "backoffice/catalogue/product_file_screen.h"
#include "screen/help.h"
#include "service/request/button_pages.h"
#include "service/tables/mesa.h"
#include "shop/access_rights.h"
#include "shop/param_table.h"
#include "shop/payment_methods.h"
#include "shop/product_utilities.h"
#include "shop/tax_numbers.h"
#include "support/operator.h"
#include "support/paths.h"
#include "support/site_fixture.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/shared_values.h"

namespace {

class StarterSite : public SiteTest {
 protected:
  void SetUp() override {
    std::filesystem::copy(SourceFolder() + "/assets/starter/files", site.path() / "files",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    for (tabela* table : {static_cast<tabela*>(&gtrltprm), static_cast<tabela*>(&paymentmethod),
                          static_cast<tabela*>(&gtrlmfam), static_cast<tabela*>(&gtrlmart),
                          static_cast<tabela*>(&gtrlprom), static_cast<tabela*>(&gtrlmcli),
                          static_cast<tabela*>(&gtrltloc)}) {
      ASSERT_TRUE(table->Open()) << table->name();
    }
  }
};

TEST_F(StarterSite, TaxRatesPriceLevelsUnitsSizesAndPrintingZones) {
  std::vector<double> rates;
  for (int n = 0; const auto row = FindParamRowByType("TIVA", n); ++n)
    rates.push_back(row->param_value);
  EXPECT_EQ(rates, (std::vector<double>{23, 13, 6, 0}));
  EXPECT_EQ(FindParamRow("MIVA", 4)->text, "M07");
  EXPECT_TRUE(FindParamRowByType("TPRC", 4));
  EXPECT_EQ(FindParamRowIndex("UNID", "KG"), 1);
  EXPECT_TRUE(FindParamRow("SIZE", 3));
  EXPECT_EQ(FindParamRow("ZIMP", 3)->description, "Kitchen");
  EXPECT_EQ(FindParamRow("ZIMP", 4)->description, "Bar");
}

// The client account is the payment screen's own button: no method stands for it under the same
// name, which would take the money into the till.
TEST_F(StarterSite, CashAndCard) {
  const PaymentMethodRow cash = *paymentmethod.FindByKey(1);
  EXPECT_EQ(cash.name, "Cash");
  EXPECT_TRUE(cash.change);
  SMLnode tree("methods");
  BuildPaymentMethodTree(tree);
  ASSERT_EQ(tree.ChildCount(), 2);
  EXPECT_EQ(tree.Child(1)->GetText("name"), "Card");
  // A bill paid with OK alone goes to the till: the client account would first need a client.
  ASSERT_EQ(gtrltloc.size(), 3u);
  for (const AreaRow& area : gtrltloc) EXPECT_EQ(area.payment_type, cash.code) << area.description;
}

TEST_F(StarterSite, ProductsInFamiliesWithRequestCodesAddOnsAndAMenu) {
  EXPECT_GE(gtrlmart.size(), 60);
  std::set<int> request_codes;
  int add_ons = 0;
  for (const ProductRow& product : gtrlmart) {
    const auto family = gtrlmfam.FindByKey(product.family_code);
    ASSERT_TRUE(family) << product.name;
    EXPECT_NE(product.family_code % 100, 0) << product.name;
    EXPECT_TRUE(request_codes.insert(product.order_code).second) << product.order_code;
    EXPECT_TRUE(FindParamRow("TIVA", product.table_tax)) << product.name;
    if (product.product_type == ProductType::kAddOn) ++add_ons;
  }
  EXPECT_GE(add_ons, 4);
  const int menu = FindSaleProductByRequestCode(601);
  ASSERT_NE(menu, 0);
  EXPECT_EQ(gtrlmart.FindByKey(menu)->name, "Menu of the day");
  std::set<int> positions;
  for (const PromotionRow& choice : gtrlprom.RowsWithKey(menu))
    positions.insert(choice.product_pos);
  EXPECT_EQ(positions, (std::set<int>{1, 2, 3, 4}));
}

// A waiter serves, takes payments and clocks himself in and out; the till's money, discounts and
// requests already sent to the kitchen are the manager's.
TEST_F(StarterSite, AWaiterServesAndTheManagerHandlesTheMoney) {
  ASSERT_TRUE(gtrlaccs.Open());
  ASSERT_TRUE(gtrlmemp.Open());
  constexpr int kManager = 1;
  constexpr int kWaiter = 2;
  using enum AccessOption;
  const struct {
    AccessOption option;
    bool waiter;
  } kRights[] = {
      {kMakeRequests, true},
      {kTransfers, true},
      {kCloseTables, true},
      {kPrintSubtotals, true},
      {kPrintReceipts, true},
      {kCancelLines, true},
      {kOpenSessionSelf, true},
      {kCloseSessionSelf, true},
      {kReportSelfClockIn, true},
      {kDeleteRequests, false},
      {kMakeDiscounts, false},
      {kSelfConsumption, false},
      {kShopping, false},
      {kWithdrawal, false},
      {kHandlingFunds, false},
      {kLoan, false},
      {kBond, false},
      {kOpenCashier, false},
      {kCloseCashier, false},
      {kCloseDay, false},
      {kCloseSessionAnyone, false},
      {kReportCashier, false},
      {kReportDaily, false},
      {kFiles, false},
      {kSystem, false},
  };
  for (const auto& right : kRights) {
    EXPECT_EQ(EmployeeMay(kWaiter, right.option), right.waiter) << static_cast<int>(right.option);
    EXPECT_TRUE(EmployeeMay(kManager, right.option)) << static_cast<int>(right.option);
  }
  // Both use the time clock without a reader of fingers, which a new site has none of.
  for (const int employee : {kManager, kWaiter}) {
    EXPECT_TRUE(EmployeeMay(employee, kTimeClock)) << employee;
    EXPECT_FALSE(EmployeeMay(employee, kTimeClockNeedsBiometry)) << employee;
  }
}

// A product added to a family takes the family's printing zone: the family's own products' zone,
// never the documents'.
TEST_F(StarterSite, AFamilyPrintsWhereItsProductsPrint) {
  std::map<int, std::map<int, int>> zones;  // Family, zone, products.
  for (const ProductRow& product : gtrlmart) ++zones[product.family_code][product.print_zone];
  for (const FamilyRow& family : gtrlmfam) {
    const auto found = zones.find(family.code);
    if (found == zones.end()) continue;
    const auto most =
        std::ranges::max_element(found->second, {}, [](const auto& zone) { return zone.second; });
    EXPECT_EQ(family.printing_zone, most->first) << family.name;
  }
}

// The buttons of a family keep their places when a product is added to it: the new one comes
// last, in the order of the product codes, as the family's own products are laid out.
TEST_F(StarterSite, AProductAddedToAFamilyComesAfterItsOthers) {
  SetConfigInt("EXPRT2", 1);
  constexpr int kSoups = 101;
  Mesa table;
  table.state.number = 5;
  table.state.area = (*gtrltloc.begin()).code;
  const std::vector<int> before = ListProductEntries(table, kSoups);
  ASSERT_EQ(before.size(), 3u);

  SetSharedInt("FamNovoArtigo", kSoups, Broadcast::kNo);
  Operator manager([] { ProductFileScreen(); });
  manager.Press("New");
  manager.Press("Short Name").Type("Onion soup").PressKey(key::kEnter).Press("OK");
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  const auto onion = gtrlmart.FindByFields(&ProductRow::short_name, std::string("Onion soup"));
  ASSERT_TRUE(onion);

  std::vector<int> after = before;
  after.push_back(onion->code);
  EXPECT_EQ(ListProductEntries(table, kSoups), after);
}

TEST_F(StarterSite, ClientsWithSoundTaxNumbers) {
  EXPECT_GE(gtrlmcli.size(), 3);
  for (const ClientRow& client : gtrlmcli) {
    if (!client.tax_number.empty()) {
      EXPECT_TRUE(IsValidPortugueseTaxNumber(client.tax_number)) << client.name;
    }
  }
}

TEST_F(StarterSite, MasterFilesMayBeChangedOnTheSiteAndHelpTopicsAreUnique) {
  std::filesystem::copy(
      SourceFolder() + "/assets/starter/config", site.path() / "config",
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  ASSERT_TRUE(gtrlsc01.Open());
  for (const char* flag : {"EXPRT1", "EXPRT2", "EXPRT3", "EXPRT4", "EXPRT5", "EXPRT6"}) {
    EXPECT_TRUE(IsConfigOn(flag)) << flag;
  }
  ASSERT_TRUE(LoadHelpFile());
  std::set<int> topics;
  for (const HelpTopic& topic : HelpTopics()) {
    EXPECT_TRUE(topics.insert(topic.number).second) << "topic " << topic.number << " twice";
  }
  // The catalogue's code lists and the assistant.
  for (int topic :
       {5021, 5024, 5025, 5026, 5027, 5028, 5029, 5030, 5031, 5032, 5033, 5071, 5074, 6000}) {
    EXPECT_TRUE(topics.contains(topic)) << topic;
  }
}

}  // namespace
