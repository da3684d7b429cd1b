#pragma once

// A server with radio receivers that record what they are given, the RADIO lines of the log, and
// the hand-held packets and antenna messages that the tests send it.

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/bytes.h"
#include "core/log.h"
#include "devices/device_drivers.h"
#include "devices/device_network.h"
#include "support/device_site.h"

// A first-generation hand-held's packet as its receiver relays it.
struct HandheldPacket {
  char letter = 'P';
  int handheld = 7;
  int order = 1;
  int table = 12;
  int aux = 0;
  std::vector<std::pair<int, int>> pairs;
  // More pairs announced than sent, for a cut packet.
  int extra_count = 0;

  Bytes Encoded() const;
};

class HandheldSite : public DeviceSite {
 protected:
  // Every device of these numbers is a receiver of the type that records its messages.
  HandheldSite(std::uint32_t type, std::vector<std::uint32_t> devices);
  ~HandheldSite() override;

  // What the device of that number was given, oldest first, but for the poll task's events.
  std::vector<Bytes> MessagesTo(std::uint32_t device) const;
  // Lets every task run for that long, and gives the milliseconds, from now, at which each
  // message that the device was given meanwhile came.
  std::vector<int> SendTimes(std::uint32_t device, int milliseconds);
  // Lines of the RADIO log since the fixture began.
  static std::vector<std::string>& RadioLog();
  static bool Logged(std::string_view text);

  const StandInDriver receivers;
};

// A text message for the hand-held: kind 0, its number and the 32 characters.
Bytes HandheldTextMessage(int handheld, std::string_view text);
