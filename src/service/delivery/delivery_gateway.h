#pragma once

// The order files that the outside ordering system leaves in the gateway folder of the server
// (`DELIVERYGATEWAY`, else files/gateway). Every 10 seconds each file's orders go on the wide-area
// link to the stores that prepare them. A file is deleted once it was read whole and every order
// posted; one that could not be, is reported and kept under its name with a leading "." (which the
// next passes leave alone; a number follows when an earlier kept file has that name), so that no
// order goes with a deleted file. Each order that goes is
// recorded with its message, so that a file read again, after a stop or once the operator put it
// back, sends only the orders that had not gone.

#include <string_view>

// Registers the task "Delivery Gateway"; false when its folder cannot be written.
bool StartDeliveryGateway();
void StopDeliveryGateway();
// One pass over the folder: true when it had files and they were processed.
bool DeliveryGatewayTask();

enum class GatewayFileResult {
  kRead,  // Every order posted, or the first line shows that it is no order file.
  kKept,  // Unreadable, no price context, an order not posted or a file cut short.
};
GatewayFileResult ProcessGatewayFile(std::string_view path);
