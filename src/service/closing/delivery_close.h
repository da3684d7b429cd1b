#pragma once

// A written document of a delivery area closes its delivery order.

struct Mesa;

// Marks the order of the table's process as issued (or fills it for the close when requests close
// tables on the terminal) and keeps the client's last orders.
void CloseDeliveryOrder(const Mesa& table, bool closes_on_terminal);
