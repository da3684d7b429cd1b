/*
 * Names the doubled registration on standard error, without relying on zero-terminated names, and
 * aborts.
 */
#include "core/registry.h"

#include <cstdio>
#include <cstdlib>

void RegisteredTwice(std::string_view what, std::string_view name) {
  std::fprintf(stderr, "%.*s %.*s is registered twice\n", static_cast<int>(what.size()),
               what.data(), static_cast<int>(name.size()), name.data());
  std::abort();
}
