#pragma once

// The settings file, edited as text.
void IniEditorScreen();
