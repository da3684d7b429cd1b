#pragma once

// A list of movement entries as the steps show it: one line an entry, its amount at the right.

#include "cash/financial_close/movement_lists.h"
#include "screen/widgets/lista.h"

void ShowMovementEntries(Lista& list, const std::vector<MovementEntry>& entries);
