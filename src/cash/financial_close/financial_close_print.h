#pragma once

// The printed "Financial Data" of the day: the balances before and after, the economical map of
// the sales, the deletions and cancellations, and the financial map of the day's movements. It is
// sent twice to the terminal's system printer, within the open transaction.

#include <string_view>

#include "cash/financial_close/balances.h"

class PrintJob;

void PrintFinancialData();
void PrintBalanceBlock(PrintJob& job, std::string_view title, const Balances& balances);
void PrintTaxBlock(PrintJob& job, int area, bool exported);
void PrintDeletionsAndCancellations(PrintJob& job);
