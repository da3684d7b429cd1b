#pragma once

#include <string_view>
#include <vector>

#include "tabledb/tabela.h"

// The dictionary's tables and those opened by name, sorted by name.
std::vector<tabela*> OpenTableList();

// By object name, name, the name's last word or alias, without regard to case. Null when none.
tabela* FindOpenTable(std::string_view name);

// Reads the file of every table of the dictionary. False when one is unreadable or damaged.
bool OpenDictionaryTables();
