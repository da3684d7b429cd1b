/*
 * Drives a character LCD by setting port lines through the input link. Start sets the controller
 * up, then Write addresses each line and sends its characters; both go through WriteByte, which
 * strobes one byte at a time. The bits of the control register are tracked in control_.
 */
#include "devices/displays/lcd_display.h"

#include "core/scheduler.h"
#include "devices/displays/internal_display.h"
#include "devices/driver_type.h"

namespace {

constexpr int kByteSetupMicroseconds = 60;
constexpr std::uint8_t kFirstLine = 0x80;
constexpr std::uint8_t kSecondLine = 0xC0;

const DriverRegistration kRegistration{
    0x01020003,
    MakeDriver<Device01020003>,
    {.settings_dialog =
         [](DriverInfo& info) { InternalDisplayDialog(info, "NCR 7460 Internal Display"); },
     .defaults = [](DriverInfo&) {}}};

}  // namespace

void Device01020003::SetControl(std::uint8_t bits, bool set) {
  // The whole register goes out each time, so control_ preserves the other bits: clearing
  // kCommandMode in 0x09 leaves 0x01, with enable still set.
  control_ = set ? control_ | bits : control_ & static_cast<std::uint8_t>(~bits);
  if (const DeviceLink* link = input()) link->MessagePeer(PortControl::kSetRts, control_);
}

void Device01020003::WriteByte(std::uint8_t byte) {
  DelayMicroseconds(kByteSetupMicroseconds);
  if (const DeviceLink* link = input()) link->MessagePeer(PortControl::kSetDtr, byte);
  // The data lines must hold the byte before enable drops and rises; the strobe leaves enable set
  // for the next byte.
  SetControl(kEnable, false);
  SetControl(kEnable, true);
}

void Device01020003::Command(std::uint8_t command, int wait_ms) {
  SetControl(kCommandMode, true);
  WriteByte(command);
  if (wait_ms > 0) DelayMs(wait_ms);
}

void Device01020003::Character(char character) {
  SetControl(kCommandMode, false);
  WriteByte(static_cast<std::uint8_t>(character));
}

void Device01020003::Start() {
  columns = 20;
  lines = 2;
  control_ = 0;
  DisplayDriver::Start();
  SetControl(kInit, false);
  SetControl(kEnable, true);
  SetControl(kCommandMode, false);
  Command(0x38, 100);  // An 8-bit bus and two lines.
  Command(0x01, 10);   // Clear.
  Command(0x0C, 10);   // On, without a cursor.
  Command(0x06, 2);    // The cursor moves right.
  Command(0x01, 2);
  Command(0x02, 2);  // Home.
}

void Device01020003::Write(std::uint8_t&, std::string_view line1, std::string_view line2) {
  Command(kFirstLine);
  for (const char character : line1.substr(0, 20)) Character(character);
  // Nothing is cleared between items: the full 20 characters of each line overwrite the old text.
  Command(kSecondLine);
  for (const char character : line2.substr(0, 20)) Character(character);
}
