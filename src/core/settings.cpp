#include "core/settings.h"

Ini ProgramSettings;
int POSTO = kServerTerminal;
