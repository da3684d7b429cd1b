/*
 * Opens operator menus by device kind and gives those menus their two windows: a row of choice
 * buttons and a wait without buttons. Registration objects fill one shared map;
 * ShowPaymentTerminalMenu looks the kind up there, finds this terminal's first configured device
 * of it and hands the running driver to the menu. The two window functions hold their caller in a
 * loop of Window::Run until there is a result or a reason to end.
 */
#include "payterm/link/payment_terminal_menu.h"

#include <memory>
#include <vector>

#include "core/error_queue.h"
#include "core/registry.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "devices/device_config.h"
#include "devices/device_driver.h"
#include "devices/device_drivers.h"
#include "devices/driver_type.h"
#include "screen/input.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "screen/window.h"

namespace {

constexpr std::uint32_t kHighestNumber = 99;

// Built on first use, so registration objects in other source files can add to it whatever order
// their static initialisation takes.
Registry<std::uint32_t, PaymentTerminalMenu>& Menus() {
  static Registry<std::uint32_t, PaymentTerminalMenu> menus;
  return menus;
}

}  // namespace

PaymentTerminalMenuRegistration::PaymentTerminalMenuRegistration(std::uint32_t kind,
                                                                 PaymentTerminalMenu menu) {
  Menus().Add(DeviceKindBits(kind), std::move(menu), "payment terminal menu", std::to_string(kind));
}

void ShowPaymentTerminalMenu(std::uint32_t kind) {
  const auto menu = Menus().entries().find(DeviceKindBits(kind));
  if (menu != Menus().entries().end()) {
    for (std::uint32_t number = 1; number <= kHighestNumber; ++number) {
      const std::uint32_t id = DeviceKindBits(kind) | number;
      const DriverInfo* info = FindDeviceInfo(id);
      if (!info || info->GetInt(kDeviceTerminalKey) != POSTO) continue;
      // The first configured instance settles the search: if its driver is not running, nothing
      // opens and no error shows. The shared_ptr keeps the driver alive while its menu is open.
      if (const std::shared_ptr<DeviceDriver> driver = FindRunningDevice(id)) menu->second(*driver);
      return;
    }
  }
  ShowErrorDialog(ErrorType::kDevices, "Device not found");
}

CommandCode ChooseFromTerminalMenu(CellRect place, std::string_view title,
                                   std::span<const std::string_view> captions) {
  constexpr int kStep = 11;
  CommandCode pressed = kNoCommand;
  Window window(place, title);
  std::vector<std::unique_ptr<Botao>> buttons;
  CommandCode code = 1;
  for (const std::string_view caption : captions) {
    // Buttons are 10 cells wide, so a step of 11 leaves one cell free between them: columns 1, 12,
    // 23.
    const int column = 1 + kStep * static_cast<int>(buttons.size());
    buttons.push_back(std::make_unique<Botao>(window, CellRect{column, 1, 10, 6}, caption, code++));
  }
  while (pressed == kNoCommand && !ExitRequested()) pressed = window.Run({.exitable = true});
  return pressed;
}

void ShowTerminalWaitWindow(const DeviceDriver& driver, bool& in_progress, std::string_view text,
                            std::string_view heading, const std::function<bool()>& gives_up) {
  in_progress = true;
  const DriverHandle<const DeviceDriver> alive(driver);
  Window window({11, 17, 40, 8}, "Message\aTPA");
  window.Add<Texto>(CellPoint{1, 1}, heading, TextoOptions{.font = FontSize::kNormal});
  window.Add<Texto>(CellPoint{1, 5}, text);
  // Wakes window.Run every 100 ms, so that the loop tests the flag and the driver again. The loop
  // asks gives_up last, after it knows that the driver still lives.
  const SchedulerTask refresh(
      "User Task",
      [] {
        PostRefreshEvent();
        return true;
      },
      {}, 100);
  while (in_progress && alive.alive() && !(gives_up && gives_up())) window.Run();
}
