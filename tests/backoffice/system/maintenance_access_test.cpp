/*
 * Checks the rules behind maintenance access, without a window: the shuffled keypad, the blank
 * password test, the technician's challenge and the encoding of the visit's start. The keypad
 * gives each letter from A to Z a digit, and a password is answered by typing the digits its
 * letters show. The challenge derives two answers from a site key and a question of date, hour and
 * number, one for a visit and one for a single pass.
 */
#include "backoffice/system/maintenance_access.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(PinKeypad, HoldsSixOnesAndFiveOfEachOtherDigitHoweverShuffled) {
  PinKeypad keypad = StartingPinKeypad();
  for (int round = 0; round < 3; ++round) {
    ShufflePinKeypad(keypad);
    // Six ones and five each of 2 to 5 make 26 digits, one for each letter; shuffling may move
    // them but not change the counts.
    EXPECT_EQ(std::ranges::count(keypad, 1), 6);
    for (int digit = 2; digit <= 5; ++digit) EXPECT_EQ(std::ranges::count(keypad, digit), 5);
  }
}

TEST(PinKeypad, TakesOneDigitForEachLetterAsTheKeypadShowsIt) {
  // A fixed keypad, indexed by the letter's distance from 'A': A shows 3, B shows 5, C shows 2 and
  // the rest show 1. So ABC is answered by 352 and CAB by 235.
  PinKeypad keypad{};
  keypad.fill(1);
  keypad['A' - 'A'] = 3;
  keypad['B' - 'A'] = 5;
  keypad['C' - 'A'] = 2;
  struct Case {
    std::string_view password, typed;
    bool right;
  };
  for (const Case& c : {
           Case{"ABC", "352", true},
           Case{"ABC", "3521", false},  // Four digits, even with the first three right.
           Case{"ABC", "35", false}, Case{"ABC", "353", false}, Case{"CAB", "235", true},
           Case{"abc", "352", false},  // Only A to Z ever match.
           Case{"AB1", "351", false}, Case{"", "", false},
           Case{"ABCDEFGHIJKLMNOPQRST", "35211111111111111111", true},  // Twenty letters.
       }) {
    EXPECT_EQ(IsKeypadAnswerRight(c.password, keypad, c.typed), c.right)
        << c.password << " " << c.typed;
  }
}

TEST(PinKeypad, ABlankPasswordLeavesTheChallenge) {
  EXPECT_TRUE(IsBlankMaintenancePassword(""));
  EXPECT_TRUE(IsBlankMaintenancePassword("   \t"));
  EXPECT_FALSE(IsBlankMaintenancePassword("  ABC"));
}

TEST(TechnicianChallenge, TheKeyedResponsesGrantAVisitOrOnePass) {
  const ChallengeQuestion question{.date = "14/03/2026", .hour = "10:15:00", .number = 42};
  const ChallengeResponses responses = ComputeChallengeResponses("site key", question);
  // The answers differ in length, so the one for a pass can never equal the one for a visit.
  ASSERT_EQ(responses.eventual.size(), 7U);
  ASSERT_EQ(responses.visit.size(), 8U);
  EXPECT_EQ(CheckChallengeAnswer("site key", question, responses.visit), ChallengeOutcome::kVisit);
  EXPECT_EQ(CheckChallengeAnswer("site key", question, responses.eventual),
            ChallengeOutcome::kEventual);
  EXPECT_EQ(CheckChallengeAnswer("site key", question, "12345678"), ChallengeOutcome::kRefused);
  EXPECT_EQ(CheckChallengeAnswer("site key", question, ""), ChallengeOutcome::kRefused);
  // Another site's key, or another question, gives other answers.
  EXPECT_EQ(CheckChallengeAnswer("other key", question, responses.visit),
            ChallengeOutcome::kRefused);
  // Changing the number alone, from 42 to 43, must be enough to change the answer.
  ChallengeQuestion later = question;
  later.number = 43;
  EXPECT_NE(ComputeChallengeResponses("site key", later).visit, responses.visit);
}

TEST(TechnicianChallenge, WithoutAKeyEveryAnswerIsRefused) {
  const ChallengeQuestion question{.date = "14/03/2026", .hour = "10:15:00", .number = 42};
  EXPECT_TRUE(ComputeChallengeResponses("", question).visit.empty());
  // Without a key the computed answer is empty and would equal an empty entry, so a plain
  // comparison is not enough to refuse it.
  for (const std::string_view typed : {"", "0", "1000000", "10000000"}) {
    EXPECT_EQ(CheckChallengeAnswer("", question, typed), ChallengeOutcome::kRefused) << typed;
  }
}

TEST(MaintenanceStart, IsStoredShiftedAndReadBack) {
  const std::string start = "14/03/2026 10:15";
  const std::string stored = EncodeMaintenanceStart(start);
  EXPECT_EQ(stored.size(), start.size());
  EXPECT_NE(stored, start);
  EXPECT_EQ(DecodeMaintenanceStart(stored), start);
}

}  // namespace
