/*
 * Asks a hand-held's employee functions for reports and sales figures, and checks the radio answer
 * or the spooled print job. The first pair normally holds a function code or a product's request
 * code; a code above 900 there instead switches to another employee, and the function follows in
 * the next pair. A pair with 895 picks the printer. Rights are those of the employee holding the
 * hand-held, so the fixture clocks Eva in before each test. Functions that print give no radio
 * answer, which is why success shows as nullopt and the job has to be looked up by printer.
 */
#include "cash/handhelds/handheld_functions.h"

#include <gmock/gmock.h>

#include <vector>

#include "cash/clock_in.h"
#include "core/clock.h"
#include "service/lines/line_data.h"
#include "service/tables/mesa.h"
#include "shop/access_rights.h"
#include "support/handheld_employees.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/network.h"
#include "tabledb/dictionary/people.h"

namespace {

// The code typed on the hand-held. Sales are stored under product code 30 instead, so the function
// has to translate one into the other.
constexpr int kCoffeeCode = 35;

class HandheldFunctions : public HandheldEmployees {
 protected:
  // Uses EXPECT_ macros because GoogleTest's ASSERT_ macros return from the function, which a
  // constructor does not allow.
  HandheldFunctions() {
    EXPECT_EQ(ClockInEmployee(kEva, 1, false, 0, kHandheld, true), ClockInResult::kDone);
    AddCoffee(kCoffeeCode);
  }

