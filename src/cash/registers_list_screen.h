#pragma once

// The consult screen's list of a day's documents.

#include "cash/consulted_registers.h"

class Lista;

// Refills the list, an item a document coded by its process + kRegisterCodeBase; keeps the
// selected document selected wherever it now lies (or, when it is no longer listed, the row at
// its place), unless told to select the last, or nothing was selected.
void FillRegistersList(const DailyRecords& records, Lista& list, const RegistersFilter& filter,
                       bool select_last);
