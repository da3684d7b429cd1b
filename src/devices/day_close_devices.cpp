// What the devices do at the day close: negative beverage credits refuse it, and once the new
// date is chosen the fiscal printers end their day and the payment terminals with AUTO_CLOSE
// close their period, each by the 8-byte close command {command, 0, 0, 0, day}.

#include "core/bytes.h"
#include "core/translation.h"
#include "devices/beverage_credits.h"
#include "devices/device_config.h"
#include "devices/device_message.h"
#include "devices/driver_type.h"
#include "screen/message_dialog.h"
#include "shop/business_day.h"
#include "shop/day_close_participants.h"

namespace {

constexpr std::uint32_t kPaymentServerClass = 0x0b080000;
constexpr int kFiscalPrinterEndOfDay = 5;
constexpr int kPaymentServerPeriodClose = 1;

Bytes CloseCommand(int command, DayNumber day) {
  ByteWriter writer;
  writer.U8(static_cast<std::uint8_t>(command)).Zeros(3).I32(day);
  return writer.Take();
}

void SendToDeviceType(std::uint32_t type, int command, DayNumber day) {
  const auto message = CloseCommand(command, day);
  for (const auto& record : ConfiguredDevices()) {
    if (record->GetTypeCode() == type) SendDeviceMessage(record->GetInstanceId(), message);
  }
}

// To each instance of the device class whose configuration has AUTO_CLOSE.
void SendAutoCloseToDevices(std::uint32_t device_class, int command) {
  const auto message = CloseCommand(command, GetLogicDate());
  for (const auto& record : ConfiguredDevices()) {
    if (DeviceKindBits(record->GetInstanceId()) != DeviceKindBits(device_class)) continue;
    if (record->GetInt("AUTO_CLOSE") != 0) SendDeviceMessage(record->GetInstanceId(), message);
  }
}

// The credits are printed whatever the mode; only a forced close goes on past negative ones.
bool RefuseNegativeBeverageCredits(const DayClose& close) {
  if (PrintBeverageCredits() && close.mode < CloseMode::kForced) {
    QueueWarningDialog(
        TranslateText("Day can't be closed due to:\nBeverage negative credits. "
                      "Please, regularize the situation."));
    return false;
  }
  return true;
}

const DayCloseParticipant kBeverageCredits{DayCloseStage::kMayClose, "Beverage credits",
                                           RefuseNegativeBeverageCredits};
const DayCloseParticipant kFiscalPrinters{
    DayCloseStage::kDateChosen, "Fiscal printers", [](const DayClose& close) {
      SendToDeviceType(kLegalPrinterType, kFiscalPrinterEndOfDay, close.day);
      return true;
    }};
const DayCloseParticipant kPaymentTerminals{
    DayCloseStage::kDateChosen, "Payment terminals", [](const DayClose&) {
      SendAutoCloseToDevices(kPaymentServerClass, kPaymentServerPeriodClose);
      return true;
    }};

}  // namespace
