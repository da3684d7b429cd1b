// The totals of a closed accounting period of the payment server, read from its answer and
// recorded as the day's card deposit under the financial payment method of the settings.

#include <algorithm>

#include "core/format.h"
#include "core/log.h"
#include "core/text.h"
#include "payterm/ingelink_svdi/svdi.h"
#include "payterm/link/card_totals_row.h"

namespace {

// Turns the server's period answer into a SvdiPeriodTotals and books its contract sums as one card
// totals row. SvdiReadPeriodTotals looks through the commands of the answer for a message code
// that starts with P142, copies the fields, transactions and contracts, and logs the result.
// SvdiRecordPeriodClose works from the totals held in totals_, so these have to be filled before
// it runs. It adds up the contracts' amounts and commissions and stores them with a reference from
// SvdiFormatCloseReference. The transactions are read and logged but do not enter the row.
constexpr std::size_t kTotalDigits = 10;
constexpr std::size_t kCommissionDigits = 8;
constexpr std::size_t kCountDigits = 2;
constexpr std::size_t kReferenceLength = 24;

// Digits in cents, of at most `digits` characters; blank reads 0.
double Amount(std::string_view value, std::size_t digits, bool negative = false) {
  // The digits 0000012345 read as 123.45, or -123.45 with the negative flag. The parse is 64-bit
  // because ten digits can exceed a 32-bit int. Characters past the limit are ignored, and a
  // shorter text is taken whole.
  const double amount = static_cast<double>(ParseInt64(value.substr(0, digits))) / 100;
  return negative ? -amount : amount;
}

// The leaves of that name among the children, in order.
std::vector<std::string> LeavesNamed(const SMLnode* element, std::string_view name) {
  // Some names occur more than once in the same element and only their order tells them apart, so
  // the positions in this list carry meaning. A null element gives an empty list.
  std::vector<std::string> values;
  if (!element) return values;
  for (const SMLnode& child : *element) {
    if (!child.is_element() && child.IsNamed(name)) values.push_back(child.Text());
  }
  return values;
}

// The row of the day's card deposit, numbered apart from those of other tax codes.
void SvdiStoreFinancialClose(int method, double valor, double valor2,
                             const std::string& reference) {
  AddCardTotalsRow(method, 0, valor, valor2, reference, CardTotalsSequence::kByCodeAndTax);
}

// The sign comes in a leaf of its own, apart from the digits. A missing one counts as positive.
bool Negative(const std::vector<std::string>& signs, std::size_t index) {
  return index < signs.size() && signs[index].starts_with('-');
}

}  // namespace

