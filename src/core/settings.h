#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/ini.h"

// gastrel.ini, with this terminal's section and the environment applied.
extern Ini ProgramSettings;

inline constexpr std::string_view kSettingsFile = "gastrel.ini";
inline constexpr int kServerTerminal = 1;

// This terminal's number.
extern int POSTO;
// The number of the site's network of terminals, from the setting NET.
extern int NetworkNumber;

inline bool IsServerTerminal() { return POSTO == kServerTerminal; }

// Reads the settings file into ProgramSettings and lets the environment override it. A missing
// file leaves only what the environment sets.
void LoadProgramSettings(std::string_view path = kSettingsFile);

// The terminal number: the command line's, else the setting POSTO, else 1. Empty for 0 or less,
// which no terminal has.
std::optional<int> ReadTerminalNumber(std::optional<int> from_command_line);

// Sets POSTO and NetworkNumber, and lays the keys of the section [Terminal<n>] over the plain
// ones. The environment still has the last word.
void ApplyTerminalSettings(int terminal);

// The site's radio network number, the setting RadioNetworkId: every packet and frame between the
// antennas and the hand-helds carries it, so that the hand-helds of a neighbouring site are not
// heard. Every terminal of the site must have the same. 0 when it is unset or not a 16-bit number.
std::uint16_t RadioNetworkId();
