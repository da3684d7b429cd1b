/*
 * Checks how products ordered together are ranked, suggested, sent to other machines and kept in a
 * file. The fixture fills the product table and catches outgoing ranking messages in `sent`. Order
 * builds up a history by ranking add-ons for coffee, and Record builds the bytes that serve both
 * as a message and as an entry of the ranking file, so the tests can compare either one directly.
 */
#include "tabledb/association_ranking.h"

#include <gmock/gmock.h>

#include "support/temporary_site.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/replication.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kCoffee = 10;
constexpr int kSugar = 21;
constexpr int kMilk = 22;
constexpr int kCream = 23;
constexpr int kCinnamon = 24;
constexpr int kHoney = 25;
constexpr int kLemon = 26;

class Ranking : public testing::Test {
 protected:
  Ranking() {
    for (const int code : {kCoffee, kSugar, kMilk, kCream, kCinnamon, kHoney, kLemon}) {
      ProductRow product;
      product.code = code;
      EXPECT_TRUE(gtrlmart.Insert(product));
    }
    Replication().send_ranking = [this](ByteSpan body) { sent.emplace_back(AsText(body)); };
  }
  // The hook holds a pointer to this fixture and must not outlive it.
  ~Ranking() override { Replication().send_ranking = nullptr; }

  static void Order(int addon, int times) {
    for (int order = 0; order < times; ++order) RankAssociation(kCoffee, addon);
  }

  // Four bytes of product, one of count, then eight for each pair of code and score: 13 bytes with
  // one pair.
  static std::string Record(int product, std::initializer_list<std::pair<int, int>> scores) {
    ByteWriter writer;
    writer.I32(product).U8(static_cast<std::uint8_t>(scores.size()));
    for (const auto& [code, score] : scores) writer.I32(code).I32(score);
    return std::string(AsText(writer.bytes()));
  }

  TemporarySite site;
  std::vector<std::string> sent;
};

TEST_F(Ranking, AnAddOnIsSuggestedOnlyOnceItIsOrderedOftenWithTheProduct) {
  // Five orders already make an association, but too weak a one to suggest. After fifteen it is
  // suggested, and being alone takes the whole height of 19.
  Order(kSugar, 5);
  EXPECT_THAT(SuggestAssociated(kCoffee, 19), IsEmpty());
  EXPECT_THAT(CopyAssociations(kCoffee, 10), ElementsAre(kSugar));

  Order(kSugar, 10);
  EXPECT_THAT(SuggestAssociated(kCoffee, 19), ElementsAre(SuggestedProduct{kSugar, 19}));
  EXPECT_THAT(SuggestAssociated(kMilk, 19), IsEmpty());
}

TEST_F(Ranking, OlderOrdersFadeSoTheRecentFavouriteComesFirst) {
  Order(kSugar, 30);
  Order(kMilk, 12);
  EXPECT_THAT(CopyAssociations(kCoffee, 10), ElementsAre(kSugar, kMilk));
  // Milk now has 32 orders against sugar's 30, and the later ones.
  Order(kMilk, 20);
  EXPECT_THAT(CopyAssociations(kCoffee, 10), ElementsAre(kMilk, kSugar));
  EXPECT_THAT(CopyAssociations(kCoffee, 1), ElementsAre(kMilk));
}

TEST_F(Ranking, AtMostFourSuggestionsOfProductsOnSaleShareTheHeightByScore) {
  for (int round = 0; round < 40; ++round) {
    // The order within a round matters: what is ordered last has faded least and ranks highest, so
    // honey leads and lemon comes last.
    for (const int addon : {kLemon, kSugar, kMilk, kCream, kCinnamon, kHoney}) Order(addon, 1);
  }
  // Honey loses its row and cream is marked as deleted. Both drop out, which leaves cinnamon,
  // milk, sugar and lemon in that order.
  gtrlmart.Erase(gtrlmart.RowOrEmpty(kHoney));
  ProductRow cream = gtrlmart.RowOrEmpty(kCream);
  cream.deleted = true;
  gtrlmart.Update(cream);

  const std::vector<SuggestedProduct> suggestions = SuggestAssociated(kCoffee, 19);
  ASSERT_EQ(suggestions.size(), 4u);
  EXPECT_EQ(suggestions[0].code, kCinnamon);
  EXPECT_EQ(suggestions[1].code, kMilk);
  EXPECT_EQ(suggestions[2].code, kSugar);
  EXPECT_EQ(suggestions[3].code, kLemon);
  int total = 0;
  for (std::size_t index = 0; index < suggestions.size(); ++index) {
    total += suggestions[index].height;
    if (index > 0) {
      EXPECT_LE(suggestions[index].height, suggestions[index - 1].height);
    }
  }
  // Rounding must neither lose nor add height: the shares fill it exactly.
  EXPECT_EQ(total, 19);
  EXPECT_GT(suggestions[0].height, suggestions[3].height);

  // Four products qualify, but a height of 2 has room for two.
  EXPECT_EQ(SuggestAssociated(kCoffee, 2).size(), 2u);
}

