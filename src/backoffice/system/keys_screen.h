#pragma once

// The functions of each terminal's keys, the cards that act as keys, and key sequences.

#include <string>

// The Keys window.
void KeysScreen();

// The Key Sequences window of a terminal, writing into the terminal-key table's working copy.
void KeySequencesScreen(int terminal);

// The translated name of a key function; "Invalid" for a code that is none.
std::string KeyFunctionName(int function);
