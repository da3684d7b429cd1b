// The entry dialogs are not built yet: every one is cancelled.

#include "screen/entry_dialog.h"

std::optional<std::string> RunEntryDialog(const EntryRequest&) { return std::nullopt; }

std::optional<Colour> AskColour(Colour) { return std::nullopt; }
