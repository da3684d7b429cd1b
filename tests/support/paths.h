#pragma once

#include <string>

// The root of the checkout, for scripts and assets.
std::string SourceFolder();

// The `gastrel` program of the build that the running test belongs to.
std::string ProgramPath();
