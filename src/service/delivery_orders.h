#pragma once

// Delivery orders at the close of their table.

#include "tabledb/dictionary/orders.h"

class ListaDetalhe;
struct Mesa;

// Fills the delivery order for the close of its process, with the distribution number, and saves
// the delivery table.
void UpdateDeliveryOrderRecord(DeliveryOrderRow& order, const Mesa& table, int distribution);
// Keeps the client's last three orders in the client's archive file.
void SaveClientOrderArchive(int client, const ListaDetalhe& lines);
