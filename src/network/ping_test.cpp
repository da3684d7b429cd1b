/*
 * Both ends of a round trip: a request is answered with a one-byte acknowledgement to its sender,
 * and an acknowledgement is counted and, while requests_left is above zero, answered with the next
 * request.
 */
#include "network/ping_test.h"

#include "network/terminal_network.h"

PingTestState& PingTest() {
  static PingTestState state;
  return state;
}

void HandlePingTestRequest(const NetMessage& message) {
  const std::uint8_t acknowledge[] = {TypeByte(NetMessageType::kPingTestAcknowledge)};
  NetSendMessage(message.source, acknowledge);
}

void HandlePingTestAck(const NetMessage& message) {
  PingTestState& test = PingTest();
  ++test.acknowledged;
  if (test.requests_left <= 0) return;
  --test.requests_left;
  const std::uint8_t request[] = {TypeByte(NetMessageType::kRequestPingTest)};
  NetSendMessage(message.source, request);
}
