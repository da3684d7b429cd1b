#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

// One argument of a printf-style text. Enumerations are written as their numbers.
struct FormatArgument {
  template <typename T>
  FormatArgument(const T& argument) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      value = std::string_view(argument);
    } else if constexpr (std::is_floating_point_v<T>) {
      value = static_cast<double>(argument);
    } else if constexpr (sizeof(T) <= sizeof(int) && !std::is_same_v<T, unsigned>) {
      value = static_cast<int>(argument);
    } else {
      value = static_cast<std::int64_t>(argument);
    }
  }

  std::variant<int, std::int64_t, double, std::string_view> value;
};

std::string FormatList(std::string_view format, std::span<const FormatArgument> arguments);

// printf into a string. Widths count bytes, as the program's code page has one for each character.
// A conversion that has no fitting argument is left as it stands; nothing is thrown.
template <typename... Arguments>
std::string Format(std::string_view format, const Arguments&... arguments) {
  return FormatList(format, std::array<FormatArgument, sizeof...(Arguments)>{arguments...});
}
