#pragma once

// The dispatcher's "Distribute" window: the delivery orders in progress by promised time, who
// delivers them, the closing of their tables and of a courier's run.

class Lista;

void DeliveryDistributeScreen(int employee_code);
// Moves the orders of one person or group to another, and may close their tables.
void TransferOrdersDialog(int source, int employee_code);
// The persons list: a free group, the groups in use, the couriers; it keeps its place.
void FillDeliveryPersonsList(Lista& list);
