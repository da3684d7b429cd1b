#pragma once

// A small restaurant on a lone server, worked by its waiter through the real screens:
//
//   TEST_F(Restaurant, ...) {
//     waiter.OpenTable(5).Press("Coffee").Request();
//     site.CloseCashier(1);
//     waiter.Close().PayIn("Cash");
//     EXPECT_DOUBLE_EQ(site.Table(5).total(), 1.50);
//   }
//
// The request screen's bars hold "Drinks" (Coffee 1.50, Wine 10.00) and "Dishes" (Soup 4.00),
// the first one shown; the payment screen offers Cash and Card, and F2 moves every line across.
// Ana, the waiter, has clocked in on cashier 1, which is open. `site` is the restaurant as the test
// looks at it; the folder of its files is `site.folder()`.

#include <gmock/gmock.h>

#include <vector>

#include "cash/cashier_opening.h"
#include "support/closing_fixture.h"
#include "support/waiter.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/site.h"

class Restaurant : public ClosingTest {
 protected:
  static constexpr int kCash = 1;
  static constexpr int kCard = 2;

  // What the test reads of the restaurant, and what happens there beside the waiter.
  class Site {
   public:
    explicit Site(Restaurant& restaurant) : restaurant_(restaurant) {}

    // The table as every terminal has it now.
    const Mesa& Table(int number) const {
      restaurant_.waiter.Settle();
      const Mesa* table = FindMesa(number);
      EXPECT_NE(table, nullptr) << "the restaurant has no table " << number;
      return table ? *table : NoTable();
    }
    // The day's fiscal documents in the order they were written: a close of type 0 records a
    // close but documents nothing.
    std::vector<DocumentHeaderRow> Documents() const {
      restaurant_.waiter.Settle();
      std::vector<DocumentHeaderRow> documents;
      for (const DocumentHeaderRow& row : fdocheader.Rows()) {
        if (row.doc_type != 0) documents.push_back(row);
      }
      return documents;
    }
    // What the documents were paid with in that method.
    double PaidIn(int method) const {
      double paid = 0;
      for (const DocumentHeaderRow& row : Documents()) {
        for (const FooterRow& footer : fdocfooter.RowsWithKey(row.process)) {
          if (footer.pay_method == method) paid += footer.pay_value;
        }
      }
      return paid;
    }
    // The texts of the messages that wait to be shown, such as the server's refusals; it takes
    // them.
    std::vector<std::string> Messages() const {
      restaurant_.waiter.Settle();
      return QueuedTexts();
    }
    // As the manager closes the till at the cashier's menu, its money all taken out.
    void CloseCashier(int cashier) {
      EXPECT_TRUE(CloseCashierMoney(cashier, 0, std::nullopt, kWaiter, {}));
      restaurant_.waiter.Settle();
    }
    TemporarySite& folder() const { return restaurant_.network.site; }

   private:
    static const Mesa& NoTable() {
      static const Mesa none;
      return none;
    }

    Restaurant& restaurant_;
  };

  Restaurant() {
    for (const auto& [code, name] : {std::pair{kCash, "Cash"}, {kCard, "Card"}}) {
      EXPECT_TRUE(paymentmethod.Insert(
          {.code = code, .parent = code, .rate = 1, .name = name, .psymbol = "@", .forpay = true}));
    }
    EXPECT_TRUE(gtrltloc.InsertOrUpdate(
        {.code = kArea, .tables = "1:50", .price_type = 1, .payment_type = kCash}));
    OnBar(100, "Drinks", "Coffee and wine", {{kCoffee, "Coffee"}, {kWine, "Wine"}});
    OnBar(200, "Dishes", "Soups", {{kSoup, "Soup"}});
    EXPECT_TRUE(gtrlmemp.InsertOrUpdate(
        {.code = kWaiter, .name = "Ana", .internal_name = "Ana", .table_group = "1:50"}));
    // F2 moves every line across, on the screens that move lines between two lists.
    EXPECT_TRUE(gtrlttec.Insert({.mtec_post = POSTO, .mtec_codg = key::kF2, .mtec_func = 3}));
    BuildTableListAtStartup();
  }

  // A main family on the request screen's bars, its one sub-family, and the products of that on
  // their buttons.
  static void OnBar(int family, const char* bar, const char* sub_family,
                    std::initializer_list<std::pair<int, const char*>> products) {
    for (const auto& [code, name] : {std::pair{family, bar}, {family + 10, sub_family}}) {
      EXPECT_TRUE(gtrlmfam.InsertOrUpdate(
          {.code = code, .name = name, .button_name = name, .btn_order = code}));
    }
    for (const auto& [code, button] : products) {
      ProductRow row = gtrlmart.RowOrEmpty(code);
      row.short_name = row.button_name = button;
      row.family_code = family + 10;
      row.btn_order = code;
      Save(row);
    }
  }

  Waiter waiter{kWaiter, network.clock};
  Site site{*this};
};
