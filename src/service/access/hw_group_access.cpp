#include "service/access/hw_group_access.h"

#include "core/format.h"
#include "core/log.h"
#include "core/translation.h"
#include "devices/access/access_messages.h"
#include "devices/driver_type.h"
#include "service/production/production_tickets.h"
#include "service/production/request_data.h"

namespace {

constexpr std::size_t kMaxPassedBlock = 254;
constexpr double kQuantityEpsilon = 0.000001;

void DimepHwGroupDefaults(DriverInfo& info) {
  if (!info.Has("FREEMASK")) info.SetInt("FREEMASK", 0);
}

const DriverRegistration kRelay{kHwGroupAccessType,
                                HwGroupCreate,
                                {.settings_dialog = HwGroupDialog, .defaults = [](DriverInfo&) {}}};
const DriverRegistration kTurnstile{
    kDimepHwGroupAccessType,
    DimepHwGroupCreate,
    {.settings_dialog = DimepHwGroupDialog, .defaults = DimepHwGroupDefaults}};

// The request data of an order that was registered: lines still being typed come at every pass
// of the order screen, and open nothing.
std::optional<RequestData> RegisteredOrder(ByteSpan message) {
  std::optional<RequestData> order = ReadRequestData(message);
  if (!order || order->kind == static_cast<int>(RequestKind::kUnregistered)) return std::nullopt;
  return order;
}

}  // namespace

std::unique_ptr<DeviceDriver> HwGroupCreate() { return MakeDriver<Device01010007>(); }
std::unique_ptr<DeviceDriver> DimepHwGroupCreate() { return MakeDriver<Device01010009>(); }

int HwGroupAccess::Message(ByteSpan bytes) {
  if (!input() || bytes.empty()) return 0;
  if (bytes[0] == kRequestDataKind) TakeOrder(bytes);
  if (bytes[0] == kAccessGrantedMessage) TakeGrant(bytes);
  return 0;
}

void HwGroupAccess::SendOutputs(std::uint32_t value) {
  const std::uint8_t frame[] = {
      kIac, kSb, kSerialOption, kSetOutputs, static_cast<std::uint8_t>(value & 0xFF), kIac, kSe};
  if (const DeviceLink* link = input()) link->Send(*this, frame);
  confirmed_ = false;
  last_sent_ = TickClock();
  outputs_ = static_cast<std::uint8_t>(value & 0xFF);
}

void HwGroupAccess::SetOutputs(std::uint32_t value) { SendOutputs(value); }

void HwGroupAccess::Evaluate(ByteSpan sequence) {
  if (sequence[0] != kIac || sequence[1] != kSb || sequence[2] != kSerialOption) return;
  if (sequence[3] == kOutputsSet && sequence[4] == outputs_) confirmed_ = true;
}

void HwGroupAccess::PumpLink() {
  const DeviceLink* link = input();
  if (!link) return;
  const DeviceLink* device = output(0);
  const auto pass = [&](std::uint8_t byte) {
    if (!device) return;
    const std::uint8_t block[] = {byte};
    device->Send(*this, block);
  };
  for (int read; (read = link->ReadByte()) != kNoByte;) {
    const auto byte = static_cast<std::uint8_t>(read);
    if (sequence_.empty() && byte != kIac) {
      pass(byte);
      continue;
    }
    sequence_.push_back(byte);
    if (sequence_.size() == 2) {
      if (byte == kNop || byte == kAyt) {
        sequence_.clear();
      } else if (byte == kIac) {
        pass(kIac);
        sequence_.clear();
      }
    } else if (sequence_.size() == kSequenceLength) {
      Evaluate(sequence_);
      sequence_.clear();
    }
  }
  if (device) {
    Bytes block;
    for (int read; block.size() < kMaxPassedBlock && (read = device->ReadByte()) != kNoByte;) {
      block.push_back(static_cast<std::uint8_t>(read));
      if (read == kIac) block.push_back(kIac);
    }
    if (!block.empty()) {
      link->Send(*this, block);
      last_sent_ = TickClock();
    }
  }
  if (TickClock() - last_sent_ > kKeepAlive) {
    const std::uint8_t keep_alive[] = {kIac, kNop};
    link->Send(*this, keep_alive);
    last_sent_ = TickClock();
  }
}

void HwGroupAccess::EnterStep(int step) {
  step_ = step;
  step_started_ = HighResCounterCoarse();
}

void HwGroupAccess::AwaitConfirmation() {
  if (confirmed_) {
    Enter(step_ + 1);
  } else if (Elapsed(kResendMs)) {
    Enter(step_);  // Sends the same command again.
  }
}

bool HwGroupAccess::Elapsed(int milliseconds) const {
  return HasElapsedMsCoarse(step_started_, milliseconds);
}

// The relay.

void Device01010007::Start() {
  sequence_.clear();
  SendOutputs(0);
  step_ = 0;
  step_started_ = 0;
}

bool Device01010007::Stop(bool) {
  SendOutputs(0);
  return true;
}

void Device01010007::TakeOrder(ByteSpan message) {
  if (RegisteredOrder(message))
    pending_.push_back(static_cast<std::uint32_t>(settings.GetInt("PORT")));
}

