#pragma once

// What the figures of a master file (clients, products) time, each side by side with SQLite in
// memory holding the same rows: a press of the file's screen and the rebuild of its list.

#include <sqlite3.h>

#include <functional>
#include <string_view>

#include "tabledb/tabela.h"

// A press on a random one of `rows` records, codes 1 to `rows`: `ours` reads the record by key
// and writes it back with one field set to `value`; the yardstick runs `select` on the code, then
// `update` with the value and the code. Both take a value that grows by a cent a press.
double TimeFilePress(int rows, const std::function<void(int code, double value)>& ours, sqlite3* db,
                     std::string_view select, std::string_view update);

// The file's list of every record by `name_field`, as the screen fills it, against reading the
// (code, name) rows of `select` into a vector.
double TimeListRebuild(const tabela& table, std::string_view name_field, sqlite3* db,
                       std::string_view select);
