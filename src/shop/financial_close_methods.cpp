#include "shop/financial_close_methods.h"

std::vector<PaymentMethodRow> GetFinancialClosePayMethods() {
  std::vector<PaymentMethodRow> methods;
  for (const PaymentMethodRow& method : paymentmethod.Rows()) {
    if (method.forfc) methods.push_back(method);
  }
  return methods;
}
