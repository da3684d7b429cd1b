#pragma once

// The editors of the shop's code lists. The escape bar returns to the Files menu; a mode of the
// toolbar goes on to the main loop.
void TablesMenu();
