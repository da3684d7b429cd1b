#pragma once

// The operator menus of the payment terminals, which the plug-in definitions open by name. Each
// driver that has one registers it for its device kind in its own screen file:
//
//   const PaymentTerminalMenuRegistration kMenu{0x0b010000, ShowOperatorMenuOf<Device0b010001>};

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "screen/geometry.h"
#include "screen/grob.h"

class DeviceDriver;

using PaymentTerminalMenu = std::function<void(DeviceDriver&)>;

class PaymentTerminalMenuRegistration {
 public:
  PaymentTerminalMenuRegistration(std::uint32_t kind, PaymentTerminalMenu menu);
};

// The menu of a driver class: its ShowOperatorMenu, on a driver of that class.
template <typename Driver>
void ShowOperatorMenuOf(DeviceDriver& driver) {
  if (auto* terminal = dynamic_cast<Driver*>(&driver)) terminal->ShowOperatorMenu();
}

// Opens the menu of this terminal's first instance of that device kind when it runs. Error 2081
// "Device not found" when this terminal has none, or its kind has no menu.
void ShowPaymentTerminalMenu(std::uint32_t kind);

// The window "Message" that waits, without a button, while an operation started from a
// terminal's menu runs: it sets the flag, and ends when the driver clears it or goes with a
// reload of the devices. The flag is the driver type's own, so it outlives the driver. A driver
// that gives up on the operation after a while says so by `gives_up`, asked while it lives.
inline constexpr std::string_view kTerminalWaitHeading =
    "Processing electronic account operation\aTPA";
void ShowTerminalWaitWindow(const DeviceDriver& driver, bool& in_progress, std::string_view text,
                            std::string_view heading = kTerminalWaitHeading,
                            const std::function<bool()>& gives_up = {});

// A terminal's operator menu: a window of that title and place with a 10 × 6 button a caption,
// side by side. The code of the button pressed (1 for the first), or kNoCommand when the window
// was ended from outside.
CommandCode ChooseFromTerminalMenu(CellRect place, std::string_view title,
                                   std::span<const std::string_view> captions);
