#pragma once

// The consult screen's list of a day's documents.

#include "cash/consulted_registers.h"

class Lista;

// Refills the list, an item a document coded by its process + kRegisterCodeBase; keeps the
// selection unless told to select the last, or nothing was selected.
void FillRegistersList(const DailyRecords& records, Lista& list, const RegistersFilter& filter,
                       bool select_last);
