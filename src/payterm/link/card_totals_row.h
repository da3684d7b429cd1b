#pragma once

// A closed accounting period's card totals, recorded as a row of the day's financial movements
// (`fechofin`): under the code 40000 + 10 × the payment method, on the business date, with the
// first sequence number that the day's code leaves free. The row is stored as one replicated
// change; a failure is logged.

#include <string>

// Which rows a sequence number must differ from: all of the day's code, or only those of the
// same tax code.
enum class CardTotalsSequence { kByCode, kByCodeAndTax };

void AddCardTotalsRow(int method, int taxa, double valor, double valor2, const std::string& ndoc,
                      CardTotalsSequence sequence = CardTotalsSequence::kByCode);
