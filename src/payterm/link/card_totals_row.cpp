#include "payterm/link/card_totals_row.h"

#include <set>

#include "core/log.h"
#include "shop/business_day.h"
#include "tabledb/dictionary/cash.h"

namespace {

constexpr int kCardDepositCodes = 40000;

}  // namespace

void AddCardTotalsRow(int method, int taxa, double valor, double valor2, const std::string& ndoc,
                      CardTotalsSequence sequence) {
  const DayNumber day = GetLogicDate();
  const int codigo = kCardDepositCodes + 10 * method;
  std::set<int> used;
  for (const FinancialCloseRow& row : fechofin.Rows()) {
    if (row.dia != day || row.codigo != codigo) continue;
    if (sequence == CardTotalsSequence::kByCodeAndTax && row.taxa != taxa) continue;
    used.insert(row.nseq);
  }
  int nseq = 1;
  while (used.contains(nseq)) ++nseq;
  const FinancialCloseRow row{.dia = day,
                              .codigo = codigo,
                              .nseq = nseq,
                              .taxa = taxa,
                              .ndoc = ndoc,
                              .valor = valor,
                              .valor2 = valor2};
  if (!fechofin.Insert(row) || !fechofin.Save()) {
    LogMessage(LogClass::kDevice, 1, "The card totals of code %d could not be recorded", codigo);
  }
}
