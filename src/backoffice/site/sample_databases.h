#pragma once

// The sample catalogues that a new site may start from: each a folder of `databases` that holds
// a product table and a family table, as "databases.<name>.gtrlmart" and ".gtrlmfam".

#include <string>
#include <string_view>
#include <vector>

// The samples' names, lower-cased and sorted.
std::vector<std::string> ListSampleDatabases();

// Makes the site's products and families equal to the sample's and stores both in one
// transaction, which every terminal receives. A sample that lacks either table, or holds a damaged
// one, changes nothing and says so. True when both were stored.
[[nodiscard]] bool LoadSampleDatabase(std::string_view name);
