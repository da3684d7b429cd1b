#pragma once

class ListaDetalhe;

// "Client Information": the order's delivery data for the table, written on OK into gtrldlvr (and
// the client's record when it was changed here). Without `lines` the archived orders cannot be
// repeated. Nothing opens for a client that is not in the client table.
void ClientInformationScreen(int table_number, int client_code, ListaDetalhe* lines);
