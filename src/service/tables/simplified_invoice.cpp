/*
 * Chooses the document type of a sale from its total and the customer's details while the
 * Portuguese rule applies. The rule needs both the country feature and a business day on or after
 * its start; outside it ApplySimplifiedInvoiceRule leaves the type alone and returns false.
 */
#include "service/tables/simplified_invoice.h"

#include <algorithm>

#include "core/country.h"
#include "core/settings.h"
#include "core/text.h"
#include "shop/business_day.h"
#include "shop/document_types.h"

namespace {

constexpr double kDefaultLimit = 100;
constexpr double kHighestLimit = 1000;
constexpr PackedDate kRuleStart{.year = 2013, .month = 1, .day = 1};

bool IsBlank(std::string_view text) { return StrTrim(text).empty(); }

}  // namespace

bool SimplifiedInvoiceRuleActive() {
  return HasCountryFeature(CountryFeature::kPortugueseRules) &&
         GetLogicDate() >= DateToDayNumber(kRuleStart);
}

double SimplifiedInvoiceLimit() {
  if (!ProgramSettings.Exists("SimpleInvoiceLimit")) return kDefaultLimit;
  return std::min(ProgramSettings.GetDouble("SimpleInvoiceLimit"), kHighestLimit);
}

bool ApplySimplifiedInvoiceRule(int& doc_type, double total, std::string_view customer_name,
                                std::string_view customer_address) {
  if (!SimplifiedInvoiceRuleActive()) return false;
  // The margin keeps a total equal to the limit simplified: with 100, a sale of 100.00 qualifies
  // and 100.01 does not.
  const bool simplified = total < SimplifiedInvoiceLimit() + 0.000001 && IsBlank(customer_name) &&
                          IsBlank(customer_address);
  switch (static_cast<DocumentType>(doc_type)) {
    case DocumentType::kCashSale:
    case DocumentType::kSaleTicket:
      doc_type = static_cast<int>(simplified ? DocumentType::kSimplifiedInvoice
                                             : DocumentType::kInvoiceReceipt);
      break;
    // This type becomes an invoice whatever the total; the result still tells whether the sale
    // would qualify.
    case DocumentType::kSimplifiedInvoiceToInvoice:
      doc_type = static_cast<int>(DocumentType::kInvoice);
      break;
    default: break;
  }
  return simplified;
}

int DocTypeForSale(bool rule_active) {
  return static_cast<int>(rule_active ? DocumentType::kInvoiceReceipt : DocumentType::kCashSale);
}
