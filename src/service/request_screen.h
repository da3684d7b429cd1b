#pragma once

class ListaDetalhe;

// Mode 3: requests, by touch or by keyboard.
void RequestsMode();

// The request screen for one table. `client_code` kNoClient is none; `initial_lines`, when given,
// are preloaded into the request. 1 when the requests mode should end altogether, else 0.
int RunRequestScreen(int table_number, int employee_code, int client_code,
                     const ListaDetalhe* initial_lines, bool pay_only);

// While it shows, the OK of the standard dialogs is on another key.
bool RequestScreenIsOpen();
