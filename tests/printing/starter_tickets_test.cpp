// The tickets that a new site prints.

#include <gmock/gmock.h>

#include <filesystem>

#include "production_fixture.h"
#include "shop/product_utilities.h"
#include "support/paths.h"
#include "tabledb/dictionary/params.h"

namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::SizeIs;

class StarterTickets : public ProductionTest {
 protected:
  StarterTickets() {
    ClearTableList();
    for (const char* folder : {"files", "config"}) {
      std::filesystem::copy(SourceFolder() + "/assets/starter/" + folder, site.path() / folder,
                            std::filesystem::copy_options::recursive |
                                std::filesystem::copy_options::overwrite_existing);
    }
    for (tabela* table : std::initializer_list<tabela*>{&gtrlmart, &gtrltloc, &gtrltprm, &gtrltzon,
                                                        &gtrltcdc, &gtrlmfam}) {
      EXPECT_TRUE(table->Open()) << table->name();
    }
    LoadPrintTemplateFile();
    EXPECT_TRUE(LoadDeviceConfig());
    BuildTableListAtStartup();
  }
};

TEST_F(StarterTickets, FoodGoesToTheKitchenAndDrinksToTheBar) {
  const int broth = FindSaleProductByRequestCode(101);
  const int beer = FindSaleProductByRequestCode(411);
  ASSERT_NE(broth, 0);
  ASSERT_NE(beer, 0);
  Mesa& table = *FindMesa(7);
  const int cheese = FindSaleProductByRequestCode(501);
  ListaDetalhe request = Request({{broth, 2}, {beer, 1}});
  ASSERT_TRUE(request.lines[0].AddAddon(cheese, 1, 0, kWaiter, &table, true));
  request.Recompute();
  ASSERT_EQ(table.AddRequestRedirect(request, kWaiter, 0, 0, 2, true), RequestResult::kOk);

  const auto kitchen = Tickets(kKitchen);
  const auto bar = Tickets(kBar);
  ASSERT_THAT(kitchen, SizeIs(1));
  ASSERT_THAT(bar, SizeIs(1));
  EXPECT_THAT(kitchen[0], Contains(HasSubstr("Green broth")));
  EXPECT_THAT(kitchen[0], Contains(testing::StartsWith("   2 Green broth")));
  // Add-ons stand out under their dish.
  EXPECT_THAT(kitchen[0], Contains(testing::StartsWith("     1 Extra cheese")));
  EXPECT_THAT(kitchen[0], testing::Not(Contains(HasSubstr("beer"))));
  EXPECT_THAT(bar[0], Contains(HasSubstr("Draught beer")));
  for (const auto* ticket : {&kitchen[0], &bar[0]}) {
    for (const std::string& line : *ticket) EXPECT_LE(line.size(), 40u) << line;
  }
}

}  // namespace