void Device01010007::TakeGrant(ByteSpan) {
  pending_.push_back(static_cast<std::uint32_t>(settings.GetInt("PORT")));
}

void Device01010007::Enter(int step) {
  const std::uint32_t bit = pending_.empty() ? 0 : 1u << (pending_.front() & 31);
  if (step == 1) SetOutputs(outputs_ | bit);
  if (step == 3) SetOutputs(outputs_ & ~bit);
  EnterStep(step);
}

bool Device01010007::Poll() {
  if (!input()) return true;
  PumpLink();
  RelayStep();
  return true;
}

void Device01010007::RelayStep() {
  switch (step_) {
    case 0:
      if (!pending_.empty()) Enter(1);
      break;
    case 1:
    case 3: AwaitConfirmation(); break;
    case 2:
      if (Elapsed(kSettleMs)) Enter(3);
      break;
    case 4:
      if (Elapsed(kSettleMs)) {
        if (!pending_.empty()) pending_.pop_front();
        Enter(0);
      }
      break;
    default: Enter(0); break;
  }
}

// The turnstile.

void Device01010009::Start() {
  outputs_ = 0;
  const std::uint8_t mask = free_mask();
  idle_light_mode_ = (mask & 1) ? 2 : (mask & 2) ? 3 : 0;
  light_mode_ = idle_light_mode_;
  light_started_ = TickClock();
  SetOutputs(mask);
  sequence_.clear();
  step_ = 0;
  last_inputs_ = 255;
  passage_seen_ = false;
}

bool Device01010009::Stop(bool) {
  SetOutputs(0);
  return true;
}

void Device01010009::SetOutputs(std::uint32_t value) {
  // An unchanged value counts as confirmed at once.
  if ((value & 0xFF) == outputs_) {
    confirmed_ = true;
    return;
  }
  SendOutputs(value);
}

void Device01010009::Evaluate(ByteSpan sequence) {
  HwGroupAccess::Evaluate(sequence);
  if (sequence[0] != kIac || sequence[1] != kSb || sequence[2] != kSerialOption) return;
  if (sequence[3] != kInputs) return;
  const std::uint8_t inputs = sequence[4];
  if ((last_inputs_ & kPassageSensor) && !(inputs & kPassageSensor)) {
    if (outputs_ & 1) {
      LogMessage(LogClass::kControl, 1, "[AUTO] ACCESS_IN [DESC] %s",
                 TranslateText("Entry access granted"));
    } else {
      LogMessage(LogClass::kControl, 1, "[AUTO] ACCESS_OUT [DESC] %s",
                 TranslateText("Exit access granted"));
    }
    passage_seen_ = true;
  }
  last_inputs_ = inputs;
}

void Device01010009::TakeOrder(ByteSpan message) {
  const std::optional<RequestData> order = RegisteredOrder(message);
  if (!order) return;
  double units = 0;
  for (const LinhaDetalhe& line : order->lines.lines) units += line.qnt;
  if (IsCancellationKind(order->kind)) units = -units;
  for (int i = 0; i < units - kQuantityEpsilon; ++i) pending_.push_back(0);
}

void Device01010009::TakeGrant(ByteSpan message) {
  if (message.size() < 2 || message[1] > 1) {
    LogMessage(LogClass::kDevice, 1, "%s: an access grant without a direction was ignored", name());
    return;
  }
  pending_.push_back(message[1]);
}

void Device01010009::Enter(int step) {
  if (step == 1 && !pending_.empty()) {
    SetOutputs((1u << pending_.front()) | (outputs_ & 0xFCu));
  }
  if (step == 3) SetOutputs(free_mask() | (outputs_ & 0xFCu));
  EnterStep(step);
}

void Device01010009::TurnstileStep() {
  switch (step_) {
    case 0:
      if (pending_.empty()) break;
      light_mode_ = pending_.front() == 1 ? 3 : 2;
      light_started_ = TickClock();
      passage_seen_ = false;
      Enter(1);
      break;
    case 1:
    case 3: AwaitConfirmation(); break;
    case 2:
      // No time limit: the turnstile stays released until somebody passes.
      if (passage_seen_) Enter(3);
      break;
    case 4:
      if (!Elapsed(kSettleMs)) break;
      if (!pending_.empty()) pending_.pop_front();
      if (pending_.empty()) light_mode_ = idle_light_mode_;
      Enter(0);
      break;
    default: Enter(0); break;
  }
}

void Device01010009::TurnstileLights() {
  const Ticks elapsed = TickClock() - light_started_;
  const auto phase = static_cast<std::size_t>(((elapsed * 3 / 100) % 3 + 3) % 3);
  constexpr std::uint8_t kDirection1[] = {0x40, 0x80, 0};
  constexpr std::uint8_t kDirection2[] = {0x80, 0x40, 0};
  std::uint8_t lights = 0;
  if (light_mode_ == 0) lights = 0x30;
  if (light_mode_ == 2) lights = kDirection1[phase];
  if (light_mode_ == 3) lights = kDirection2[phase];
  SetOutputs(lights | (outputs_ & 0x0Fu));
}

bool Device01010009::Poll() {
  if (!input()) return true;
  PumpLink();
  TurnstileStep();
  TurnstileLights();
  return true;
}
