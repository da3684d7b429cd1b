#include "core/format.h"

#include <fmt/printf.h>

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

// Formats can come from files, so a field cannot ask for any amount of memory.
constexpr int kWidestField = 4096;

struct Conversion {
  std::string flags;
  int width = 0;
  int precision = -1;
  char letter = 0;
};

class Formatter {
 public:
  Formatter(std::string_view format, std::span<const FormatArgument> arguments)
      : rest_(format), arguments_(arguments) {}

  std::string Run() {
    std::string result;
    for (std::size_t percent; (percent = rest_.find('%')) != std::string_view::npos;) {
      result += rest_.substr(0, percent);
      const std::string_view source = rest_.substr(percent);
      rest_.remove_prefix(percent + 1);
      const std::optional<std::string> field = Convert(ReadConversion());
      result += field ? *field : source.substr(0, source.size() - rest_.size());
    }
    return result += rest_;
  }

 private:
  std::string_view TakeWhile(std::string_view characters) {
    const std::string_view taken = rest_.substr(0, rest_.find_first_not_of(characters));
    rest_.remove_prefix(taken.size());
    return taken;
  }

  const FormatArgument* NextArgument() {
    return next_ < arguments_.size() ? &arguments_[next_++] : nullptr;
  }

  int ReadNumber() {
    std::int64_t number = 0;
    if (TakeWhile("*").empty()) {
      const std::string_view digits = TakeWhile("0123456789");
      std::from_chars(digits.data(), digits.data() + digits.size(), number);
    } else if (const FormatArgument* argument = NextArgument()) {
      if (const auto* narrow = std::get_if<int>(&argument->value)) number = *narrow;
      if (const auto* wide = std::get_if<std::int64_t>(&argument->value)) number = *wide;
    }
    return static_cast<int>(std::clamp<std::int64_t>(number, -kWidestField, kWidestField));
  }

  Conversion ReadConversion() {
    Conversion conversion{.flags = std::string(TakeWhile("-+ #0"))};
    conversion.width = ReadNumber();
    if (conversion.width < 0) {
      conversion.flags += '-';
      conversion.width = -conversion.width;
    }
    if (!TakeWhile(".").empty()) conversion.precision = ReadNumber();
    TakeWhile("hlLz");
    if (!rest_.empty()) {
      conversion.letter = rest_.front();
      rest_.remove_prefix(1);
    }
    return conversion;
  }

  std::optional<std::string> Convert(const Conversion& conversion) {
    if (conversion.letter == '%') return "%";
    if (std::string_view("cdiouxXeEfgGs").find(conversion.letter) == std::string_view::npos) {
      return std::nullopt;
    }
    const FormatArgument* argument = NextArgument();
    if (!argument) return std::nullopt;
    return std::visit([&](auto value) { return Write(conversion, value); }, argument->value);
  }

  // {fmt} would measure a text as UTF-8, so texts are padded here.
  static std::optional<std::string> Write(const Conversion& conversion, std::string_view text) {
    if (conversion.letter != 's') return std::nullopt;
    if (conversion.precision >= 0) text = text.substr(0, conversion.precision);
    const std::string padding(std::max(0, conversion.width - static_cast<int>(text.size())), ' ');
    const bool left = conversion.flags.find('-') != std::string::npos;
    return left ? std::string(text) + padding : padding + std::string(text);
  }

  template <typename Number>
  static std::optional<std::string> Write(const Conversion& conversion, Number number) {
    std::string format = "%" + conversion.flags;
    if (conversion.width > 0) format += std::to_string(conversion.width);
    if (conversion.precision >= 0) format += "." + std::to_string(conversion.precision);
    format += conversion.letter;
    const bool real = std::string_view("eEfgG").find(conversion.letter) != std::string_view::npos;
    try {
      return real ? fmt::sprintf(format, static_cast<double>(number))
                  : fmt::sprintf(format, number);
    } catch (const fmt::format_error&) {
      return std::nullopt;
    }
  }

  std::string_view rest_;
  std::span<const FormatArgument> arguments_;
  std::size_t next_ = 0;
};

}  // namespace

std::string FormatList(std::string_view format, std::span<const FormatArgument> arguments) {
  return Formatter(format, arguments).Run();
}
