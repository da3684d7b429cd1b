#pragma once

// Screens opened by name, so that a room opens a screen of a room above it without including it.
// The room that opens the screen names it, with what it takes and gives, in one of its headers:
//
//   inline constexpr ScreenName<void(int employee_code)> kConsultRegistersScreen{
//       "Consult Registers"};
//
// the room that owns the screen registers it in the screen's own file:
//
//   const ScreenRegistration kRegistration{kConsultRegistersScreen, ConsultRecordsScreen};
//
// and the first opens it: `OpenScreen(kConsultRegistersScreen, employee)`. A name is registered
// once: a second registration of it stops the program as it starts. Opening a name with another
// signature than it was registered with stops it too.

#include <any>
#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

template <typename Signature>
struct ScreenName;

template <typename Result, typename... Arguments>
struct ScreenName<Result(Arguments...)> {
  using Function = std::function<Result(Arguments...)>;
  std::string_view name;
};

namespace screen_registry {
void Add(std::string_view name, std::any open);
// The registered function of the name, or null.
const std::any* Find(std::string_view name);
// What a screen that nobody registered shows: "Not available".
void ShowNotAvailable();
// Stops the program: the screen was registered as taking or giving something else, a fault of the
// build.
[[noreturn]] void WrongSignature(std::string_view name);
}  // namespace screen_registry

template <typename Result, typename... Arguments>
class ScreenRegistration {
 public:
  template <typename Open>
  ScreenRegistration(ScreenName<Result(Arguments...)> name, Open open) {
    screen_registry::Add(name.name,
                         typename ScreenName<Result(Arguments...)>::Function(std::move(open)));
  }
};

template <typename Result, typename... Arguments, typename Open>
ScreenRegistration(ScreenName<Result(Arguments...)>, Open)
    -> ScreenRegistration<Result, Arguments...>;

// Opens the screen and gives what it gave: true, or its result, for a screen that opened; false,
// or none, after "Not available" for a screen that nobody registered.
template <typename Result, typename... Arguments, typename... Given>
auto OpenScreen(ScreenName<Result(Arguments...)> name, Given&&... given) {
  using Function = typename ScreenName<Result(Arguments...)>::Function;
  const std::any* found = screen_registry::Find(name.name);
  const Function* open = found ? std::any_cast<Function>(found) : nullptr;
  if (found != nullptr && open == nullptr) screen_registry::WrongSignature(name.name);
  if constexpr (std::is_void_v<Result>) {
    if (open == nullptr) {
      screen_registry::ShowNotAvailable();
      return false;
    }
    (*open)(std::forward<Given>(given)...);
    return true;
  } else {
    if (open == nullptr) {
      screen_registry::ShowNotAvailable();
      return std::optional<Result>();
    }
    return std::optional<Result>((*open)(std::forward<Given>(given)...));
  }
}
