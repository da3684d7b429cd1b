#pragma once

// Choosing the table that a request or a transfer goes to: by client card, on the graphical
// table map or on the number grid.

// The table number chosen, or what the chosen window answers for nothing chosen. `employee_code`
// -1 chooses for no one; `destination` chooses the other side of a transfer. `auto_pick`, when
// given, lets a single selectable table be taken at once and tells whether that happened;
// `client_code`, when given, receives the client of a card read.
int ChooseTable(int employee_code, bool destination, int* auto_pick, int* client_code);
