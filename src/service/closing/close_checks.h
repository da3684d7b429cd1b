#pragma once

// The checks that a close runs before it builds its document.

#include <string>

class ListaDetalhe;
struct FechoMesa;
struct Mesa;

// Whether the total reaches the area's invoice minimum.
bool MinimumInvoiceReached(double total, int area);

struct RefundPurchase {
  std::string reference;
  std::string tax_number;
  int process = 0;
};
// 0 when the refund may go on, with the purchase it refunds; negative when refused.
int CheckRefundAgainstPurchase(const Mesa& table, const ListaDetalhe& lines,
                               RefundPurchase& purchase);

// The customer's fiscal data for an invoice; false when cancelled.
bool AskFiscalDataForClose(Mesa& table, FechoMesa& record);
