#pragma once

// The site-wide settings that are not per terminal: money formats, request window buttons, main
// language, store number, quantity limits, imports, exports and the general options.
void GeneralDefinitionsScreen();

// The "Weekly Day-Off" panel: writes GDIAFG into the open edit session of the key table.
void WeeklyDayOffScreen();
