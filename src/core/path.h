#pragma once

// Paths as the program writes them: in its own code page, with "\" or "/", and in any case.

#include <string>
#include <string_view>

#include "core/text.h"

inline constexpr std::string_view kPathSeparators = "\\/";

// The part before the last separator; ExtractFileName gives the part after it.
std::string ExtractFolder(std::string_view path);

// "*" stands for any run of characters and "?" for one. Case is ignored.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// False for a path that could lead out of the site's folder. Ask it of every path that came from
// the network.
[[nodiscard]] bool IsPathInsideSite(std::string_view path);

// The path as this machine spells it, for handing to the operating system or another program.
// What does not exist yet keeps the case it was given.
std::string ResolveLocalPath(std::string_view path);
