/*
 * Books a client's debt payment as cashier movements and prints one receipt for it. The first
 * receipt number is drawn before anything else, since the header shows it; then the print job is
 * filled while the movements are registered, and it is sent only after the commit succeeded and
 * every movement was stored. For a group, the debtors are gathered afresh from the client table
 * and each gets a movement and a number of his own.
 */
#include "cash/account_payment.h"

#include <cmath>

#include "core/format.h"
#include "core/money.h"
#include "core/text.h"
#include "core/translation.h"
#include "printing/current_date_time.h"
#include "printing/document_print_record.h"
#include "printing/print_job.h"
#include "printing/print_templates.h"
#include "printing/system_printer.h"
#include "shop/day_stamp.h"
#include "tabledb/transaction.h"

namespace {

// Counter 5 numbers the receipts.
constexpr int kReceiptCounter = 5;
constexpr int kAccountReceiptTemplate = 1280;
constexpr std::size_t kDescriptionWidth = 18;
constexpr std::size_t kClientNameWidth = 30;  // As the receipt prints it.
constexpr std::size_t kTaxNumberWidth = 20;
// A balance closer to zero than this counts as settled, which absorbs floating-point residue.
constexpr double kZero = 0.000001;

std::optional<int> NextReceiptNumber() {
  const std::optional<std::int64_t> number = CashCounter(kReceiptCounter, 1);
  if (!number) return std::nullopt;
  return static_cast<int>(*number);
}

// The associates in debt and the head himself, by code.
std::vector<ClientRow> GroupInDebt(const ClientRow& head) {
  // The head is included whatever his balance, even in credit. With the head at 20 and an
  // associate at -50, the movements are -20 and 50, which add up to the 30 that
  // ClientAccountBalance shows as owed.
  std::vector<ClientRow> group;
  for (const ClientRow& client : gtrlmcli) {
    if ((client.associate == head.code && client.code != head.code && client.balance < 0) ||
        client.code == head.code) {
      group.push_back(client);
    }
  }
  return group;
}

}  // namespace

AccountBalance ClientAccountBalance(const ClientRow& client) {
  AccountBalance balance{.shown = client.balance};
  for (const ClientRow& other : gtrlmcli) {
    if (other.associate != client.code || other.code == client.code) continue;
    // An associate in credit marks the group but does not reduce its debt: a client at -10 with
    // associates at -50 and 20 shows -60, of which -50 is associates' debt.
    balance.group = true;
    if (other.balance < 0) balance.associates_debt += other.balance;
  }
  balance.shown += balance.associates_debt;
  return balance;
}

bool PrintAccountPaymentReceipt(const ClientRow& client, CashierMovement movement, bool group) {
  RefreshCurrentDateTime();
  const std::optional<int> first_number = NextReceiptNumber();
  if (!first_number) return false;
  DocumentPrintRecord record;
  // The receipt carries this one number even when further movements of a group draw their own.
  record.number = std::to_string(*first_number);
  record.client_number = client.code;
  record.client_name = StrLeft(client.name, kClientNameWidth);
  record.client_tax_number = StrLeft(client.tax_number, kTaxNumberWidth);
  record.total_text = Format("%12s", FormatMoney(movement.cashier_value));
  record.other_total_text = Format("%12s", FormatMoneyOtherCurrencyDefault(movement.cashier_value));
  record.converted_total_text = record.total_text;

  bool all_stored = true;
  PrintJob job;
  Transaction transaction;
  job.AddCode(PrintJobCode::kStartDocument);
  PrintTemplateSection(job, kAccountReceiptTemplate, TemplateSection::kHeader, record);
  const auto book = [&](CashierMovement paid, int number, const std::string& tax_number,
                        std::string_view description_key) {
    paid.doc_number = number;
    paid.description = StrLeft(TranslateText(description_key, number), kDescriptionWidth);
    paid.nif = tax_number;
    // The call stands left of the && so that a movement is still attempted after an earlier one
    // was refused; the other way round, the first refusal would skip the rest.
    all_stored =
        RegisterCashierMovement(paid, false, nullptr, 0, false) == MovementResult::kStored &&
        all_stored;
  };
  if (group) {
    bool first = true;
    for (const ClientRow& member : GroupInDebt(client)) {
      // Skipped before a number is drawn and with `first` still set, so the number in the header
      // goes to the first member who is really booked.
      if (std::fabs(member.balance) < kZero) continue;
      CashierMovement paid = movement;
      paid.cashier_value = -member.balance;
      paid.credit_entity_number = member.code;
      const std::optional<int> number = first ? first_number : NextReceiptNumber();
      // Ends the loop but not the function: the footer is still added, and the result is false
      // through all_stored.
      if (!number) {
        all_stored = false;
        break;
      }
      book(paid, *number, member.tax_number, "Receipt N.%d\aLEN 18");
      first = false;
      job.AddLine(Format("%-30s%10s", StrLeft(member.name, kClientNameWidth),
                         FormatMoney(paid.cashier_value)));
    }
  } else {
    book(movement, *first_number, client.tax_number, "Receipt N.%d\aLEN 30");
  }
  PrintTemplateSection(job, kAccountReceiptTemplate, TemplateSection::kFooter, record);
  job.AddCode(PrintJobCode::kEndDocument);
  // The movements that were stored stay, as each was registered on its own.
  if (!transaction.Commit() || !all_stored) return false;
  // Reached only when everything was stored, so no paper exists for a payment reported as failed.
  job.Send(GetSystemPrinter(), &record);
  return true;
}
