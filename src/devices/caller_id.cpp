#include "devices/caller_id.h"

#include <algorithm>

#include "core/clock.h"
#include "core/text.h"
#include "screen/input.h"

namespace {

constexpr std::size_t kNumberLength = 32;
constexpr Ticks kOfferedTicks = 30 * kTicksPerSecond;

struct PendingCall {
  std::string number;
  Ticks expiry = 0;
};

PendingCall& Pending() {
  static PendingCall pending;
  return pending;
}

}  // namespace

bool IsPendingPhoneNumberValid() { return TickClock() < Pending().expiry; }

const std::string& GetPendingPhoneNumber() { return Pending().number; }

void ClearPendingPhoneNumber() { Pending().expiry = 0; }

void ReceivePendingPhoneNumber(ByteSpan body) {
  std::string number;
  if (!body.empty()) {
    const ByteSpan text = body.subspan(1, std::min(body.size() - 1, kNumberLength));
    number.assign(text.begin(), text.end());
    number = StrTrim(number.substr(0, number.find('\0')));
  }
  PendingCall& pending = Pending();
  pending.number = number;
  pending.expiry = number.empty() ? 0 : TickClock() + kOfferedTicks;
  PostRefreshEvent();
}

Bytes CallerIdInfo(std::string_view calling, std::string_view called) {
  ByteWriter message;
  message.U8(50).FixedText(calling, kNumberLength).FixedText(called, kNumberLength);
  return message.Take();
}

std::string PhoneDigits(std::string_view text) {
  std::string digits;
  for (const char c : text) {
    if (c >= '0' && c <= '9' && digits.size() < kNumberLength - 1) digits.push_back(c);
  }
  return digits;
}
