#pragma once

// Production planning sees every request and cancellation of a table, and may take out the lines
// of the products it plans itself.

class ListaDetalhe;

void ProductionHandleClientRequest(ListaDetalhe& lines, int table_number, int operation);

// The table that holds the lines waiting for planned production; 0 when there is none.
int GetProductionBufferTable();
