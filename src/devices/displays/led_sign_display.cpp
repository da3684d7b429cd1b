/*
 * Turns the laid-out lines into checked text frames for an LED sign and queues them on the input
 * link. Start picks two lines of 20 characters or one of 15 from the "2LINES" setting, and Write
 * then builds one frame a line.
 */
#include "devices/displays/led_sign_display.h"

#include "core/format.h"
#include "devices/driver_type.h"

namespace {

constexpr std::size_t kMaxFrameText = 127;
// The sign leaves its "<ID00>" tag out of its check; 0x0F cancels that tag's bytes.
constexpr std::uint8_t kCheckStart = 0x0F;

const DriverRegistration kRegistration{
    0x01020005, MakeDriver<Device01020005>, {.defaults = [](DriverInfo&) {}}};

}  // namespace

std::string Device01020005::Frame(std::string_view text) {
  text = text.substr(0, kMaxFrameText);
  std::uint8_t check = kCheckStart;
  // The tag's bytes 3C 49 44 30 30 3E XOR to 0F, so the check is back at 0 after "<ID00>" and
  // covers only what follows.
  for (const char byte : text) check ^= static_cast<std::uint8_t>(byte);
  return std::string(text) + Format("%02X", check) + "<E>";
}

void Device01020005::Start() {
  const bool two_lines = settings.GetInt("2LINES") == 1;
  columns = two_lines ? 20 : 15;
  lines = two_lines ? 2 : 1;
  DisplayDriver::Start();
}

bool Device01020005::Poll() {
  if (const DeviceLink* link = input()) {
    while (link->ReadByte() != kNoByte) {
    }
  }
  return DisplayDriver::Poll();
}

void Device01020005::Send(std::string_view text) const {
  if (const DeviceLink* link = input()) link->Send(*this, AsBytes(Frame(text)));
}

void Device01020005::Write(std::uint8_t& selector, std::string_view line1, std::string_view line2) {
  // Selectors 2 and 3 mark the idle screen, which is dropped here.
  if (selector > 1) return;
  if (lines == 2) {
    Send(Format("<ID00><L1><PA><FA><Ma><WA><FK><AA>%s", line1));
    Send(Format("<ID00><L2><PA><FA><Ma><WA><FK><AA>%s", line2));
  } else {
    Send(Format("<ID00><L1><PA><FA><Ma><WA><FK><AD>%s", line1));
  }
}
