#pragma once

// The epay message: the tree document in which the front office asks a payment terminal, or the
// outside program behind an API device, for a card payment, and in which the answer comes back.
//
//   msg.header   to, from         "epay" and "gsfo" in a request, swapped in its reply
//   msg.command  name, id, reply  the operation, the requester's number, 1 in a reply
//   msg.data     the operation's fields; a reply's reply (1 paid), paid, reason, balance and
//                paycodes (a split: one child a payment, named by a character and the method's
//                code)
//
// The outside programs read and write these texts and leaf names as they stand.

#include <string_view>

#include "core/sml.h"

using EpayMessage = SMLnode;

namespace epay {
inline constexpr std::string_view kTerminals = "epay";    // header.to of a request.
inline constexpr std::string_view kFrontOffice = "gsfo";  // header.from of a request.

inline constexpr std::string_view kPay = "epay";
inline constexpr std::string_view kOpenPeriod = "epay_open";
inline constexpr std::string_view kClosePeriod = "epay_close";
inline constexpr std::string_view kRefund = "epay_refund";
inline constexpr std::string_view kCloseAndOpenPeriod = "epay_close_open";
inline constexpr std::string_view kQuery = "QUERY";
inline constexpr std::string_view kShowMessage = "SHOWMESSAGE";

// What data.event of the day close's broadcast says; it is no payment request.
inline constexpr std::string_view kDayCloseEvent = "DAY_CLOSE";

// The answer of an operation that ended without a result of the terminal's own.
inline constexpr std::string_view kNotCompleted = "Transaction not completed\aTPA";
}  // namespace epay

// A request with its header and command filled, and an empty data element.
EpayMessage MakeEpayRequest(std::string_view command, int id);

// The reply to `request`: its header turned round, its command with reply 1, and data.reply,
// data.paid (only when not 0) and data.reason (only when not empty).
EpayMessage MakeEpayReply(const EpayMessage& request, bool ok, double paid,
                          std::string_view reason);
