#pragma once

// The history of the transfers and cancellations of the tables' lines: one auxiliary document a
// transfer or cancellation, a header row in `auxdocheader` and a row in `auxdocmov` for every line
// and add-on, kept for the records.

#include <string_view>

class ListaDetalhe;
struct Mesa;

// `doc_type` is an AuxDocType; `second_table` the destination of a transfer. False when the rows
// could not be stored.
bool RecordRequestHistory(const Mesa& table, int doc_type, int employee, int origin,
                          const ListaDetalhe& lines, const Mesa* second_table,
                          std::string_view reason);
