#pragma once

// The "INI Editor": this terminal's settings file as text, with undo, redo, a revert to the file
// and a save. The program reads the file only at start.
void IniEditorScreen();
