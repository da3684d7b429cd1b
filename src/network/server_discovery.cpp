/*
 * Repeats a UDP broadcast until ServerAddress has a value, running urgent tasks between the
 * broadcasts so that an answer can be taken in. Without an address at the end, the program stops
 * with a fatal error.
 */
#include "network/server_discovery.h"

#include "core/program_end.h"
#include "core/scheduler.h"
#include "core/translation.h"
#include "network/terminal_network.h"
#include "network/udp_link.h"
#include "screen/input.h"
#include "screen/keys.h"
#include "screen/splash.h"

namespace {

constexpr int kPassMs = 100;
constexpr int kPassesBeforeNotice = 10;

bool AbortRequested() {
  if (SplashAbortRequested()) return true;
  // GetKey takes the key off the input, so other keys pressed during the wait are lost.
  return KeyWaiting() && GetKey().code == key::kEscape;
}

}  // namespace

void FindServerAddr() {
  int passes = 0;
  while (!ServerAddress()) {
    UdpSendTo({.broadcast = true, .port = static_cast<std::uint16_t>(NetPort())},
              DiscoveryDatagram(false));
    RunScheduler({.timeout_ms = kPassMs, .return_when_ran = true, .urgency = Urgency::kUrgentOnly},
                 "FindServerAddr");
    ++passes;
    // Compared for equality, so the notice is set once, after about a second at most.
    if (passes == kPassesBeforeNotice) {
      SetSplashStatus(TranslateText("Waiting for server to connect (ESC to abort)..."));
    }
    if (AbortRequested()) break;
  }
  if (passes >= kPassesBeforeNotice) SetSplashStatus("");
  if (!ServerAddress()) FatalError("No server found.");
}
