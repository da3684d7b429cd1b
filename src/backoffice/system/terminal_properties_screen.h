#pragma once

// How each terminal behaves: toolbar modes, time-outs, printer, drawer and cashier.
void TerminalPropertiesScreen();
