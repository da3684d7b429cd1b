#include "devices/ports/nul_port.h"

#include "devices/driver_type.h"

namespace {

const DriverRegistration kRegistration{kNulPortType, MakeDriver<Device06050001>};

}  // namespace

bool Device06050001::Poll() {
  const DeviceLink* link = output(0);
  if (!link || link->incoming().empty()) return true;
  // A pause at the head holds the rest until it ends, as a real line would.
  while (link->ReadByte() != kNoByte) {
  }
  link->SetPeerState(device_state::kReady);
  return true;
}
