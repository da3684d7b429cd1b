// A site without its configuration table: every key reads as its fallback.

#include "tabledb/config_keys.h"

int GetTerminalConfigInt(std::string_view, int fallback, int) { return fallback; }
