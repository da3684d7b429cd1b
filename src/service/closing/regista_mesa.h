#pragma once

// REGISTA_MESA on the server: the close of a table, written as its documents in one transaction.

#include "network/dispatch.h"

void HandleRegistaMesa(const NetMessage& message);
