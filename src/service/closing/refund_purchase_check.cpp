#include "service/closing/close_checks.h"

// Before a refund is paid: the purchase it refers to, where the area or the law asks for one.

#include "core/error_queue.h"
#include "service/closing/line_transfer.h"
#include "service/screens_above.h"
#include "service/tables/mesa.h"
#include "service/tables/simplified_invoice.h"
#include "shop/area_options.h"
#include "shop/document_types.h"
#include "tabledb/dictionary/documents.h"

int CheckRefundAgainstPurchase(const Mesa& table, const ListaDetalhe& refunded,
                               std::string& purchase, std::string& tax_number, int& process) {
  process = 0;
  const AreaRow area = table.Area();
  if (!area.mloc_aut2.Has(AreaOption2::kRefund)) return 0;
  const bool marked = GetAreaOptionValue(area.code, AreaSetting::kMarkPurchaseOnRefund, 0) != 0;
  const bool by_law =
      SimplifiedInvoiceRuleActive() && !area.mloc_autf.Has(AreaOption::kExternalSoftwareRecords);
  if (!marked && !by_law) return 0;
  Mesa bought;
  bought.Reset(table.number(), table.area(), true);
  if (!OpenScreen(kPastDayDocumentScreen, bought, "Select Purchase Document", purchase, tax_number,
                  kRefundType, process)
           .value_or(false)) {
    return -1;
  }
  if (!RefundWithinPurchase(refunded, bought.lines)) {
    QueueWarningDialog(
        "Some products that are being canceled were not present on the original purchase");
    return -1;
  }
  return 0;
}

bool RefundWithinPurchase(const ListaDetalhe& refunded, const ListaDetalhe& bought) {
  // Two lines of one product, each within the purchase, would together refund more than was
  // bought: the refund is counted by product.
  for (const LinhaDetalhe& line : refunded.lines) {
    if (bought.QuantityOfProduct(line.product_code) + kQuantityEpsilon <
        refunded.QuantityOfProduct(line.product_code)) {
      return false;
    }
  }
  return true;
}
