#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

//   gastrel [terminal [network [server]]]
struct CommandLine {
  std::optional<int> terminal;
  std::optional<int> network;
  std::string server;  // A name or a dotted address; empty for the setting SERVER.
};

inline constexpr std::string_view kUsage = "usage: gastrel [terminal [network [server]]]\n";

// The arguments after the program's name. Empty when a number is not one, or there are too many.
std::optional<CommandLine> ParseCommandLine(std::span<const std::string_view> arguments);
