#pragma once

// A starter site for a figure that runs the real program as its server.

#include <string>
#include <vector>

// Makes the site at `path` and works in it from then on. Its terminal table gains the given
// terminals, none of them watched.
void MakeStarterSite(const std::string& path, const std::vector<int>& terminals);
