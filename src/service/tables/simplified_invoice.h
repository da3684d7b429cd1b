#pragma once

// The Portuguese document rules in force from 1 January 2013: a sale to nobody in particular below
// the limit is a simplified invoice, any other an invoice-receipt.

#include <string_view>

bool SimplifiedInvoiceRuleActive();
// The setting SimpleInvoiceLimit, 100 when absent and at most 1000.
double SimplifiedInvoiceLimit();
// Changes the type as the rule asks; true when the sale is below the limit and names nobody.
bool ApplySimplifiedInvoiceRule(int& doc_type, double total, std::string_view customer_name,
                                std::string_view customer_address);
int DocTypeForSale(bool rule_active);
