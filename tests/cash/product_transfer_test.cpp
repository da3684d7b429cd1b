/*
 * Passes the tables of one employee to another and checks the value returned, the new owner and
 * the slip spooled at printer 2. The fixture prepares both employees, the priced plate and two
 * fresh tables, and each test then calls TransferProducts.
 */
#include "cash/product_transfer.h"

#include <gtest/gtest.h>

#include "screen/widgets/lista.h"
#include "service/tables/employee_tables.h"
#include "support/cash_site.h"
#include "support/table_fixture.h"
#include "tabledb/config_keys.h"

namespace {

constexpr int kRui = 8;
constexpr int kPlate = 103;

class ProductTransfer : public TableTest {
 protected:
  ProductTransfer() {
    Product(kPlate, 12.30);
    EXPECT_TRUE(gtrlmemp.Insert({.code = kRui, .name = "Rui", .internal_name = "Rui"}));
    // The waiter's row must already exist here; it is copied and gets the name that the slip
    // prints.
    EmployeeRow ana = *gtrlmemp.FindByKey(kWaiter);
    ana.internal_name = "Ana";
    EXPECT_TRUE(gtrlmemp.Update(ana));
    EXPECT_TRUE(gtrlses.Insert({.codigo = kRui, .numero = 1}));
    EXPECT_TRUE(SetTerminalConfigInt("IMPSIS", 2));
    ConfigureTwoPrinters(site);
    FreshTable(5);
    FreshTable(6);
  }
};

TEST_F(ProductTransfer, AnEmployeesTablesPassToAnotherWithASlip) {
  ListaDetalhe plate = Request({{kPlate, 1}});
  ASSERT_EQ(FindMesa(5)->AddRequestRedirect(plate, kWaiter, 0, 0, 0, true), RequestResult::kOk);
  Settle();
  // Table 5 holds one plate at 12.30 and table 6 adds nothing, so the value moved is 12.30.
  EXPECT_DOUBLE_EQ(TransferProducts(kWaiter, kRui, {5, 6}), 12.30);
  EXPECT_EQ(FindMesa(5)->opening.opening_emp, kRui);
  EXPECT_FALSE(EmployeeHasOpenTables(kWaiter));
  ASSERT_EQ(ListOpenTablesOfEmployee(kRui).size(), 1U);

  const auto slips = SpooledJobs(site, 2);
  ASSERT_EQ(slips.size(), 1U);
  EXPECT_TRUE(JobHas(slips[0], DoubleSize("PRODUCT")));
  EXPECT_TRUE(JobHas(slips[0], DoubleSize("TRANSFER")));
  EXPECT_TRUE(JobHas(slips[0], "Ana -> Rui"));
  EXPECT_TRUE(JobHas(slips[0], "Table 5"));
  EXPECT_TRUE(JobHas(slips[0], "Table 6"));  // Closed: it moves nothing.
  EXPECT_TRUE(JobHas(slips[0], "12.30"));
  EXPECT_TRUE(JobHas(slips[0], "Total"));
}

TEST_F(ProductTransfer, AnUnknownEmployeeTransfersAndPrintsNothing) {
  // The fixture inserts no employee 99, so the value is 0 and no slip is spooled.
  EXPECT_EQ(TransferProducts(kWaiter, 99, {5}), 0);
  EXPECT_TRUE(SpooledJobs(site, 2).empty());
}

}  // namespace
