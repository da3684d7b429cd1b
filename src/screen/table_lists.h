#pragma once

// Lists filled from tables and from query results.

#include <span>
#include <string>
#include <string_view>

#include "tabledb/query/run_query.h"
#include "tabledb/tabela.h"

class Lista;
class Memo;

// Clears the list, then one item a row: the first field is the item's code, and the others are
// its columns, parted by tabs.
void LoadListaFromTable(const tabela& table, Lista& list);
// The same, after the items that are there unless `clear`. With `amount_field`, the last field is
// the item's amount rather than a column.
void FillListaFromTable(const tabela& table, Lista& list, bool amount_field, bool clear);
// Runs the query and loads its result. On failure the list is left empty, and the reason was
// queued for the operator.
bool RunQueryToLista(Lista& list, std::string_view query, const Ini* parameters = nullptr,
                     const QueryInputs& inputs = {});

// Clears the list, then one item a row: the name field as text and the field `code` as code, in
// the order of the names. A row whose `deleted` is set is left out; with `show_deleted` and the
// configuration key GSFANU on, it is shown in the colour of cancelled rows.
void FillListaCodeName(Lista& list, const tabela& table, std::string_view name_field,
                       bool show_deleted);

struct ListaFilter {
  std::string field;
  FieldValue value;  // Texts match without regard to case.
};
// Clears the list, then one item a row that matches every filter, in the table's order: the text
// fields parted by tabs ("name" or "code,name"), and the code offset + multiplier x the code field,
// or x the row's index when no code field is given.
void para_lista(const tabela& table, Lista& list, std::string_view text_fields,
                std::string_view code_field, std::int64_t multiplier, std::int64_t offset,
                std::span<const ListaFilter> filters = {});

// In memory, with the source's fields: the rows whose items are marked, an item for the row at its
// index, as LoadListaFromTable fills a list.
tabela CopyCheckedRows(const tabela& source, const Lista& list);

// Shows, one a line, the first text field of the first 50 rows whose first text field holds every
// word of the text, without regard to case or accents.
void ShowTableMatchesInMemo(Memo& memo, const tabela& table, std::string_view text);
