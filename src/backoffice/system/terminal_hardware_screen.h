#pragma once

// The technician's declaration of each terminal: name, role, keyboards, touch screen, monitor,
// rotation and screen mode, and the panels of its card formats, colours and read filters. The
// panels write into the working copy of the configuration keys that the main window edits; its
// OK or Cancel decides.
void TerminalHardwareScreen();

// The card-reader formats that the terminal accepts (CARD00 to CARD99).
void DriversScreen(int terminal);
// The colours of button faces, window backgrounds and the desktop (CORBOT, CORJAN, CORFND).
void TexturesScreen(int terminal);
// The filters of magnetic-card and bar-code reads (FLTIMG, FLTOMG, FLTIBR, FLTOBR), with an area
// that shows what a read becomes.
void InputFiltersScreen(int terminal);
