#pragma once

// Home delivery as the table service reaches it.

#include <optional>

class ListaDetalhe;
struct Mesa;

// The "Distribute" screen of delivery orders.
void DeliveryDistributeScreen(int employee_code);

// Asks for the client that the table's order is delivered to; none when nothing was chosen.
std::optional<int> DeliveryOrderForTable(Mesa& table);
// Whether the client's orders are taken by another site.
bool IsRemoteDeliveryClient(int client_code);
// Sends the order to the site that delivers to the client.
void SendDeliveryRequestRemotely(Mesa& table, const ListaDetalhe& lines, int client_code,
                                 int employee_code);
// A free table of the area of that table; the table itself when there is none.
int PickFreeTableOfArea(int table_number);
