#pragma once

#include <string>
#include <vector>

#include "tabledb/record.h"
#include "tabledb/tabela.h"

// A table in memory with these rows, each value given in field order.
tabela MakeTable(std::vector<FieldDef> fields, const std::vector<std::vector<FieldValue>>& rows);

// Every row as the texts of its fields.
using Texts = std::vector<std::vector<std::string>>;
Texts RowTexts(const tabela& table);
std::vector<std::string> FieldNames(const tabela& table);
