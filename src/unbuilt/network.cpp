#include "network/delivery.h"
#include "screen/message_dialog.h"

// Without home delivery there is nothing to distribute; without the open-tables report nothing is
// printed.
void DeliveryDistributeScreen(int) { ShowWarningDialog("Not available"); }
void PrintOpenTablesReport(int) {}

// Without home delivery no client is chosen for a delivery and none is another site's.

std::optional<int> DeliveryOrderForTable(Mesa&) {
  ShowWarningDialog("Not available");
  return std::nullopt;
}
bool IsRemoteDeliveryClient(int) { return false; }
void SendDeliveryRequestRemotely(Mesa&, const ListaDetalhe&, int, int) {}

// Without the remote messages screen there is no list of hand-helds to refresh.

#include "network/remote_terminal_list.h"

void ShowRemoteTerminalList() {}

// Without home delivery there is no delivery order to fill and no order archive to keep.
#include "network/delivery_orders.h"

void UpdateDeliveryOrderRecord(DeliveryOrderRow&, const Mesa&, int) {}
void SaveClientOrderArchive(int, const ListaDetalhe&) {}

// Without the remote networks' screen no wide-area link is declared.
#include "network/remote_networks_screen.h"
#include "screen/message_dialog.h"

void RemoteNetworksScreen() { ShowWarningDialog("Not available"); }
