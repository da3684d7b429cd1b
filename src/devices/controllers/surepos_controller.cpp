#include "devices/controllers/surepos_controller.h"

#include "devices/driver_type.h"

namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kStatusComplete = 0x04;  // Clear: the controller is asked again.
constexpr std::size_t kDrawers = 2;

const DriverRegistration kRegistration{0x05010006, MakeDriver<Device05010006>};

}  // namespace

bool Device05010006::DrawerOpen(std::uint8_t status, int drawer) {
  if (drawer == 0) return (status & 0x10) == 0 || (status & 0x40) != 0;
  return (status & 0x08) == 0 || (status & 0x20) != 0;
}

void Device05010006::Start() {
  if (const DeviceLink* link = input()) {
    const std::uint8_t ask[] = {kAskStatus};
    link->Send(*this, ask);
  }
}

bool Device05010006::Stop(bool force) {
  if (force) return true;
  for (std::size_t slot = 0; slot < kDrawers; ++slot) {
    if (const DeviceLink* drawer = output(slot); drawer && !drawer->incoming().empty())
      return false;
  }
  return true;
}

bool Device05010006::Poll() {
  const DeviceLink* link = input();
  if (!link) return true;
  if (const int status = link->ReadByte(); status != kNoByte) {
    const auto byte = static_cast<std::uint8_t>(status);
    if ((byte & kStatusComplete) == 0) {
      const std::uint8_t again[] = {kEsc, kAskStatus};
      link->Send(*this, again);
    }
    for (std::size_t slot = 0; slot < kDrawers; ++slot) {
      if (const DeviceLink* drawer = output(slot)) {
        const std::uint8_t open[] = {
            static_cast<std::uint8_t>(DrawerOpen(byte, static_cast<int>(slot)) ? 1 : 0)};
        drawer->Send(*this, open);
      }
    }
  }
  for (std::size_t slot = 0; slot < kDrawers; ++slot) {
    const DeviceLink* drawer = output(slot);
    if (!drawer) continue;
    const int request = drawer->ReadByte();
    if (request == 0x01) {
      if (slot == 0) {
        const std::uint8_t open[] = {kOpenFirst};
        link->Send(*this, open);
      } else {
        const std::uint8_t open[] = {kEsc, kOpenFirst};
        link->Send(*this, open);
      }
    } else if (request == 0x02) {
      const std::uint8_t ask[] = {kAskStatus};
      link->Send(*this, ask);
    }
  }
  return true;
}
