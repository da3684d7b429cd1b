#pragma once

// Ordering from outside clients over XML-RPC ("RequestServer." methods). The client keeps the
// lines being ordered and sends them with every call; each call checks the table and the
// employee, applies one change with the rules of the request screen and answers the new pending
// lines. "Order" registers them on the table like any other request. The six methods register
// themselves in the table of XML-RPC methods (`core/xmlrpc_methods.h`).

class Mesa;
class SMLnode;

// The production map of the table (its request codes and their quantities), as the reply of
// "Radio.Table.GetState", registered here too, gives it.
void WriteTableProductionMapRpc(const Mesa& table, SMLnode& reply);
