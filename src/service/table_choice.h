#pragma once

// Choosing the table that a request or a transfer goes to: by client card, on the graphical
// table map or on the number grid, and the rules that those windows share.

#include <cstdint>

class Set;

// The table number chosen, or what the chosen window answers for nothing chosen. `employee_code`
// -1 chooses for no one; `destination` chooses the other side of a transfer. `auto_pick`, when
// given, lets a single selectable table be taken at once and tells whether that happened;
// `client_code`, when given, receives the client of a card read (kNoClient for none).
int ChooseTable(int employee_code, bool destination, int* auto_pick, int* client_code);

// The table of a client's card: an open table of the client in an area that allocates tables by
// client, else the first closed one there that lies in both sets (null: any). Without such areas,
// or for a card that no client has, the card's number reduced to a table number. -1, after a
// queued error, when the client's areas have no table left.
int TableFromClientCard(std::int64_t card_number, int* client_code, const Set* terminal_tables,
                        const Set* employee_tables);

// The table number typed by the employee; 0 when it is no table or the employee may not use it.
int AskTableNumber(int employee_code);

// The number modulo 10000, or the site's highest table number (setting MaxTable) when that is a
// larger multiple of 1000, else modulo 100000.
int CardNumberToTableNumber(std::int64_t number);

// The table exists, and lies in the terminal's set and (unless `employee_code` is -1) the
// employee's, or is open and was opened by that employee.
bool IsTableSelectable(int employee_code, int table_number, const Set& terminal_tables,
                       const Set& employee_tables);

// This terminal's tables (LIMMES), and the tables of an employee (-1: any).
Set TerminalTableSet();
Set EmployeeTableSet(int employee_code);
