#pragma once

// The terminal network: terminal 1 is the server, every other terminal keeps one TCP connection
// to it, and the server routes frames between them. TCP and UDP use port 6500 plus the network
// number. Nothing here blocks: sending only queues, and the task "Network routing" sends.
//
// A connection is taken in only once both ends have proved the site key, and every frame after
// that is sealed with it (network/site_link.h); a terminal also needs its row in the terminal
// table. The link is not encrypted, so it belongs on the site's own private network.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/bytes.h"
#include "network/net_frame.h"
#include "platform/socket.h"

inline constexpr int kNetBasePort = 6500;
// A terminal whose frames wait beyond this has stopped reading, and is let go.
inline constexpr std::size_t kMaxQueuedBytesPerTerminal = kMaxNetBodySize;

int NetPort();

// Sends one message: destination 1 the server, n terminal n, 0 every terminal with this one, -1
// every terminal but this one. The body is copied. Always 0.
int NetSendMessage(int destination, ByteSpan body);
// Processes the frame here when it is for this terminal, and passes it on.
void NetRouteFrame(const NetFramePtr& frame);

// Starts the layer, unless the setting DisableNet is on; a client connects to the server first,
// waiting for it without limit. Stops the program when the UDP socket cannot be opened; false when
// the server cannot listen.
[[nodiscard]] bool NetInit();
void NetClose();
bool IsNetworkRunning();
// On the server, opens or closes the listening socket; the connections stay.
bool NetSetListening(bool listening);

// A dotted address or a host name, from the command line or the setting SERVER. An unusable text
// leaves the address unknown, and the client looks for the server.
void SetServerAddress(std::string_view text);
std::optional<platform::IpAddress> ServerAddress();
void SetServerAddressFound(platform::IpAddress address);

// Set by WARN_SHUTDOWN and at the start of the program's end: losses are not reported from then on.
void SetShutdownWarned();
// After a day close that stopped, so that the terminals that join again are reported.
void ClearShutdownWarned();
bool ShutdownWarned();

// How many connections the server has, its own terminal aside.
std::size_t AcceptedConnectionCount();
