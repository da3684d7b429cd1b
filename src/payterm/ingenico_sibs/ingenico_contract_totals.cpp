// The totals of the card network's contracts in a closed accounting period, recorded as the
// day's financial movements: one row per contract under the payment method of its identification,
// or the sum of them all under the terminal's payment method.

#include <optional>

#include "core/format.h"
#include "core/text.h"
#include "payterm/ingenico_sibs/ingenico.h"
#include "payterm/link/card_totals_row.h"
#include "tabledb/dictionary/cash.h"

namespace {

struct ContractTotal {
  int operations = 0;
  double total = 0;
  double discount = 0;
};

// Both sides are trimmed and compared without regard to case. If several methods share a
// user_code, the first in table order is taken; no match gives no value.
std::optional<int> MethodOfContract(std::string_view identification) {
  const std::string contract = StrTrim(identification);
  for (const PaymentMethodRow& method : paymentmethod.Rows()) {
    if (EqualsIgnoringCase(StrTrim(method.user_code), contract)) return method.code;
  }
  return std::nullopt;
}

void AddRow(int method, const ContractTotal& total, const std::string& ndoc) {
  AddCardTotalsRow(method, total.operations, total.total, total.discount, ndoc);
}

}  // namespace

void Device0b030001::RecordContractTotals() const {
  const IngenicoSettings& setup = process_settings();
  const SibsClosePeriod close = ReadSibsClosePeriod(close_data_);
  // Fixed widths give 24 characters: 2 for the cashier, then 8, 3 and 11. Cashier 7 becomes "07",
  // and short fields are padded with spaces, so each part keeps its place. Every row of one close
  // carries the same text.
  const std::string ndoc =
      Format("%02d%8.8s%3.3s%11.11s", setup.cashier, SibsField(status_data_, {149, 8}),
             SibsField(close_data_, sibs::kAccountPeriod), SibsField(close_data_, {39, 11}));
  const auto total_of = [](const SibsClosePeriod::Contract& contract) {
    return ContractTotal{contract.count, SibsCents(contract.total_sign, contract.total),
                         SibsCents(contract.discount_sign, contract.discount)};
  };
  if (setup.by_contract) {
    for (const SibsClosePeriod::Contract& contract : close.contracts) {
      if (const std::optional<int> method = MethodOfContract(contract.identification)) {
        AddRow(*method, total_of(contract), ndoc);
      } else if (setup.payment_method != IngenicoSettings::kNoPaymentMethod) {
        AddRow(setup.payment_method, total_of(contract), ndoc);
      }
    }
    return;
  }
  if (setup.payment_method == IngenicoSettings::kNoPaymentMethod) return;
  // Contracts of 3 and 5 operations make one row of 8. A close without contracts still adds a row
  // here, with zeros, whereas the branch above would add none.
  ContractTotal sum;
  for (const SibsClosePeriod::Contract& contract : close.contracts) {
    const ContractTotal one = total_of(contract);
    sum.operations += one.operations;
    sum.total += one.total;
    sum.discount += one.discount;
  }
  AddRow(setup.payment_method, sum, ndoc);
}
