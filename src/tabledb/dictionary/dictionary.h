#pragma once

// All the tables of the program's database, each declared once in the header of its topic.

#include <span>

#include "tabledb/tabela.h"

// Every table of the dictionary, the configuration keys' among them.
std::span<tabela* const> DictionaryTables();

// Registers the dictionary's tables and reads their files. False when one is unreadable or
// damaged; the sound rows are loaded all the same.
bool RegisterTableDictionary();
