/*
 * Checks sets of integers written as text, with single numbers and ranges parted by commas. Each
 * text is parsed and then walked, counted, indexed and searched, and all the answers must agree
 * with one sorted list.
 */
#include "core/set.h"

#include <gmock/gmock.h>

namespace {

std::vector<int> Members(const Set& set) {
  std::vector<int> members;
  for (const int member : set) members.push_back(member);
  return members;
}

TEST(Set, EveryQuestionAgreesWithTheMembers) {
  const std::pair<const char*, std::vector<int>> cases[] = {
      {"", {}},
      {" 7 , 0,7,", {0, 7}},
      {"4:6,1:5", {1, 2, 3, 4, 5, 6}},
      {"1:8:3,4:5", {1, 4, 5, 7}},
      {"1:22:10:3", {1, 2, 3, 11, 12, 13, 21, 22}},
      {"2147483646:2147483647", {2147483646, 2147483647}}};
  for (const auto& [text, members] : cases) {
    SCOPED_TRACE(text);
    // Starts with a member of its own to show that Parse replaces the old contents.
    Set set("99");
    ASSERT_TRUE(set.Parse(text));
    EXPECT_EQ(Members(set), members);
    EXPECT_EQ(set.Count(), std::ssize(members));
    EXPECT_EQ(set.Max(), members.empty() ? std::nullopt : std::optional(members.back()));
    for (int i = 0; i < std::ssize(members); ++i) EXPECT_EQ(set.Nth(i), members[i]);
    EXPECT_FALSE(set.Nth(members.size()));
    for (int n = -1; n < 30; ++n) EXPECT_EQ(set.Contains(n), std::ranges::count(members, n) == 1);
  }
}

TEST(Set, KeepsTheItemsBeforeASyntaxError) {
  // Among these are a missing end, an end before the start, a step of 0, a fifth number and a
  // value one above the largest int. The 2 that follows must not be read.
  for (const std::string bad : {"x", "-1", "5:", "5:3", "1:9:0", "1:2:3:4:5", "2147483648"}) {
    Set set;
    EXPECT_FALSE(set.Parse("1," + bad + ",2")) << bad;
    EXPECT_EQ(Members(set), std::vector{1}) << bad;
  }
}

TEST(Set, NeverWalksALongRange) {
  const Set all("1:2000000000");
  EXPECT_EQ(all.Count(), 2'000'000'000);
  EXPECT_EQ(all.FirstCommon(Set("0,1999999999")), 1'999'999'999);
  // The first set runs 1, 8, 15, 22 and the second 2, 7, 12, 17, 22.
  EXPECT_EQ(Set("1:99:7").FirstCommon(Set("2:99:5")), 22);
  EXPECT_FALSE(all.FirstCommon(Set("0")));
}

}  // namespace
