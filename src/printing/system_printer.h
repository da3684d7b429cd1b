#pragma once

// The printer a terminal uses for whatever has no printer of its own: reports, vouchers, the
// documents of areas without document printers.

#include "tabledb/config_keys.h"

// IMPSIS of the terminal (kThisTerminal for this one) when a printer of that number is configured;
// otherwise an error is queued and printer 1 is used.
int GetSystemPrinter(int terminal = kThisTerminal);
