#include "shop/financial_close_methods.h"

#include <algorithm>

namespace {

std::vector<PaymentMethodRow> MarkedMethods() {
  std::vector<PaymentMethodRow> methods;
  for (const PaymentMethodRow& method : paymentmethod.Rows()) {
    if (method.forfc && method.code != kFinancialCloseMarkerMethod) methods.push_back(method);
  }
  return methods;
}

}  // namespace

std::vector<PaymentMethodRow> GetFinancialClosePayMethods() {
  if (paymentmethod.ExistsByKey(kFinancialCloseMarkerMethod) || fps_dat.empty()) {
    return MarkedMethods();
  }
  std::vector<PaymentMethodRow> methods;
  for (const OlderPayMethodRow& older : fps_dat.Rows()) {
    methods.push_back({.code = older.code,
                       .parent = older.code,
                       .tax = older.tax,
                       .suggest = older.suggest,
                       .name = older.name,
                       .used = older.used,
                       .forfc = true});
  }
  return methods;
}

std::optional<PaymentMethodRow> FindFinancialClosePayMethod(int code) {
  const std::vector<PaymentMethodRow> methods = GetFinancialClosePayMethods();
  const auto found = std::ranges::find(methods, code, &PaymentMethodRow::code);
  if (found == methods.end()) return std::nullopt;
  return *found;
}
