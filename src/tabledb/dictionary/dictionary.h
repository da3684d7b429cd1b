#pragma once

// All the tables of the program's database, each declared once in the header of its topic.

#include <span>
#include <string>

#include "core/dates.h"

#include "tabledb/tabela.h"

// Every table of the dictionary, the configuration keys' among them.
std::span<tabela* const> DictionaryTables();

// Registers the dictionary's tables and reads their files, as OpenDictionaryTables does. False when
// one is unreadable or damaged; the sound rows are loaded all the same.
bool RegisterTableDictionary();

// The name under which the day close archives a table that has an archive letter, such as
// "files.export.x1312180_002" for the cashier movements of 18 December 2013 at store 2: the file
// x1312180.002 in files\export. Empty for a table without a letter.
std::string ArchivedTableName(const tabela& table, DayNumber day, int store);
