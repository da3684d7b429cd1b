#pragma once

// The server's link to the second-generation hand-helds. Every frame that a V2 antenna hears
// reaches the server as FROM_ANTENA_V2; every message to a hand-held is given to every V2 antenna
// of the site to transmit. A hand-held numbers its messages with a 4-bit sequence under bit 7,
// which asks for a confirmation; the server numbers its own the same way, per hand-held, starting
// with a clear ping, and has at most one confirmed message under way to each. A confirmed message
// is never given up for good: after 15 sends it rests 30 s and starts again, until the hand-held
// confirms it or clears its queue with a clear ping. A copy of a frame that a second antenna heard
// within a second is ignored. A request is confirmed only once what it changed is stored with its
// id, which the server keeps over a restart: one repeated with the same id is confirmed again but
// not served twice.

#include <cstdint>
#include <string_view>

#include "core/bytes.h"
#include "network/dispatch.h"

// The ports of the link's own messages, and the request ports' services.
inline constexpr std::uint8_t kAntennaV2LinkPorts = 0;
inline constexpr std::uint8_t kAntennaV2StatusPorts = 2;
inline constexpr std::uint8_t kAntennaV2ScreenPorts = 0xEE;
// The antenna itself.
inline constexpr std::uint8_t kAntennaV2Address = 1;

// What a message to a hand-held says. An unconfirmed one is sent once.
struct AntennaV2Template {
  bool unconfirmed = false;
  std::uint8_t destination = 0;
  std::uint8_t ports = 0;
  Bytes payload;  // At most 113 bytes go.
};
inline constexpr std::size_t kLongestAntennaV2Payload = 113;

// FROM_ANTENA_V2: a frame that a second-generation antenna heard.
void HandleFromAntenaV2(const NetMessage& message);
void QueueAntennaV2Message(AntennaV2Template message);
// Two lines of at most 16 characters on the hand-held's screen.
void SendAntennaV2ScreenText(int handheld, std::string_view line1, std::string_view line2);

// From start-up: the sequences start again and the idle task sends the queued messages. The stop
// forgets the queue.
void StartRadioTerminalProcess();
void StopRadioTerminalProcess();
std::size_t QueuedAntennaV2Messages();
