/*
 * Stores the newest two lines for all virtual displays and gets them onto a single window. Message
 * lays an item out and passes it to Write, which saves the lines before it either queues the
 * window's opening or updates the window it owns.
 */
#include "devices/displays/virtual_display.h"

#include "devices/customer_display_message.h"
#include "devices/displays/virtual_display_screen.h"
#include "devices/driver_type.h"
#include "screen/input.h"

namespace {

VirtualDisplayLines shared_lines;
constexpr std::size_t kLineLength = 64;

const DriverRegistration kRegistration{
    0x01020004, MakeDriver<Device01020004>, {.defaults = [](DriverInfo&) {}}};

}  // namespace

const VirtualDisplayLines& VirtualDisplayTexts() { return shared_lines; }

void Device01020004::Start() {
  columns = 20;
  lines = 2;
  DisplayDriver::Start();
}

// Replaces the base handling, so the item is not kept and no idle timer is touched.
int Device01020004::Message(ByteSpan bytes) {
  if (bytes.size() < kDisplayItemSize || bytes[0] != kDisplayItemMessage) return 0;
  std::string line1, line2;
  CustomerDisplayFitLines(bytes.subspan(1, kDisplayItemSize - 1), line1, line2, columns, "gastrel");
  std::uint8_t selector = bytes[1];
  Write(selector, line1, line2);
  return 0;
}

void Device01020004::Write(std::uint8_t& selector, std::string_view line1, std::string_view line2) {
  // Idle selectors map to plain line numbers: 2 becomes 0 and 3 becomes 1.
  if (selector >= kIdleSelector) selector -= kIdleSelector;
  const auto width = static_cast<std::size_t>(columns);
  shared_lines.first = std::string(line1.substr(0, std::min(width, kLineLength)));
  shared_lines.second = std::string(line2.substr(0, std::min(width, kLineLength)));
  const std::optional<std::uint32_t> owner = VirtualDisplayOwner();
  if (!owner) {
    // The window runs a loop until it closes, so it is queued instead of holding up Write. It
    // reads the shared lines when it opens and so starts with the newest text.
    QueueIdleCall("Virtual display", [instance = instance_id, title = name()] {
      RunVirtualDisplayWindow(instance, title);
    });
  } else if (*owner == instance_id) {
    UpdateVirtualDisplayWindow(shared_lines.first, shared_lines.second);
  }
}
