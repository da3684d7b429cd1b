#pragma once

// The functions of this terminal's keys, and its key sequences.
void KeysScreen();
