#pragma once

// The rows of the day's financial movements, `fechofin`, by their codes. Every change goes to the
// table as it stands, to be stored by the transaction of the work that makes it.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/dates.h"
#include "tabledb/dictionary/cash.h"

// The movement codes; a payment method's row of a kind is its base + 10 x method.
namespace movement_code {
inline constexpr int kExportedSales = 10000;  // The sales codes less this, for exported maps.
inline constexpr int kRegularSales = 20000;
inline constexpr int kPromotionSales = 21000;
inline constexpr int kPromotionDiscounts = 22000;
inline constexpr int kSelfConsumption = 23000;
inline constexpr int kWaste = 24000;
inline constexpr int kMerchandiseSales = 25000;
inline constexpr int kOtherServices = 26000;
inline constexpr int kSalesEnd = 30000;
inline constexpr int kIncomeDifference = 30000;  // Also the base of the values taken.
inline constexpr int kDeposits = 40000;
inline constexpr int kExpense = 45000;
inline constexpr int kOutputAdjust = 45800;
inline constexpr int kOtherOutputs = 45900;
inline constexpr int kCashierInput = 46800;
inline constexpr int kOtherInputs = 46900;
}  // namespace movement_code

inline constexpr int kPayMethodSlots = 100;

inline constexpr int ValueTakenCode(int method) {
  return movement_code::kIncomeDifference + 10 * method;
}
inline constexpr int DepositCode(int method) { return movement_code::kDeposits + 10 * method; }

// Adds both amounts to the row of that code, sequence and tax, of whatever day; else makes it
// under the business day.
bool AddToFinancialCloseRow(int codigo, int nseq, double valor, int taxa, double valor2);
// Sequence -1 takes the first one free from 1. Two zero amounts write nothing unless the row
// exists, which they then replace.
bool SetFinancialCloseRow(int codigo, int nseq, double valor, int taxa, double valor2,
                          std::optional<std::string_view> ndoc = std::nullopt);
std::optional<FinancialCloseRow> FindFinancialCloseRow(int codigo, int nseq, int taxa = 0);
// The first row of the code, whatever its sequence and tax.
std::optional<FinancialCloseRow> FirstRowOfCode(int codigo);

// The tax code whose rate makes that VAT on the amount; 0 when none does.
int FindTaxCodeForVat(double amount, double vat);
double GetTaxRateOfCode(int code);
int DayNumberToYyyymmdd(DayNumber day);

// The name of a payment method of the close, or "Invalid" translated.
std::string PayMethodNameOrInvalid(int method);
