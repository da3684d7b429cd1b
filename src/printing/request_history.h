#pragma once

// The history of the requests and cancellations of the tables.

#include <string_view>

class ListaDetalhe;
struct Mesa;

void RecordRequestHistory(const Mesa& table, int doc_type, int employee, int origin,
                          const ListaDetalhe& lines, const Mesa* second_table,
                          std::string_view reason);
