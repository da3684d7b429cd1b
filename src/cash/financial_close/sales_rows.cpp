#include "cash/financial_close/sales_rows.h"

#include <optional>

#include "cash/financial_close/financial_close_rows.h"
#include "cash/financial_close/module_options.h"
#include "cash/financial_close/morvena_module.h"
#include "cash/reports/sales_tree.h"
#include "core/money.h"
#include "service/lines/line_data.h"
#include "tabledb/dictionary/documents.h"

namespace {

namespace code = movement_code;

bool IsSalesRow(const FinancialCloseRow& row) {
  return row.codigo >= code::kExportedSales && row.codigo < code::kSalesEnd;
}

struct SalesAmounts {
  int codigo = 0;
  double base = 0;
  double vat = 0;
};

// The row that the line adds to, or none for a line that is not a sale, a self-consumption or
// waste.
std::optional<SalesAmounts> SalesRowOfLine(const DetailRow& line, double net) {
  const double rate = line.tax * 0.01;
  const double vat = rate / (rate + 1) * net;
  SalesAmounts amounts{.base = net - vat, .vat = vat};
  switch (KindOfOperation(line.operation_type)) {
    case LineKind::kSale:
      if (line.promotion == 0) {
        amounts.codigo = code::kRegularSales;
      } else if (net > 0) {
        amounts.codigo = code::kPromotionSales;
      } else {
        amounts.codigo = code::kPromotionDiscounts;
        amounts.base = -amounts.base;
        amounts.vat = -amounts.vat;
      }
      return amounts;
    case LineKind::kSelfConsumption: amounts.codigo = code::kSelfConsumption; return amounts;
    case LineKind::kCancellationWithWaste: amounts.codigo = code::kWaste; return amounts;
    default: return std::nullopt;
  }
}

}  // namespace

void RecomputeSalesRows() {
  for (FinancialCloseRow row : fechofin.Rows()) {
    if (!IsSalesRow(row)) continue;
    row.valor = 0;
    row.valor2 = 0;
    static_cast<void>(fechofin.Update(row));
  }
  if (!IsModuleOptionOn("OP2_INCOME_ADJUST")) return;

  const bool by_area = MorvenaSettings.GetInt("EXPORT_STORE") != 0;
  std::optional<DocumentHeaderRow> header;
  for (const DetailRow& line : fdocdetail) {
    if (!header || header->process != line.process) header = fdocheader.FindByKey(line.process);
    if (!header) continue;
    const double net = DetailNetValue(line);
    if (!IsNonZeroAmount(net)) continue;
    std::optional<SalesAmounts> amounts = SalesRowOfLine(line, net);
    if (!amounts) continue;
    if (header->doc_type == kExternalRecordType) amounts->codigo -= code::kExportedSales;
    if (by_area) amounts->codigo += header->local;
    static_cast<void>(AddToFinancialCloseRow(amounts->codigo, 1, amounts->base,
                                             FindTaxCodeForVat(100, line.tax), amounts->vat));
  }

  const bool whole_vat = MorvenaSettings.GetInt("ROUNDIVA") != 0;
  for (FinancialCloseRow row : fechofin.Rows()) {
    if (!IsSalesRow(row)) continue;
    const double total = row.valor + row.valor2;
    row.valor2 = whole_vat ? RoundToWhole(row.valor2) : RoundMoneyAmount(row.valor2);
    row.valor = total - row.valor2;
    static_cast<void>(fechofin.Update(row));
  }
}
