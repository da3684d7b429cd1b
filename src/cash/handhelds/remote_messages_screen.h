#pragma once

// The "Receiver" window: the hand-helds at work and the last order one of them sent, which the
// radio service shows there through ShowRemoteCommand.
void RemoteMessagesScreen();
