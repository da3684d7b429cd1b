#pragma once

// Home delivery as the table service reaches it.

#include <optional>

class ListaDetalhe;
class WAN_Message_Delivery;
struct Mesa;

// Asks for the client that the table's order is delivered to, and the order's delivery data; a
// repeated order fills `lines`. 999999 when no client was chosen.
int DeliveryOrderForTable(ListaDetalhe& lines, int table_number);

// For an order of a client whose zone another store serves: sends it there once the operator
// agrees. 1 when it was handled here (sent, or the operator chose not to, or it could not go and
// was kept), 0 when it is no remote order. Unless DELKEP is on, a sent order's lines are emptied.
int SendDeliveryRequestRemotely(int client_code, int table_number, ListaDetalhe& lines);

// A delivery order from another site or the gateway: an open table of the DELLOC area in the name
// of the DELEMP employee. 0 once taken, 1 while it must wait (keys missing, the employee not
// clocked in, no free table).
int ReceiveRemoteDeliveryOrder(WAN_Message_Delivery& message);

// A free table of the area of that table; the table itself when there is none.
int PickFreeTableOfArea(int table_number);
// Whether any area is a delivery area.
bool AnyDeliveryArea();
