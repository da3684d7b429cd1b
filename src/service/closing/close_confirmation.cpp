/*
 * Settles the questions that stand between pressing a close button and making the document:
 * whether OK prints, how many people are counted, and whose tax number goes on it. The area's
 * options and the table's total decide which questions are asked. An empty optional or a false
 * result means that the close should not go on.
 */
#include "service/closing/close_confirmation.h"

#include "core/text.h"
#include "screen/entry_dialog.h"
#include "screen/message_dialog.h"
#include "service/closing/close_checks.h"
#include "service/closing/fiscal_data_dialog.h"
#include "service/closing/invoice_minimum.h"
#include "service/tables/mesa.h"
#include "service/tables/simplified_invoice.h"
#include "shop/area_options.h"
#include "shop/fecho_mesa.h"
#include "tabledb/dictionary/people.h"

namespace {

constexpr int kMostMeals = 1000;
constexpr int kMealDigits = 4;
// Slightly above 1000, so that a total of exactly 1000 does not ask for a named buyer because of a
// floating-point remainder.
constexpr double kNamedBuyerLimit = 1000.000001;

}  // namespace

ClosePrint PrintOfOk(const Mesa& table) {
  return MinimumInvoiceReached(table.total(), table.area()) ||
                 table.AreaFlags().Has(AreaOption::kReceiptOnClosing)
             ? ClosePrint::kPrinted
             : ClosePrint::kNone;
}

std::optional<int> ConfirmPersons(const Mesa& table, ClosePrint print, int persons) {
  if (table.AreaFlags().Has(AreaOption::kPeopleCount) && persons == 0) {
    ShowWarningDialog("Must set the number of persons");
    return std::nullopt;
  }
  // A document without details needs a count of meals, so with 0 or 1 persons it is asked for and
  // returned in place of the persons. An answer outside 1 to 1000 confirms nothing.
  if (print == ClosePrint::kWithoutDetails && persons <= 1 &&
      !table.AreaFlags().Has(AreaOption::kZeroPersonsAllowed)) {
    const int meals = AskInteger("Meals", kMealDigits);
    if (meals < 1 || meals > kMostMeals) return std::nullopt;
    return meals;
  }
  return persons;
}

bool AskBuyerTaxNumber(const Mesa& table, std::string& tax_number) {
  const bool named = SimplifiedInvoiceRuleActive() && table.total() > kNamedBuyerLimit;
  std::string initial = table.state.fiscal_tax_number;
  std::string name = table.state.fiscal_name;
  std::string address = table.state.fiscal_address;
  // A table with no buyer of its own yet is the chosen client's: its name and address come with
  // its number, so that the document names whom the number belongs to.
  if (StrIsBlank(initial)) {
    if (const auto client = gtrlmcli.FindByKey(table.opening.client_code)) {
      initial = client->tax_number;
      // The client's name and address are taken as a pair: if the table already has either, both
      // stay as they are, so that two buyers are not mixed.
      if (StrIsBlank(name) && StrIsBlank(address)) {
        name = StrTrim(client->name);
        address = StrTrim(client->address);
      }
    }
  }
  // The area says whether "Use client information" takes the client's associate, who pays.
  const bool associate =
      GetAreaOptionValue(table.area(), AreaSetting::kUseAssociatedClient, 0) != 0;
  return FiscalDataDialog(named, table.opening.process, tax_number, table.opening.client_code,
                          initial, name, address, true, associate);
}

bool AskFiscalDataForClose(Mesa& table, FechoMesa& record) {
  std::string tax_number;
  if (!AskBuyerTaxNumber(table, tax_number)) return false;
  table.state.fiscal_tax_number = tax_number;
  std::vector<PaymentLine> lines = record.payments;
  // Each payment line carries its own tax number, so a bill paid in several ways gets the number
  // on all of them. Cancelling returned earlier, with table and record untouched.
  for (PaymentLine& line : lines) line.nif = tax_number;
  record.SetPayments(lines);
  return true;
}
