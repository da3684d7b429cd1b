#include "shop/payment_methods.h"

#include <algorithm>

#include "tabledb/dictionary/cash.h"

namespace {

constexpr int kGroupHeads = -1;

bool TakesPart(const PaymentMethodRow& method) {
  return method.code != 0 && method.forpay && !method.deleted;
}

}  // namespace

Icon PaymentSymbolIcon(int position) {
  const int first = static_cast<int>(Icon::kPaymentCash);
  return static_cast<Icon>(first + std::clamp(position, 0, kPaymentSymbolCount - 1));
}

void BuildPaymentMethodTree(SMLnode& node) { AddPaymentMethodNodes(node, kGroupHeads); }

void AddPaymentMethodNodes(SMLnode& node, int group) {
  for (const PaymentMethodRow& method : paymentmethod) {
    if (!TakesPart(method)) continue;
    const bool wanted = group == kGroupHeads ? method.parent == method.code
                                             : method.parent == group && method.code != group;
    if (!wanted) continue;
    SMLnode& entry = node.AddElement("mp");
    const Record record = ToRecord(method);
    for (int field = 0; field < record.view().schema().field_count(); ++field) {
      entry.AddText(record.view().schema().fields()[field].name, record.view().Text(field));
    }
    AddPaymentMethodNodes(entry.AddElement("childs"), method.code);
  }
}
