#pragma once

// The access control screen's list: the option tree of one level, each option ticked when the
// level may use it, as the screen's edit session of `gtrlaccs` has it.

#include "screen/grob.h"

class Lista;

// The item code of an option: option x 16 + 15.
CommandCode AccessOptionItemCode(int option);

// Refills the list and keeps its place. Option 527 is shown only with the setting SAFEBAG.
void FillAccessOptionList(int level, Lista& list);
// Writes a row for every option that the list shows; the others keep their rows.
void SaveAccessOptionList(int level, const Lista& list);