// Five more add-ons than fit are ordered once each. The last code, 100 + kMaxAssociations + 4, has
// faded least and comes first. These codes have no product rows, which CopyAssociations does not
// mind.
TEST_F(Ranking, KeepsTheStrongestAssociationsOfAProduct) {
  for (int addon = 100; addon < 100 + kMaxAssociations + 5; ++addon) {
    RankAssociation(kCoffee, addon);
  }
  const std::vector<int> kept = CopyAssociations(kCoffee, 100);
  ASSERT_EQ(kept.size(), static_cast<std::size_t>(kMaxAssociations));
  EXPECT_EQ(kept.front(), 100 + kMaxAssociations + 4);
}

TEST_F(Ranking, EveryRankingIsSentAndAReceivedRecordReplacesTheProducts) {
  RankAssociation(kCoffee, kSugar);
  ASSERT_THAT(sent, ElementsAre(Record(kCoffee, {{kSugar, kAssociationScoreStep}})));

  OnRankingMessage(AsBytes(Record(kCoffee, {{kMilk, 20000}, {kCream, 9600}})));
  // Of 29600 points milk has 20000, so 10 x 20000 / 29600 = 6.76 becomes 7, and cream's 3.24
  // becomes 3.
  EXPECT_THAT(SuggestAssociated(kCoffee, 10),
              ElementsAre(SuggestedProduct{kMilk, 7}, SuggestedProduct{kCream, 3}));
  // A received record is not sent on, or machines could pass it back and forth.
  EXPECT_EQ(sent.size(), 1u);

  // A score of zero, a record cut from 13 bytes to 10 and one with a byte too many are each
  // refused whole, and the earlier ranking stays.
  for (const std::string& malformed :
       {Record(kCoffee, {{kMilk, 0}}), Record(kCoffee, {{kMilk, 20000}}).substr(0, 10),
        Record(kCoffee, {{kMilk, 20000}}) + "x"}) {
    OnRankingMessage(AsBytes(malformed));
  }
  EXPECT_THAT(CopyAssociations(kCoffee, 10), ElementsAre(kMilk, kCream));

  // A count of zero is well formed, and clears the product's associations.
  OnRankingMessage(AsBytes(Record(kCoffee, {})));
  EXPECT_THAT(CopyAssociations(kCoffee, 10), IsEmpty());
}

TEST_F(Ranking, IsKeptAcrossRestartsInTheServersFile) {
  // Honey is written ahead of sugar despite its lower score, to show that loading sorts by score.
  site.Write("files/data/ranking.dat",
             Record(kCoffee, {{kMilk, 30000}}) + Record(kLemon, {{kHoney, 500}, {kSugar, 700}}));
  ASSERT_TRUE(LoadAssociationRanking());
  EXPECT_THAT(CopyAssociations(kLemon, 10), ElementsAre(kSugar, kHoney));

  RankAssociation(kCoffee, kMilk);
  ASSERT_TRUE(SaveAssociationRanking());
  // The old score fades before the step is added: 30000 x 252 / 256 = 29531 in whole numbers.
  // Lemon was not ordered, so its scores stay, now written in sorted order.
  EXPECT_EQ(site.Read("files/data/ranking.dat"),
            Record(kCoffee, {{kMilk, 30000 * 252 / 256 + kAssociationScoreStep}}) +
                Record(kLemon, {{kSugar, 700}, {kHoney, 500}}));

  // The two stray bytes make loading report failure, yet the whole record before them is kept.
  site.Write("files/data/ranking.dat", Record(kSugar, {{kMilk, 100}}) + "\1\2");
  EXPECT_FALSE(LoadAssociationRanking());
  EXPECT_THAT(CopyAssociations(kSugar, 10), ElementsAre(kMilk));
}

}  // namespace