// Commands without fields or with another message code are passed over. If none matches, the
// returned lists are empty and the other values are the ones the structure starts with.
SvdiPeriodTotals SvdiReadPeriodTotals(const SMLnode& answer) {
  SvdiPeriodTotals totals;
  for (const SMLnode& command : answer) {
    if (!command.is_element() || !command.IsNamed("command")) continue;
    const SMLnode* fields = command.Find("fields");
    if (!fields || !fields->GetText("A030").starts_with("P142")) continue;
    totals.message_code = fields->GetText("A030");
    totals.a001 = ParseInt(fields->GetText("A001"));
    totals.a031 = ParseInt(fields->GetText("A031"));
    totals.a032 = ParseInt(fields->GetText("A032"));
    totals.a029 = ParseInt(fields->GetText("A029"));
    totals.a038 = fields->GetText("A038");
    totals.a085 = fields->GetText("A085");
    totals.e181 = ParseInt(fields->GetText("E181"));
    totals.e188 = ParseInt(fields->GetText("E188"));
    totals.a104 = ParseInt(fields->GetText("A104"));
    // The first A164 counts the transactions and the second the contracts. Only the first two
    // characters are read, so 0307 gives 3, and an absent leaf gives 0.
    const std::vector<std::string> counts = LeavesNamed(fields, "A164");
    totals.transaction_count =
        counts.size() > 0 ? ParseInt(std::string_view(counts[0]).substr(0, kCountDigits)) : 0;
    totals.contract_count =
        counts.size() > 1 ? ParseInt(std::string_view(counts[1]).substr(0, kCountDigits)) : 0;
    totals.total =
        Amount(fields->GetText("A089"), kTotalDigits, Negative(LeavesNamed(fields, "A149"), 0));
    if (const SMLnode* transactions = command.Find("transactions")) {
      for (const SMLnode& transaction : *transactions) {
        // Rows beyond the limit are left out, here and for the contracts below.
        if (totals.transactions.size() >= SvdiPeriodTotals::kMostTransactions) break;
        totals.transactions.push_back({transaction.GetText("A054"),
                                       ParseInt(transaction.GetText("A052")),
                                       Amount(transaction.GetText("A053"), kTotalDigits)});
      }
    }
    if (const SMLnode* contracts = command.Find("contracts")) {
      for (const SMLnode& contract : *contracts) {
        if (totals.contracts.size() >= SvdiPeriodTotals::kMostContracts) break;
        // The first sign belongs to the amount and the second to the commission, so their order in
        // the answer decides which value turns negative.
        const std::vector<std::string> signs = LeavesNamed(&contract, "A149");
        totals.contracts.push_back(
            {contract.GetText("A054"), ParseInt(contract.GetText("A052")),
             Amount(contract.GetText("A053"), kTotalDigits, Negative(signs, 0)),
             Amount(contract.GetText("A103"), kCommissionDigits, Negative(signs, 1))});
      }
    }
  }
  LogMessage(LogClass::kDevice, 5, "  |A030| |%s|\r\n", totals.message_code);
  LogMessage(LogClass::kDevice, 5, "  |A001| |%d|\r\n", totals.a001);
  LogMessage(LogClass::kDevice, 5, "  |A031| |%d|\r\n", totals.a031);
  LogMessage(LogClass::kDevice, 5, "  |A032| |%d|\r\n", totals.a032);
  LogMessage(LogClass::kDevice, 5, "  |A029| |%d|\r\n", totals.a029);
  LogMessage(LogClass::kDevice, 5, "  |A038| |%s|\r\n", totals.a038);
  LogMessage(LogClass::kDevice, 5, "  |A085| |%s|\r\n", totals.a085);
  LogMessage(LogClass::kDevice, 5, "  |E181| |%d|\r\n", totals.e181);
  LogMessage(LogClass::kDevice, 5, "  |E188| |%d|\r\n", totals.e188);
  LogMessage(LogClass::kDevice, 5, "  |A104| |%d|\r\n", totals.a104);
  LogMessage(LogClass::kDevice, 5, "  |A164| |%d|\r\n", totals.transaction_count);
  LogMessage(LogClass::kDevice, 5, "  |A164| |%d|\r\n", totals.contract_count);
  LogMessage(LogClass::kDevice, 5, "  |*A149 & *A103| |%f|\r\n", totals.total);
  for (const SvdiPeriodTotals::Transaction& transaction : totals.transactions) {
    LogMessage(LogClass::kDevice, 5, "     T |A054| |%s|\r\n", transaction.kind);
    LogMessage(LogClass::kDevice, 5, "     T |A052| |%d|\r\n", transaction.count);
    LogMessage(LogClass::kDevice, 5, "     T |A053| |%f|\r\n", transaction.amount);
  }
  for (const SvdiPeriodTotals::Contract& contract : totals.contracts) {
    LogMessage(LogClass::kDevice, 5, "     C |A054| |%s|\r\n", contract.kind);
    LogMessage(LogClass::kDevice, 5, "     C |A052| |%d|\r\n", contract.count);
    LogMessage(LogClass::kDevice, 5, "     C |A053| |%f|\r\n", contract.amount);
    LogMessage(LogClass::kDevice, 5, "     C |A103| |%f|\r\n", contract.commission);
  }
  return totals;
}

// The widths 2, 8, 3, 7 and 4 add up to the 24 of kReferenceLength. Cashier 5 with 1234, 17, 250
// and 1530 gives 050000123401700002500015, the division having dropped the last two digits of
// 1530. The widths are minimums, so the cut is what holds the length at 24.
std::string SvdiFormatCloseReference(int cashier, const SvdiPeriodTotals& totals) {
  return Format("%02d%08d%03d%07d%04d", cashier, totals.a001, totals.a031, totals.e181,
                totals.e188 / 100)
      .substr(0, kReferenceLength);
}

void Device0b080001::SvdiRecordPeriodClose() const {
  // Without a payment method in the settings there is nothing to book the totals under.
  if (payment_method_ == svdi::kNone) return;
  const std::string reference = SvdiFormatCloseReference(cashier_, totals_);
  // Sums no more contracts than the answer announced and no more than were read: a count of 3 with
  // two rows sums two, a count of 1 with two rows sums one. A negative count is raised to 0 first,
  // as the cast would turn it into a huge number.
  const std::size_t summed = std::min<std::size_t>(
      static_cast<std::size_t>(std::max(totals_.contract_count, 0)), totals_.contracts.size());
  double valor = 0;
  double valor2 = 0;
  for (std::size_t index = 0; index < summed; ++index) {
    valor += totals_.contracts[index].amount;
    valor2 += totals_.contracts[index].commission;
  }
  // The period's own total is logged beside the two sums for comparison and is not stored in the
  // row.
  LogMessage(LogClass::kDevice, 4, "%s %f %f %f\r\n", reference, totals_.total, valor, valor2);
  SvdiStoreFinancialClose(payment_method_, valor, valor2, reference);
}
