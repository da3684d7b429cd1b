// Without the remote networks' screen no wide-area link is declared.
#include "network/remote_networks_screen.h"
#include "screen/message_dialog.h"

void RemoteNetworksScreen() { ShowWarningDialog("Not available"); }

// Without the wide-area link's screens there are no text messages to read or write.
#include "network/wan_message_screens.h"

void WanMessagesScreen() { ShowWarningDialog("Not available"); }
void WanTextMessageScreen() { ShowWarningDialog("Not available"); }
