/*
 * Checks how a hand-held fetches a table's order, edits it and sends it back. An 'A' request with
 * aux 1 and the single pair {0, 0} returns the list as bytes and opens the edit. An 'E' request
 * then carries the wanted quantities by request code, and the server orders or cancels what
 * differs from the table. The 'A' has to come first, because an 'E' uses the edit up.
 */
#include "service/handhelds/handheld_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class HandheldOrderEdit : public HandheldTest {
 protected:
  static constexpr int kSteak = 111;   // Request code 11.
  static constexpr int kSalad = 112;   // Request code 12.
  static constexpr int kCheese = 113;  // Weighed, request code 13.

  HandheldOrderEdit() {
    for (const auto& [product, code] : {std::pair(kSteak, 11), std::pair(kSalad, 12)}) {
      ProductRow row = Product(product, 8.00);
      row.order_code = code;
      Save(row);
    }
    ProductRow cheese = Product(kCheese, 20.00);
    cheese.order_code = 13;
    cheese.accounting_type = 1;
    cheese.radio_conversion = 0.25;
    Save(cheese);
  }

  // The list that the hand-held gets for editing.
  Bytes AskForEdit(int table) {
    const std::vector<RadioAnswer> told = Send('A', table, 1, {{0, 0}});
    EXPECT_EQ(told.size(), 1u);
    return told.empty() ? Bytes() : told.front().data;
  }
};

TEST_F(HandheldOrderEdit, TheListGoesOutAndTheEditedOneOrdersAndCancelsTheDifference) {
  Ordered(5, {{kSteak, 2}, {kSalad, 1}}, 2);
  // Each product takes four bytes, request code then quantity, low byte first: 0B 00 02 00 is code
  // 11 twice.
  EXPECT_THAT(AskForEdit(5),
              ElementsAre(0x02, 0x05, 0x00, 0x02, 0x0B, 0x00, 0x02, 0x00, 0x0C, 0x00, 0x01, 0x00));

  // Steak goes from 2 to 3, which adds a line of 1. Salad is not in the edited list, so it is
  // cancelled.
  EXPECT_THAT(Send('E', 5, 0, {{11, 3}}), ElementsAre(Information("  Cancelation      executed.")));
  EXPECT_THAT(Quantities(*FindMesa(5)),
              ElementsAre(std::pair(kSteak, 2.0), std::pair(kSteak, 1.0)));

  EXPECT_THAT(Send('E', 5, 0, {{11, 3}}), ElementsAre(Refusal("Invalid Request")))
      << "the edit was used up";
}

TEST_F(HandheldOrderEdit, QuantitiesAreTheHandheldsOwnUnits) {
  // The cheese goes out as 1.25 / 0.25 = 5 units, the steak as 1 + 2 = 3.
  Mesa& table = Ordered(5, {{kCheese, 1.25}});
  table.lines.lines.push_back(LinhaDetalhe::CreateForProduct(kSalad, 1200, 8.00, kWaiter));
  LinhaDetalhe steak = LinhaDetalhe::CreateForProduct(kSteak, 1, 8.00, kWaiter);
  steak.addons.push_back(LinhaDetalhe::CreateForProduct(kSteak, 2, 0, kWaiter));
  table.lines.lines.push_back(steak);

  // 1.25 kg in quarters, 999 at most, and a line and its add-on of one code in one pair.
  EXPECT_THAT(AskForEdit(5), ElementsAre(0x03, 0x05, 0x00, 0x02, 0x0D, 0x00, 0x05, 0x00, 0x0C, 0x00,
                                         0xE7, 0x03, 0x0B, 0x00, 0x03, 0x00));
}

TEST_F(HandheldOrderEdit, AnEditedListCountsACodeGivenTwiceOnce) {
  Ordered(5, {{kSteak, 3}});
  AskForEdit(5);
  // 1 + 2 equals the 3 on the table, so nothing is ordered or cancelled and no answer is sent.
  EXPECT_THAT(Send('E', 5, 0, {{11, 1}, {11, 2}}), IsEmpty());
  EXPECT_THAT(Quantities(*FindMesa(5)), ElementsAre(std::pair(kSteak, 3.0)));
}

}  // namespace
