#pragma once

// The screens of the financial close's steps, each of which edits one group of the day's rows and
// answers where to go: 1 forward, -1 back.

#include "cash/financial_close/balances.h"
#include "cash/financial_close/module_options.h"

struct StepPlace {
  int step = 0;
  StepSwitches switches{};

  bool IsLast() const { return NextFinancialCloseStep(switches, step, 1) == kLastEnd; }
  bool IsFirst() const { return NextFinancialCloseStep(switches, step, -1) == kFirstEnd; }
};

int ExternalMovementsDialog(const StepPlace& place);
int IncomeAdjustDialog(const StepPlace& place);
int ExpensesStep(const StepPlace& place);
int DepositDialog(const StepPlace& place, const Balances& balances);

// The commission of a deposit, once it is one that the method's percentage accepts.
double CommissionDialog(double value, double percentage, std::string_view label,
                        bool always_accept);
// What a deposit in a foreign currency falls short of its value.
double ChangeDifferenceDialog(double value, double rate, std::string_view label);
