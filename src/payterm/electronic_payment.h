#pragma once

// Card payments from the sales screens: every payment line of an electronic method (`autopay`)
// goes to this terminal's payment device as an epay request, and a modal window waits for its
// one reply, which decides whether the line is paid, refused or split into other lines.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "payterm/link/epay_message.h"
#include "shop/fecho_mesa.h"

struct PaymentMethodRow;

// What a payment needs of the table whose part is closed.
struct EpayTable {
  SMLnode detail{"detail"};  // The part's order lines, one "row" each (ListaDetalhe::ToSmlRows).
  bool refund_area = false;  // Sent as a negative amount with negated quantities.
  int opening_employee = 0;
};

// What a reply said; reply -1 while none came.
struct EpayResult {
  static constexpr std::size_t kMaxReason = 127;
  static constexpr std::size_t kMaxLines = 10;

  int reply = -1;
  std::string reason;
  double balance = 0;
  double paid = 0;
  std::vector<PaymentLine> lines;  // A split: the payments that stand for the line.
};

// The payment device of this terminal: instance numbers 1 to 99, and for each the API device, then
// the payment terminals in the order of their type codes. Only configured devices of this
// terminal count.
std::optional<std::uint32_t> FindPaymentDevice();

// How the front office treats a device's replies and its operator's leaving the wait.
struct EpayDeviceRules {
  bool to_latin9 = false;        // Its reasons are converted to ISO 8859-15.
  bool leaving_cancels = false;  // The operator may leave the wait, which cancels the request.
  bool leaving_allowed = false;  // The operator may leave the wait, which cancels nothing.
  bool shows_balance = false;    // A refusal shows the card's balance.
};
EpayDeviceRules RulesOfEpayDevice(std::uint32_t instance_id);

// The next request's command.id: one counter, from 0, for payments and refunds.
int NextEpayRequestId();

// The request for one payment line.
EpayMessage MakeEpayPaymentRequest(const EpayTable& table, const PaymentLine& line,
                                   const PaymentMethodRow& method, int id);
// The request of a period operation or refund ("epay_open", "epay_close", "epay_refund").
EpayMessage MakeEpayPeriodRequest(std::string_view operation, std::string_view date,
                                  std::string_view time, double amount, int id);

// Fills the result from a payment's reply: reply, reason (cut to 127 characters, converted to
// ISO 8859-15 when asked), balance, paid, and up to 10 payment lines of data.paycodes.
void StoreEpayReply(const EpayMessage& reply, bool to_latin9, EpayResult& result);

// What the operator is told of a payment's result: an error for a refusal, else a warning.
struct EpayOutcome {
  bool error = false;
  std::string text;
};
EpayOutcome PaymentOutcome(const EpayResult& result, const EpayDeviceRules& rules);

// Pays one line on this terminal's payment device and waits for the reply in the window
// "Message" (electronic_payment_screen.cpp); 1 paid, 0 not.
int RunElectronicPayment(const EpayTable& table, const PaymentLine& line,
                         const PaymentMethodRow& method, EpayResult& result);
// Runs a period operation or a refund on an Ingenico (SIBS) terminal, waiting in its window; the
// reply value, 0 for another operation or a terminal that does not run.
int RunEpayPeriodOperation(std::uint32_t instance_id, std::string_view operation,
                           std::string_view date, std::string_view time, double amount,
                           EpayResult& result);
int RunEpayRefund(std::uint32_t instance_id, std::string_view date, std::string_view time,
                  double amount);

// Pays every electronic line of the part; a line may become the payments that the device reports.
// False as soon as one is not paid, with the part's payments as they were.
[[nodiscard]] bool PayElectronicLines(FechoMesa& record, const EpayTable& table);

// Refunds the amount of a cancelled document on every Ingenico (SIBS) terminal of this terminal
// with AUTO_REFUND set, giving the original receipt's date ("31/12/2026") and its closing hour
// ("hh:mm", whose seconds the terminal takes as 00). The result of the last refund, which stops at
// the first that fails; 1 when no terminal refunds by itself.
int AutoRefundOnPaymentTerminals(std::string_view date, std::string_view time, double amount);
