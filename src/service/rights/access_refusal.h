#pragma once

// What an employee is told when his access level refuses him something: what was refused, and
// that his level is why.

#include <string>

#include "shop/access_options.h"

// "<option>: not allowed for the access level <level>.", translated; the option by its name in
// the access control tree.
std::string AccessRefusalText(int employee, AccessOption option);
