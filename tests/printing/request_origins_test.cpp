/*
 * Stores two request origins in the gtrlsc01 table of a temporary site and checks which one a
 * terminal or hand-held number resolves to, and that an origin's rows appear and vanish together.
 */
#include "printing/request_origins.h"

#include <gtest/gtest.h>

#include "support/temporary_site.h"
#include "tabledb/config_keys.h"

namespace {

class RequestOrigins : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gtrlsc01.Open());
    // 5 is stored before 2, so a win for 2 cannot come from the order of storing.
    ASSERT_TRUE(StoreRequestOrigin({.code = 5, .name = "Bar", .terminals = "3", .remotes = "7"}));
    ASSERT_TRUE(StoreRequestOrigin({.code = 2, .name = "Terrace", .terminals = "1:4"}));
  }

  TemporarySite site;
};

TEST_F(RequestOrigins, TheLowestOriginWhoseSetHoldsTheNumberWins) {
  struct Case {
    bool remote;
    int number;
    int origin;
  };
  // Terminal 3 is in both sets, "3" and "1:4", and gets 2. Hand-held 3 gets 0, no origin, as the
  // two kinds of number have separate sets.
  for (const Case& c : {Case{false, 3, 2}, Case{false, 1, 2}, Case{false, 6, 0}, Case{true, 7, 5},
                        Case{true, 3, 0}, Case{true, 1, 0}}) {
    EXPECT_EQ(FindOriginForTerminal(c.remote, c.number), c.origin)
        << (c.remote ? "hand-held " : "terminal ") << c.number;
  }
}

TEST_F(RequestOrigins, AnOriginIsKeptAsThreeRowsAndErasedWithThem) {
  const std::optional<RequestOrigin> bar = FindRequestOrigin(5);
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->name, "Bar");
  EXPECT_EQ(bar->terminals, "3");
  EXPECT_EQ(bar->remotes, "7");
  EXPECT_EQ(gtrlsc01.RowsWithKey(5).size(), 3U);

  EXPECT_TRUE(EraseRequestOrigin(5));
  EXPECT_FALSE(FindRequestOrigin(5));
  EXPECT_TRUE(gtrlsc01.RowsWithKey(5).empty());
  EXPECT_FALSE(EraseRequestOrigin(5));
  EXPECT_EQ(FindOriginForTerminal(true, 7), 0);
}

TEST_F(RequestOrigins, OtherKindsOfRowsAreNoOrigin) {
  // A terminal's own settings share the table; only origin rows count.
  ASSERT_TRUE(gtrlsc01.InsertOrUpdate({1, "ORIGXX", "6", 0}));
  // Both rows hold 6, so counting either one would give terminal 6 an origin.
  ASSERT_TRUE(gtrlsc01.InsertOrUpdate({100, "ORIGPC", "6", 0}));
  EXPECT_EQ(FindOriginForTerminal(false, 6), 0);
}

}  // namespace
