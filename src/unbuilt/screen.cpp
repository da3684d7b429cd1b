// The colour selection is not built yet: it is always cancelled.

#include "screen/entry_dialog.h"

std::optional<Colour> AskColour(Colour) { return std::nullopt; }
