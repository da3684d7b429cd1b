#pragma once

// The checks that a close runs before it builds its document.

#include <string>

class ListaDetalhe;
struct FechoMesa;
struct Mesa;

// Before a refund is paid: 0 when the refund may go on, with the purchase it refunds (its
// reference, tax number and process); -1 when it may not.
int CheckRefundAgainstPurchase(const Mesa& table, const ListaDetalhe& refunded,
                               std::string& purchase, std::string& tax_number, int& process);

// True when the purchase holds every product of the refund in at least the quantity refunded,
// counted over all the refund's lines of that product.
bool RefundWithinPurchase(const ListaDetalhe& refunded, const ListaDetalhe& bought);

// The customer's fiscal data for an invoice; false when cancelled.
bool AskFiscalDataForClose(Mesa& table, FechoMesa& record);
