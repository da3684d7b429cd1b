/*
 * Supplies the default behaviour that drivers inherit and the calls by which a driver reaches the
 * one at the other end of a pipe. A link shares the pipe with its peer and knows its own side,
 * which picks the buffer for each direction and the weak pointer to lock. The peer is looked up
 * afresh on each call, so a deleted driver shows as null.
 */
#include "devices/device_driver.h"

bool DeviceDriver::Stop(bool) { return true; }

int DeviceDriver::SetParameters(const DriverInfo& info) {
  settings = info;
  return 0;
}

int DeviceDriver::Message(ByteSpan) { return 0; }

const DeviceLink* DeviceDriver::input(std::size_t slot) const {
  // Before the framework sizes and connects the slots, the vector is empty and slot 0 too gives
  // null.
  return slot < inputs_.size() && inputs_[slot] ? &*inputs_[slot] : nullptr;
}

const DeviceLink* DeviceDriver::output(std::size_t slot) const {
  return slot < outputs_.size() && outputs_[slot] ? &*outputs_[slot] : nullptr;
}

std::shared_ptr<DeviceDriver> DeviceLink::Peer() const {
  return side_ == Side::kProvider ? pipe_->consumer.lock() : pipe_->provider.lock();
}

UniDirBuffer& DeviceLink::outgoing() const {
  return side_ == Side::kProvider ? pipe_->to_consumer : pipe_->to_provider;
}

UniDirBuffer& DeviceLink::incoming() const {
  return side_ == Side::kProvider ? pipe_->to_provider : pipe_->to_consumer;
}

// The limit counts what the buffer already holds: with 10 bytes in it and a limit of 16, at most 6
// are moved.
void DeviceLink::ReadInto(Bytes& buffer, std::size_t limit) const {
  while (buffer.size() < limit) {
    const int byte = ReadByte();
    if (byte == kNoByte) return;
    buffer.push_back(static_cast<std::uint8_t>(byte));
  }
}

void DeviceLink::Send(const DeviceDriver& from, ByteSpan bytes) const {
  outgoing().Write(bytes, Peer().get(), &from);
}

void DeviceLink::SendPause(const DeviceDriver& from, int milliseconds) const {
  outgoing().WritePause(milliseconds, Peer().get(), &from);
}

std::uint32_t DeviceLink::GetPeerState() const {
  const std::shared_ptr<DeviceDriver> peer = Peer();
  return peer ? peer->state : device_state::kReady;
}

void DeviceLink::SetPeerState(std::uint32_t state) const {
  const std::shared_ptr<DeviceDriver> peer = Peer();
  if (peer && peer->state != device_state::kFailed) peer->state = state;
}

int DeviceLink::MessagePeer(ByteSpan bytes) const {
  // Holding the pointer keeps the peer alive through its Message, even if that call makes the
  // framework drop it.
  const std::shared_ptr<DeviceDriver> peer = Peer();
  return peer ? peer->Message(bytes) : 0;
}

int DeviceLink::MessagePeer(PortControl op, std::uint8_t value) const {
  // The request lives on this stack frame, so a peer must copy whatever it keeps past the call.
  const std::uint8_t request[] = {static_cast<std::uint8_t>(op), value};
  return MessagePeer(request);
}

bool DeviceDriver::PassReadingEvent(ByteSpan bytes) const {
  if (bytes.empty() || (bytes[0] != kDeviceEventOff && bytes[0] != kDeviceEventOn)) return false;
  if (const DeviceLink* link = input()) {
    link->MessagePeer(bytes[0] == kDeviceEventOff ? PortControl::kStopReading
                                                  : PortControl::kResumeReading);
  }
  return true;
}
