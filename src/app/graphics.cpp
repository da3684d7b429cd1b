#include "app/startup_steps.h"
#include "screen/keyboard_layout.h"

// The terminal's own layout comes with its row of the terminal table; until then the first.
void InitCardReaders() { SelectKeyboardLayout(1); }
