#pragma once

// Queries that the site keeps under a name, in the table files/data/storedp: one row a line of
// each query. Another query names one as it names a table.

#include <optional>
#include <string>
#include <string_view>

// Reads them again. False when the file is unreadable or damaged; its sound rows count all the
// same. A missing file leaves none.
bool LoadStoredQueries();
// Names ignore case.
std::optional<std::string> FindStoredQuery(std::string_view name);
