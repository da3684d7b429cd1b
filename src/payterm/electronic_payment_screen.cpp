// The windows that wait for a payment device's reply. The scheduler runs while they wait, so the
// driver's poll and its reply come in between.

#include <memory>

#include "core/error_queue.h"
#include "core/scheduler.h"
#include "core/translation.h"
#include "devices/device_driver.h"
#include "devices/device_drivers.h"
#include "devices/driver_type.h"
#include "devices/tree_requests.h"
#include "payterm/electronic_payment.h"
#include "screen/input.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "screen/window.h"

namespace {

constexpr std::uint32_t kIngenicoKind = 0x0b030000;

TreeRequestReceiver* ReceiverOf(const std::shared_ptr<DeviceDriver>& driver) {
  return dynamic_cast<TreeRequestReceiver*>(driver.get());
}

// Wakes the waiting window at least every 100 ms, for as long as it waits.
SchedulerTask RefreshTask() {
  return SchedulerTask(
      "User Task",
      [] {
        PostRefreshEvent();
        return true;
      },
      {}, 100);
}

// Waits in the window until the reply has come, or the driver has gone without one. `leave`
// says what an operator's leaving does: true ends the wait.
void WaitForReply(Window& window, const EpayResult& reply, const DriverHandle<>& driver,
                  const std::function<bool()>& leave) {
  while (reply.reply == -1 && driver.alive()) {
    window.Run({.exitable = true});
    if (reply.reply != -1) return;
    if (ExitRequested()) {
      if (leave()) return;
      ClearExitRequest();
    }
  }
}

}  // namespace

int RunElectronicPayment(const EpayTable& table, const PaymentLine& line,
                         const PaymentMethodRow& method, EpayResult& result) {
  Window window({18, 13, 34, 10}, "Message");
  window.Add<Texto>(CellPoint{1, 1}, "Processing electronic payment",
                    TextoOptions{.font = FontSize::kNormal});
  window
      .Add<TextBox>(CellSpan{13, 5, 20}, "Value",
                    TextBoxOptions{.format = FieldFormat::kAmount, .editable = false})
      .SetNumber(line.amount);

  const std::optional<std::uint32_t> device = FindPaymentDevice();
  if (!device) {
    ShowErrorDialog(ErrorType::kDevices, "Device not found");
    return 0;
  }
  const EpayDeviceRules rules = RulesOfEpayDevice(*device);
  int id = 0;
  // The reply goes to this wait's own record, so that a late one of an earlier wait that was
  // left can never be taken for this payment's.
  const auto reply = std::make_shared<EpayResult>();
  // The wait holds the driver only by a handle: a reload of the devices may end it meanwhile.
  DriverHandle<> handle;
  {
    const std::shared_ptr<DeviceDriver> driver = FindRunningDevice(*device);
    TreeRequestReceiver* receiver = ReceiverOf(driver);
    if (!receiver) return 0;
    handle = DriverHandle<>(*driver);
    id = NextEpayRequestId();
    receiver->SubmitRequest(MakeEpayPaymentRequest(table, line, method, id), true,
                            [reply, latin9 = rules.to_latin9](const SMLnode& answer) {
                              if (reply->reply == -1) StoreEpayReply(answer, latin9, *reply);
                              PostRefreshEvent();
                            });
  }
  {
    const SchedulerTask refresh = RefreshTask();
    WaitForReply(window, *reply, handle, [&] {
      if (rules.leaving_cancels) {
        if (TreeRequestReceiver* still = ReceiverOf(handle.Lock())) {
          static_cast<void>(still->CancelRequest(epay::kPay, id));
        }
      }
      return rules.leaving_cancels || rules.leaving_allowed;
    });
  }
  if (reply->reply == -1) {
    // Left by the operator, or the device went away without a word.
    if (!handle.alive()) QueueErrorDialog(ErrorType::kAccess, TranslateText(epay::kNotCompleted));
    return 0;
  }
  result = *reply;
  const EpayOutcome outcome = PaymentOutcome(result, rules);
  if (outcome.error) {
    QueueErrorDialog(ErrorType::kAccess, outcome.text);
  } else {
    QueueWarningDialog(outcome.text);
  }
  return result.reply;
}

int RunEpayPeriodOperation(std::uint32_t instance_id, std::string_view operation,
                           std::string_view date, std::string_view time, double amount,
                           EpayResult& result) {
  std::string_view caption;
  if (operation == epay::kOpenPeriod) {
    caption = "Open Accounting Period...\aTPA";
  } else if (operation == epay::kClosePeriod) {
    caption = "Close Accounting Period...\aTPA";
  } else if (operation == epay::kRefund) {
    caption = "Refund...\aTPA";
  } else {
    return 0;
  }
  Window window({11, 17, 40, 8}, "Message\aTPA");
  window.Add<Texto>(CellPoint{1, 1}, "Processing electronic operation\aTPA",
                    TextoOptions{.font = FontSize::kNormal});
  window.Add<Texto>(CellPoint{1, 5}, caption);
  if (DeviceKindBits(instance_id) != kIngenicoKind) return 0;
  const auto reply = std::make_shared<EpayResult>();
  DriverHandle<> handle;
  {
    const std::shared_ptr<DeviceDriver> driver = FindRunningDevice(instance_id);
    TreeRequestReceiver* receiver = ReceiverOf(driver);
    if (!receiver) return 0;
    handle = DriverHandle<>(*driver);
    receiver->SubmitRequest(
        MakeEpayPeriodRequest(operation, date, time, amount, NextEpayRequestId()), true,
        [reply](const SMLnode& answer) {
          if (reply->reply == -1) {
            reply->reason = answer.GetText("data.reason").substr(0, EpayResult::kMaxReason);
            reply->reply = answer.GetInt("data.reply", 0);
          }
          PostRefreshEvent();
        });
  }
  {
    // These operations cannot be abandoned from here: the terminal's own time-out ends them.
    const SchedulerTask refresh = RefreshTask();
    WaitForReply(window, *reply, handle, [] { return false; });
  }
  if (reply->reply == -1) return 0;
  result = *reply;
  if (result.reply == 0 && !result.reason.empty()) {
    QueueErrorDialog(
        ErrorType::kAccess,
        operation == epay::kRefund
            ? TranslateText("%s.|Electronic refund not completed but refund will continue. (Need "
                            "to do it manually on plugin)\aTPA",
                            result.reason)
            : TranslateText("%s.|Transaction not completed\aTPA", result.reason));
  } else if (result.reply != 0 && !result.reason.empty()) {
    QueueWarningDialog(result.reason);
  }
  return result.reply;
}
