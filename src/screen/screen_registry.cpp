/*
 * Keeps one map from a screen's name to a std::any with its opening function, which OpenScreen
 * finds here and casts back to its type.
 */
#include "screen/screen_registry.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/registry.h"
#include "screen/message_dialog.h"

namespace {

Registry<std::string, std::any>& Screens() {
  // Built on first use, as registrations can run from static initialisers of other files, in no
  // fixed order.
  static Registry<std::string, std::any> screens;
  return screens;
}

}  // namespace

namespace screen_registry {

void Add(std::string_view name, std::any open) {
  Screens().Add(std::string(name), std::move(open), "Screen", name);
}

const std::any* Find(std::string_view name) {
  const auto found = Screens().entries().find(name);
  return found == Screens().entries().end() ? nullptr : &found->second;
}

void ShowNotAvailable() { ShowWarningDialog("Not available"); }

void WrongSignature(std::string_view name) {
  std::fprintf(stderr, "Screen %.*s is opened with another signature than it was registered with\n",
               static_cast<int>(name.size()), name.data());
  std::abort();
}

}  // namespace screen_registry
