// How a fiscal printer reads the order lines of a sale: each line, then its add-ons, as the
// packed list carries them.

#include "printing/printers/fiscal/fiscal_sale.h"
#include "service/lines/lista_detalhe.h"
#include "service/tables/mesa.h"

namespace {

FiscalSaleLine ToFiscalLine(const LineData& part, bool addon) {
  return {.process = part.process,
          .product_code = part.product_code,
          .order_code = part.order_code,
          .description = part.description,
          .qnt = part.qnt,
          .base_price = part.base_price,
          .discount = part.discount,
          .offer = part.offer,
          .tax = part.tax,
          .net_value = NetValueOf(part),
          .addon = addon};
}

std::optional<std::vector<FiscalSaleLine>> ReadLines(ByteReader& in) {
  ListaDetalhe list;
  if (!list.Deserialize(in)) return std::nullopt;
  std::vector<FiscalSaleLine> lines;
  for (const LinhaDetalhe& line : list.lines) {
    lines.push_back(ToFiscalLine(line, false));
    for (const LineData& addon : line.addons) lines.push_back(ToFiscalLine(addon, true));
  }
  return lines;
}

bool TableExists(int number) { return FindMesa(number) != nullptr; }

const FiscalSaleLinesRegistration kRegistration{{ReadLines, TableExists}};

}  // namespace
