#pragma once

#include <optional>
#include <string_view>

#include "tabledb/tabela.h"

enum class TableAction {
  kInsertUpdate = 0,
  kReplace = 1,  // Rows whose key the source lacks are erased as well.
  kDelete = 2,
};

// "INSERT_UPDATE", "REPLACE" or "DELETE", without regard to case.
std::optional<TableAction> TableActionMode(std::string_view name);

// Writes the rows of a query's result into a table, matching fields by name and converting their
// types. Fields that the table lacks are ignored, and a row keeps the fields that the result lacks.
// Refused when the result lacks one of the table's key fields, or when the table refuses a row,
// and then the table is left as it was. The table is not saved here.
[[nodiscard]] bool WriteResultToTable(const tabela& result, TableAction action, tabela& target);
