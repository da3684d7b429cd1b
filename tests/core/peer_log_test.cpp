/*
 * Checks that log lines caused by a peer are limited to one a minute for each pair of kind and
 * address, with the rest counted and the count written later. The lines go into one static vector,
 * so each test clears it first, and the test clock makes the minutes pass.
 */
#include "core/peer_log.h"

#include <gmock/gmock.h>

#include "support/test_clock.h"

namespace {

using testing::EndsWith;
using testing::HasSubstr;

std::vector<std::string>& Lines() {
  // The initializer runs once in the process, so the target is added a single time however often
  // Lines is called. The vector is static because the target goes on writing to it after a test
  // ends.
  static std::vector<std::string>& lines = []() -> std::vector<std::string>& {
    static std::vector<std::string> kept;
    AddLogTarget({.levels = {{LogClass::kControl, 1}},
                  .write = [](std::string_view line) { kept.emplace_back(line); }});
    return kept;
  }();
  return lines;
}

constexpr platform::IpAddress kStranger = platform::MakeIpAddress(192, 0, 2, 7);
constexpr platform::IpAddress kOther = platform::MakeIpAddress(192, 0, 2, 8);

TEST(PeerLog, OneKindFromOneAddressIsOneLineAMinuteWithItsCount) {
  TestClock clock;
  Lines().clear();
  // The first call is written and the other 9999 are counted, which is the number the summary
  // gives.
  for (int at = 0; at < 10'000; ++at) {
    LogFromPeer(LogClass::kControl, 1, "bad hello", kStranger, "bad hello %d", at);
  }
  LogFromPeer(LogClass::kControl, 1, "bad hello", kOther, "bad hello from the other");
  LogFromPeer(LogClass::kControl, 1, "wrong password", kStranger, "wrong password");
  ASSERT_EQ(Lines().size(), 3u);
  EXPECT_THAT(Lines()[0], EndsWith("bad hello 0\n"));
  EXPECT_THAT(Lines()[1], EndsWith("bad hello from the other\n"));
  EXPECT_THAT(Lines()[2], EndsWith("wrong password\n"));

  // Once the minute is over its count is written, and the next one is written again.
  clock.RunForMs(60'000);
  for (int at = 0; at < 6; ++at) {
    LogFromPeer(LogClass::kControl, 1, "bad hello", kStranger, "bad hello again");
  }
  // One of the six new calls is written and five are counted. No later call follows, so it is the
  // passing of time that brings the last summary out.
  clock.RunForMs(62'000);
  ASSERT_EQ(Lines().size(), 6u);
  EXPECT_THAT(Lines()[3], EndsWith("bad hello from 192.0.2.7: 9999 more in the last minute\n"));
  EXPECT_THAT(Lines()[4], EndsWith("bad hello again\n"));
  EXPECT_THAT(Lines()[5], EndsWith("bad hello from 192.0.2.7: 5 more in the last minute\n"));
}

TEST(PeerLog, ManyAddressesAreCountedAsOne) {
  TestClock clock;
  // Lets a minute left open by an earlier test run out, so that its summary comes before the
  // clearing.
  clock.RunForMs(61'000);
  Lines().clear();
  for (std::uint32_t at = 0; at < 10'000; ++at) {
    LogFromPeer(LogClass::kControl, 1, "spoofed", at + 1, "spoofed");
  }
  // Each address that is counted by itself may write one line, and all the addresses beyond that
  // number share one more.
  EXPECT_LE(Lines().size(), kMostCountedPeerEvents + 1);
  clock.RunForMs(61'000);
  EXPECT_THAT(Lines().back(), HasSubstr("spoofed from other addresses: "));
}

}  // namespace
