#pragma once

#include "core/ini.h"

// gastrel.ini, with this terminal's section and the environment applied.
extern Ini ProgramSettings;

inline constexpr int kServerTerminal = 1;

// This terminal's number.
extern int POSTO;

inline bool IsServerTerminal() { return POSTO == kServerTerminal; }
