// Without the remote messages screen there is no list of hand-helds to refresh.

#include "network/remote_terminal_list.h"

void ShowRemoteTerminalList() {}

// Without the remote networks' screen no wide-area link is declared.
#include "network/remote_networks_screen.h"
#include "screen/message_dialog.h"

void RemoteNetworksScreen() { ShowWarningDialog("Not available"); }
