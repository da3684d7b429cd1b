/*
 * Turns the program's arguments into a CommandLine, taking them by position and leaving out those
 * not given; one bad number or a fourth argument rejects the whole line.
 */
#include "app/command_line.h"

#include <charconv>

namespace {

std::optional<int> ParseNumber(std::string_view text) {
  int number = 0;
  // Parsing stops at the first character that is not a digit, so the end is compared too: 12a is
  // refused, as are an empty text, an overflow and a negative number.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || number < 0) return std::nullopt;
  return number;
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine line;
  // The assignment inside the test stores the number and checks that there is one; 0 passes, since
  // the optional is tested and not its value.
  if (arguments.size() > 0 && !(line.terminal = ParseNumber(arguments[0]))) return std::nullopt;
  if (arguments.size() > 1 && !(line.network = ParseNumber(arguments[1]))) return std::nullopt;
  if (arguments.size() > 2) line.server = arguments[2];
  if (arguments.size() > 3) return std::nullopt;
  return line;
}