  static std::optional<RadioAnswer> Function(std::vector<RadioPair> pairs) {
    return Command(EmployeeSubCommand::kFunction, std::move(pairs));
  }
  // Works on an access level, not on one employee. Eva is refused once level 2 is denied, so that
  // is the level the tests pass.
  static void Deny(int level, AccessOption option) {
    ASSERT_TRUE(gtrlaccs.InsertOrUpdate(
        {.group_code = level, .access_id = static_cast<int>(option), .allow = 0}));
  }
  // The price is per unit, and the pair of process and seq differs for each line a test inserts.
  static void Sell(int process, int seq, double quantity, double price) {
    DetailRow line;
    line.process = process;
    line.seq_number = seq;
    line.operation_type = MakeOperation(LineKind::kSale);
    line.product_code = 30;
    line.qnt = quantity;
    line.base_price = price;
    ASSERT_TRUE(fdocdetail.Insert(line));
  }
};

TEST_F(HandheldFunctions, TheDailyReportGoesToThePrinterOfThePrinterPair) {
  EXPECT_EQ(Function({{893, 0}, {895, 2}}), std::nullopt);
  EXPECT_EQ(JobsWith(Printed(2), DoubleSize("PRE-REPORT")).size(), 1U);
  EXPECT_TRUE(JobsWith(Printed(1), DoubleSize("PRE-REPORT")).empty());
}

TEST_F(HandheldFunctions, AProductsRequestCodeAnswersItsSalesOfTheDay) {
  Sell(100, 1, 2, 0.80);
  Sell(101, 1, 1.5, 0.80);
  // Built by hand because Sell writes kSale lines. Were its 5 units counted, the quantity would be
  // 8.5.
  DetailRow cancelled;
  cancelled.process = 102;
  cancelled.seq_number = 1;
  cancelled.operation_type = MakeOperation(LineKind::kCancellation);
  cancelled.product_code = 30;
  cancelled.qnt = 5;
  ASSERT_TRUE(fdocdetail.Insert(cancelled));

  const std::optional<RadioAnswer> answer = Function({{kCoffeeCode, 0}});
  ASSERT_TRUE(answer);
  // The two sales make 2 + 1.5 = 3.5 units, shown as 3, and 2 x 0.80 + 1.5 x 0.80 = 2.80. Each
  // half of the text is 16 characters wide.
  EXPECT_EQ(answer->text, "Coffee         3Total       2.80");
  EXPECT_EQ(answer->result, RadioResult::kDone);
}

TEST_F(HandheldFunctions, AFirstCodeAbove900ActsAsThatEmployeeAndNotAsTheSlot) {
  // Slot 5 names Rui, yet 905 is Eva herself, with her PIN.
  ASSERT_TRUE(comempcode.Insert({.slot = 5, .employee = kRui}));
  // A refusal for missing rights can come only after the PIN is accepted, so it shows that 905 was
  // taken as Eva.
  Deny(2, AccessOption::kTableMap);
  EXPECT_EQ(Function({{905, kEvaPin}, {894, 999}}),
            (RadioAnswer{"  No access to   this function.", RadioResult::kCommandError}));
  EXPECT_EQ(Function({{905, 1}, {894, 999}}),
            (RadioAnswer{"    INVALID         PASSWORD", RadioResult::kDone}));
  EXPECT_EQ(Function({{977, 0}, {894, 999}}),
            (RadioAnswer{"  Employee not     registered", RadioResult::kCommandError}));
}

TEST_F(HandheldFunctions, RefusalsAnswerWithTheirTexts) {
  const RadioAnswer invalid{"Invalid function", RadioResult::kCommandError};
  EXPECT_EQ(Function({{880, 0}}), invalid);
  EXPECT_EQ(Function({{895, 2}}), invalid);  // A printer and no function.
  EXPECT_EQ(Function({{891, 2}}), (RadioAnswer{" Closed cashier", RadioResult::kCommandError}));
  EXPECT_EQ(Function({{894, kRui}}),
            (RadioAnswer{"  Employee not     clocked-in.", RadioResult::kCommandError}));
  EXPECT_EQ(Function({{890, kRui}}),
            (RadioAnswer{"  Employee not     clocked-in.", RadioResult::kCommandError}));

  // Without the right to any clock-in's report an employee may still ask for his own.
  Deny(2, AccessOption::kReportAnyClockIn);
  ASSERT_TRUE(
      gtrlaccs.InsertOrUpdate({.group_code = 2,
                               .access_id = static_cast<int>(AccessOption::kReportSelfClockIn),
                               .allow = 1}));
  // The same request answered that Rui is not clocked in while the right was there. Now the right
  // is checked first, and the answer no longer tells whether he is at work.
  EXPECT_EQ(Function({{890, kRui}}),
            (RadioAnswer{"  No access to   this function.", RadioResult::kCommandError}));
  EXPECT_EQ(Function({{890, kEva}}), std::nullopt);

  // A hand-held that nobody holds asks as nobody.
  const RadioRequest unused{.letter = 'O', .handheld = 8, .pair_count = 1, .aux = 5};
  const std::vector<RadioPair> pairs = {{893, 0}};
  EXPECT_EQ(RunEmployeeCommand(unused, pairs),
            (RadioAnswer{"  No access to   this function.", RadioResult::kCommandError}));
}

TEST_F(HandheldFunctions, TheOpenTablesReportListsTheEmployeesTablesOrEveryones) {
  const auto open = [&](int number, int employee, double total) {
    auto table = std::make_unique<Mesa>();
    table->Reset(number, 1, false);
    table->state.open = true;
    // Opened 65 minutes ago, which the report prints as 01:05.
    table->state.opened_at = Now() - (65 * 60);
    table->opening.opening_emp = employee;
    table->opening.total = total;
    AddMesa(std::move(table));
  };
  open(12, kEva, 7.5);
  open(13, kRui, 2.0);

  EXPECT_EQ(Function({{894, kEva}, {895, 1}}), std::nullopt);
  EXPECT_EQ(Function({{894, 999}, {895, 2}}), std::nullopt);
  // The table list outlives the test. It is emptied before the assertions, since a failing ASSERT_
  // would leave the test and skip a later call; the jobs are already spooled.
  ClearTableList();

  const auto own = JobsWith(Printed(1), "Tables of Eva");
  ASSERT_EQ(own.size(), 1U);
  EXPECT_TRUE(JobHas(own[0], "Tbl  Employee      Time            Value"));
  EXPECT_TRUE(JobHas(own[0], "Eva           01:05"));
  EXPECT_FALSE(JobHas(own[0], "Rui"));
  EXPECT_TRUE(JobHas(own[0], "7.50"));
  const auto all = JobsWith(Printed(2), "Open Tables");
  ASSERT_EQ(all.size(), 1U);
  EXPECT_TRUE(JobHas(all[0], "Rui"));
  // The total of both tables, 7.50 + 2.00.
  EXPECT_TRUE(JobHas(all[0], "9.50"));
}

}  // namespace
