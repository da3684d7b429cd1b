#pragma once

// Production tickets: the lines of a request, or of a cancellation, sent to the printers and
// kitchen screens of their printing zones.

#include <string_view>

class ListaDetalhe;
struct FechoMesa;
struct Mesa;

// `kind` is the line kind of the request (a sale, a cancellation); the price factor converts the
// prices shown on the tickets.
void SendRequestToProduction(Mesa& table, ListaDetalhe& lines, int employee, int origin, int kind,
                             double price_factor, bool table_less, const FechoMesa* record,
                             std::string_view note);
