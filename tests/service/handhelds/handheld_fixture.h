/*
 * Clocks a waiter in on hand-held 3, gives him access level 2, adds two payment methods, and
 * collects the answers that the server gives to hand-held commands. Send empties the collected
 * answers, passes one request straight to HandleHandheldCommand, settles, and returns what the
 * listener caught meanwhile. Refusal and Information build the answers to compare those with, and
 * Deny withdraws an access option from the waiter's level. The listener stays installed for the
 * fixture's lifetime.
 */
#pragma once

// A server whose waiter has clocked in on a radio hand-held, and what the hand-held is answered.

#include <gmock/gmock.h>

#include "core/format.h"
#include "core/money.h"
#include "service/handhelds/handheld_command.h"
#include "shop/access_options.h"
#include "support/closing_fixture.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/people.h"

inline void PrintTo(const RadioAnswer& answer, std::ostream* out) {
  *out << '{' << testing::PrintToString(answer.text) << ", " << static_cast<int>(answer.result)
       << ", " << answer.data.size() << " bytes}";
}

class HandheldTest : public ClosingTest {
 protected:
  static constexpr int kHandheld = 3;
  static constexpr int kLevel = 2;

  HandheldTest() {
    static_cast<void>(gtrlses.InsertOrUpdate(
        {.codigo = kWaiter, .comando = kHandheld, .caixa = kCashier, .numero = 1}));
    // Reads the row and changes the category alone, so the waiter's other fields survive the
    // update. The category is the group that Deny writes its rows for.
    EmployeeRow waiter = gtrlmemp.RowOrEmpty(kWaiter);
    waiter.category = kLevel;
    EXPECT_TRUE(gtrlmemp.Update(waiter));
    EXPECT_TRUE(paymentmethod.Insert({.code = 1, .rate = 1, .name = "Cash", .forpay = true}));
    EXPECT_TRUE(paymentmethod.Insert({.code = 5, .rate = 1, .name = "Visa", .forpay = true}));
    SetHandheldAnswerListener([this](const RadioAnswer& answer) { answers.push_back(answer); });
  }
  // The listener captures this, so it must be removed before the vector it fills is destroyed.
  ~HandheldTest() override { SetHandheldAnswerListener(nullptr); }

  // Sends the request from the waiter's hand-held, and lets the server store what it changed.
  std::vector<RadioAnswer> Send(char letter, int table, int aux = 0,
                                std::vector<RadioPair> pairs = {}) {
    answers.clear();
    const RadioRequest request{.letter = letter,
                               .handheld = kHandheld,
                               .pair_count = static_cast<int>(pairs.size()),
                               .table = table,
                               .aux = aux};
    HandleHandheldCommand(request, pairs);
    Settle();
    return answers;
  }

  static RadioAnswer Refusal(std::string text) {
    return {.text = std::move(text), .result = RadioResult::kRefused};
  }
  static RadioAnswer Information(std::string text) {
    return {.text = std::move(text), .result = RadioResult::kDone};
  }
  // The 16 characters of an amount on the second line.
  static std::string Amount(double amount) { return Format("%16s", FormatMoney(amount)); }

  static void Deny(AccessOption option) {
    EXPECT_TRUE(gtrlaccs.InsertOrUpdate(
        {.group_code = kLevel, .access_id = static_cast<int>(option), .allow = 0}));
  }

  std::vector<RadioAnswer> answers;
};
