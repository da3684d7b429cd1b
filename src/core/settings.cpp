/*
 * Builds the settings in layers: the file, the environment, this terminal's section, and the
 * environment again. Loading comes first because the terminal number may be a setting, and the
 * number must be known before its section can be applied.
 */
#include "core/settings.h"

#include <array>

#include "core/code_page.h"
#include "core/format.h"
#include "core/text.h"
#include "platform/program.h"

Ini ProgramSettings;
int POSTO = kServerTerminal;
int NetworkNumber = 0;

namespace {

constexpr std::array<std::string_view, 17> kEnvironmentSettings = {
    "POSTO",      "NET",        "SERVER",    "LURVEX",    "SIMULATE",  "WSERVERPORT",
    "SLOWCPU",    "LOWMEMORY",  "ReadOnly",  "VNCServer", "HTTP_port", "DisableHTTP",
    "DisableNet", "DisableAPI", "Benchmark", "RunWizard", "Country"};

void ApplyEnvironment(Ini& settings) {
  for (const std::string_view name : kEnvironmentSettings) {
    if (const auto value = platform::EnvironmentVariable(std::string(name))) {
      settings.SetString(name, Utf8ToOwnText(*value));
    }
  }
}

}  // namespace

void LoadProgramSettings(std::string_view path) {
  ProgramSettings.Clear();
  static_cast<void>(ProgramSettings.Load(path));
  ApplyEnvironment(ProgramSettings);
}

std::optional<int> ReadTerminalNumber(std::optional<int> from_command_line) {
  int terminal = kServerTerminal;
  if (from_command_line) {
    // A number from the command line is final: 0 gives no terminal, not the setting's.
    terminal = *from_command_line;
  } else if (ProgramSettings.Exists("POSTO")) {
    terminal = ProgramSettings.GetInt("POSTO");
  }
  if (terminal <= 0) return std::nullopt;
  return terminal;
}

void ApplyTerminalSettings(int terminal) {
  POSTO = terminal;
  // The dot keeps terminal 1 from taking the keys of Terminal12. For terminal 3, Terminal3.NET is
  // copied to NET.
  const std::string section = Format("Terminal%d.", terminal);
  for (const std::string& key : ProgramSettings.Keys()) {
    if (StartsWithIgnoringCase(key, section)) {
      ProgramSettings.SetString(key.substr(section.size()), ProgramSettings.GetString(key));
    }
  }
  // The section may just have replaced values that the environment had set.
  ApplyEnvironment(ProgramSettings);
  NetworkNumber = ProgramSettings.GetInt("NET");
}

std::uint16_t RadioNetworkId() {
  const int id = ProgramSettings.GetInt("RadioNetworkId");
  // Checked before the cast, which would turn 65537 into 1.
  return id >= 0 && id <= 0xffff ? static_cast<std::uint16_t>(id) : 0;
}
