/*
 * Finds ports by letting the system choose one, then releases it on return for the caller to bind.
 */
#include "support/free_net.h"

#include "platform/socket.h"

int FreeNetNumber() {
  constexpr int kBasePort = 6500;
  for (;;) {
    const platform::Socket probe = platform::Socket::Listen({platform::kAnyAddress, 0});
    const int port = probe.LocalEndpoint().port;
    // The number must be positive: port 6400 is passed over, while 49152 gives 42652.
    if (port <= kBasePort) continue;
    if (platform::Socket::OpenUdp({platform::kAnyAddress, port})) return port - kBasePort;
  }
}

std::string FreeNetText() { return std::to_string(FreeNetNumber()); }

int FreeTcpPort() {
  const platform::Socket probe = platform::Socket::Listen({platform::kLoopbackAddress, 0});
  return probe.LocalEndpoint().port;
}
