#pragma once

// Lines priced from the other lines rather than by their product: a consumption product that
// guarantees a minimum spend, percentage charges and the service charge, a percentage discount,
// and a product charged by the time between two orders. The list's own steps are members of
// ListaDetalhe.

#include "tabledb/dictionary/catalogue.h"

class ListaDetalhe;
struct Mesa;

// `price3` percent of the base plus `price4`, to a multiple of `price5` when it is set.
double PercentageCharge(double base, const ProductRow& product);
// Minus `price3` percent of the base.
double PercentageDiscount(double base, const ProductRow& product);
// What a line counts for charges, by the country's rules.
double ChargeBaseOf(const struct LinhaDetalhe& line);

// The consumption product whose price on the table comes nearest its card series' minimum; -1
// without a series or, with an error queued, without a consumption product.
int PickConsumptionProduct(const Mesa& table, int employee_code);
// The card series' consumption line, when its minimum is set.
void AddSeriesConsumptionLine(const Mesa& table, ListaDetalhe& lines, int employee_code);
