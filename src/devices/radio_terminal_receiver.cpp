#include "devices/radio_terminal_receiver.h"

#include <algorithm>

#include "core/error_queue.h"
#include "core/format.h"
#include "core/log.h"
#include "core/settings.h"
#include "core/translation.h"
#include "devices/device_config.h"
#include "devices/device_network.h"
#include "devices/device_settings.h"
#include "devices/driver_type.h"
#include "screen/toolbar.h"

namespace {

constexpr DeviceSetting kReceiverSettings[] = {
    {"COMINI", "1st Remote", SettingKind::kNumber, "1", 4},
    {"COMFIM", "Last Remote", SettingKind::kNumber, "9999", 4},
    {"NOMSG", "Sends messages to radio terminals", SettingKind::kNotCheck, "0"},
    {"EXTRATIME", "Extra time between messages", SettingKind::kCheck, "0"},
};

const DriverRegistration kRegistration{
    kRadioReceiverType, MakeDriver<Device03010001>, {.settings = kReceiverSettings}};

// Bytes to the antenna beyond the single commands.
constexpr std::uint8_t kTextStart = 0x03;
constexpr std::uint8_t kTableEditStart = 0x04;
constexpr std::uint8_t kUploadStart = 0x01;
constexpr std::uint8_t kUploadEnd[] = {0x00, 0x00, 0x02};
constexpr std::uint8_t kExtendedPrefix[] = {0x2D, 0x2D, 0x3E};
constexpr std::uint8_t kExtendedEndOfInit[] = {0x2D, 0x2D, 0x3E, 0x08};
constexpr std::uint8_t kChannelCommand[] = {0x2D, 0x3E, 0x07};

// Lines from the antenna.
constexpr std::uint8_t kReadyLine = 'M';
constexpr std::uint8_t kPoweredUpLine = '0';
constexpr std::uint8_t kLineEnd = '\n';

constexpr std::size_t kReceiveBuffer = 1024;
constexpr std::size_t kLoggedPacketBytes = 64;
constexpr int kPacketDumpLevel = 4;
constexpr int kChannelSpacing = 84;
constexpr int kHighestChannel = 255;

// Ticks.
constexpr Ticks kWakeUpInterval = 50;
constexpr Ticks kInitStepTime = 100;
constexpr Ticks kInitSilence = 800;
constexpr Ticks kIdleBeforeWakeUp = 50;
constexpr Ticks kReadyWait = 100;
constexpr Ticks kMessageSilence = 1000;
// A hand-held's packet comes in one burst: a line silent this long in the middle of one has
// lost the rest.
constexpr Ticks kPacketSilence = 100;

std::string TextOf(ByteSpan text) {
  const std::string_view all = AsText(text);
  return std::string(all.substr(0, all.find('\0')));
}

}  // namespace

std::uint8_t AntennaChannel(std::uint32_t instance_id) {
  int position = 0;
  for (const std::shared_ptr<DriverInfo>& record : ConfiguredDevices()) {
    const std::uint32_t id = record->GetInstanceId();
    if (!IsInstanceId(id) || DeviceCategory(id) != kCategoryRadio) continue;
    if (id == instance_id) break;
    ++position;
  }
  return static_cast<std::uint8_t>(std::min(position * kChannelSpacing, kHighestChannel));
}

void Device03010001::Start() {
  state = device_state::kFailed;
  const DeviceLink* link = input();
  if (!link) return;
  send_state_ = SendState::kInitialising;
  line_busy_ = 0;
  last_step_ = silent_from_ = TickClock();
  antenna_ = AntennaState::kNotReady;
  init_step_ = InitStep::kWake;
  received_.clear();
  receiving_ = false;
  extra_time_ = settings.GetInt("EXTRATIME") != 0;
  LogMessage(LogClass::kRadio, 1, "(V1) Antena driver started");
  SendByte(*link, kWakeUp);
  state = device_state::kReady;
}

bool Device03010001::Stop(bool force) {
  // A failed antenna sends nothing more, so its queue would never empty.
  if (!force && !queue_.empty() && state != device_state::kFailed) return false;
  if (const DeviceLink* link = input()) SendByte(*link, kWakeUp);
  LogMessage(LogClass::kRadio, 1, "(V1) Antena driver closed");
  return true;
}

int Device03010001::Message(ByteSpan bytes) {
  if (bytes.empty()) return 0;
  const auto kind = static_cast<HandheldMessageKind>(bytes[0]);
  if (kind != HandheldMessageKind::kText && kind != HandheldMessageKind::kUpload &&
      kind != HandheldMessageKind::kTableEdit) {
    return 0;
  }
  std::optional<HandheldMessage> message = ReadHandheldMessage(bytes);
  if (!message) {
    LogMessage(LogClass::kRadio, 1,
               "(V1) message of kind %d for a hand-held dropped: it holds less than it says",
               bytes[0]);
    return 0;
  }
  if (kind != HandheldMessageKind::kUpload && settings.GetInt("NOMSG") != 0) return 0;
  switch (kind) {
    case HandheldMessageKind::kText:
      LogMessage(LogClass::kRadio, 3, "(V1) Add to send queue com %d, type %d, %32.32s",
                 message->handheld, bytes[0], TextOf(message->payload));
      break;
    case HandheldMessageKind::kUpload:
      LogMessage(LogClass::kRadio, 3, "(V1) Add to send queue com %d, upload %d items",
                 message->handheld, message->count());
      break;
    case HandheldMessageKind::kTableEdit:
      LogMessage(LogClass::kRadio, 3, "(V1) Add to send queue com %d, table edit",
                 message->handheld);
      break;
    case HandheldMessageKind::kFrame: break;
  }
  queue_.push_back(std::move(*message));
  return 0;
}

bool Device03010001::Poll() {
  const DeviceLink* link = input();
  if (!link || state == device_state::kFailed) return true;
  if (send_state_ == SendState::kInitialising) {
    Initialise(*link);
  } else if (!link->outgoing().empty()) {
    line_busy_ = TickClock();
  } else {
    if (send_state_ == SendState::kUploadSent) {
      SendDeviceNetMessage(kServerTerminal, UploadDeliveredMessage(instance_id, control_handheld_));
      send_state_ = SendState::kIdle;
    }
    SendStep(*link);
  }
  return !Receive(*link);
}

void Device03010001::Initialise(const DeviceLink& link) {
  const Ticks now = TickClock();
  if (antenna_ == AntennaState::kNotReady) {
    if (now - silent_from_ > kInitSilence) {
      state = device_state::kFailed;
      QueueErrorDialog(ErrorType::kRadio, TranslateText("No response from Antenna"));
    } else if (now - last_step_ > kWakeUpInterval) {
      SendByte(link, kWakeUp);
      last_step_ = now;
    }
    return;
  }
  switch (init_step_) {
    case InitStep::kWake:
      SendByte(link, kFirstInit);
      Pause(link, 100);
      SendByte(link, kWakeUp);
      Pause(link, 100);
      last_step_ = now;
      init_step_ = InitStep::kProbe;
      return;
    case InitStep::kProbe:
      if (now - last_step_ <= kInitStepTime) return;
      SendByte(link, kProbe);
      init_step_ = InitStep::kAnswer;
      last_step_ = now;
      antenna_ = AntennaState::kProbed;
      return;
    case InitStep::kAnswer:
      if (now - last_step_ <= kInitStepTime) return;
      // Only the normal antenna answers the probe.
      init_step_ = antenna_ == AntennaState::kReady ? InitStep::kNormal : InitStep::kExtended;
      return;
    case InitStep::kNormal:
    case InitStep::kExtended: break;
  }
  if (extended()) {
    ByteWriter channel;
    channel.Append(kChannelCommand).U8(AntennaChannel(instance_id));
    Send(link, channel.bytes());
    Pause(link, 100);
    Send(link, kExtendedEndOfInit);
  } else {
    SendByte(link, kEndOfInit);
  }
  Pause(link, 100);
  ByteWriter registration;
  registration.U16(RadioNetworkId())
      .U16(RadioNetworkId())
      .U16(static_cast<std::uint16_t>(settings.GetInt("COMINI")))
      .U16(static_cast<std::uint16_t>(settings.GetInt("COMFIM")));
  Send(link, registration.bytes());
  Pause(link, 100);
  antenna_ = AntennaState::kNotReady;
  send_state_ = SendState::kWriting;
}

void Device03010001::RestartInitialisation() {
  send_state_ = SendState::kInitialising;
  last_step_ = 0;
  silent_from_ = TickClock();
  antenna_ = AntennaState::kNotReady;
}

void Device03010001::SendStep(const DeviceLink& link) {
  if (queue_.empty() || receiving_) return;
  const Ticks now = TickClock();
  switch (send_state_) {
    case SendState::kIdle:
      if (now - line_busy_ < kIdleBeforeWakeUp) return;
      Pause(link, 30);
      SendByte(link, kWakeUp);
      silent_from_ = now;
      send_state_ = SendState::kWaking;
      return;
    case SendState::kWaking:
      last_step_ = now;
      send_state_ = SendState::kWaitingForReady;
      return;
    case SendState::kWaitingForReady:
      if (antenna_ == AntennaState::kReady) {
        Pause(link, 30);
        if (extended()) {
          Send(link, kExtendedPrefix);
          Pause(link, 12);
        }
        send_state_ = SendState::kWriting;
        const HandheldMessage entry = std::move(queue_.front());
        queue_.pop_front();
        SendEntry(link, entry);
        return;
      }
      if (now - last_step_ > kReadyWait) {
        SendByte(link, kWakeUp);
        send_state_ = SendState::kWaking;
      }
      if (now - silent_from_ > kMessageSilence) {
        QueueErrorDialog(ErrorType::kRadio, TranslateText("No response from Antenna"));
        queue_.pop_front();
        RestartInitialisation();
      }
      return;
    case SendState::kWriting:
      line_busy_ = now;
      send_state_ = SendState::kIdle;
      return;
    case SendState::kInitialising:
    case SendState::kUploadSent: return;
  }
}

void Device03010001::SendEntry(const DeviceLink& link, const HandheldMessage& entry) {
  LogMessage(LogClass::kRadio, 3, "(V1) sending message type %d to port",
             static_cast<int>(entry.kind));
  ByteWriter address;
  address.U16(static_cast<std::uint16_t>(entry.handheld));
  ByteWriter network;
  network.U16(RadioNetworkId());
  const ByteSpan payload = entry.payload;
  switch (entry.kind) {
    case HandheldMessageKind::kText:
    case HandheldMessageKind::kTableEdit:
      SendByte(link, entry.kind == HandheldMessageKind::kText ? kTextStart : kTableEditStart);
      Pause(link, 30);
      Send(link, address.bytes());
      Pause(link, 10);
      Send(link, network.bytes());
      Pause(link, 10);
      if (entry.kind == HandheldMessageKind::kText) {
        Send(link, payload);
        Pause(link, 250);
        if (payload[1] == kControlTextMark) control_handheld_ = entry.handheld;
        return;
      }
      for (std::size_t at = 0; at < payload.size(); at += kTableEditGroupSize) {
        Send(link, payload.subspan(at, kTableEditGroupSize));
        Pause(link, 5);
      }
      return;
    case HandheldMessageKind::kUpload:
      SendByte(link, kUploadStart);
      Pause(link, extra_time_ ? 120 : 20);
      for (std::size_t at = 4; at < payload.size(); at += kUploadItemSize) {
        ByteWriter item;
        item.Append(payload.subspan(at, 2)).Append(payload.subspan(at + 4, kUploadItemTextSize));
        Send(link, item.bytes());
        if (extra_time_) Pause(link, 100);
        Pause(link, 55);
      }
      Send(link, kUploadEnd);
      Pause(link, extra_time_ ? 300 : 200);
      send_state_ = SendState::kUploadSent;
      return;
    case HandheldMessageKind::kFrame: return;
  }
}

bool Device03010001::Receive(const DeviceLink& link) {
  const int byte = link.ReadByte();
  const Ticks now = TickClock();
  if (byte == kNoByte) {
    if (receiving_ && now - last_byte_ > kPacketSilence) {
      DropReceived(received_[0] == handheld_packet::kStart ? "it stopped short of its count"
                                                           : "its line never ended");
    }
    return false;
  }
  if (received_.empty() && byte != handheld_packet::kStart && byte != kReadyLine &&
      byte != kPoweredUpLine) {
    return true;
  }
  if (received_.size() < kReceiveBuffer - 1) received_.push_back(static_cast<std::uint8_t>(byte));
  receiving_ = true;
  last_byte_ = now;
  if (received_[0] != handheld_packet::kStart) {
    if (byte == kLineEnd) EndStatusLine();
    return true;
  }
  if (received_.size() < handheld_packet::kCountOffset + 2) return true;
  ByteReader count(ByteSpan(received_).subspan(handheld_packet::kCountOffset));
  const std::size_t size = handheld_packet::AnnouncedSize(count.U16());
  if (size > handheld_packet::kLongest) {
    DropReceived(
        Format("its count announces %d bytes, more than %d", size, handheld_packet::kLongest));
  } else if (received_.size() >= size) {
    EndPacket();
  }
  return true;
}

void Device03010001::EndStatusLine() {
  CycleStatusIcon(StatusIndicator::kRadio);
  receiving_ = false;
  antenna_ = AntennaState::kReady;
  if (received_[0] == kPoweredUpLine) {
    RestartInitialisation();
    LogMessage(LogClass::kRadio, 1,
               "(V1) Antena driver: antena was power cycled, resending initialization");
  }
  received_.clear();
}

void Device03010001::EndPacket() {
  CycleStatusIcon(StatusIndicator::kRadio);
  receiving_ = false;
  LogMessage(LogClass::kRadio, 3, "(V1) recv packet: sent to server");
  if (IsLogging(LogClass::kRadio, kPacketDumpLevel)) {
    LogMessage(LogClass::kRadio, kPacketDumpLevel, "  (V1) packet data: %s",
               PacketLogText(received_, kLoggedPacketBytes));
  }
  SendDeviceNetMessage(kServerTerminal, FromAntenaMessage(instance_id, received_));
  antenna_ = AntennaState::kNotReady;
  received_.clear();
}

void Device03010001::DropReceived(std::string_view why) {
  LogMessage(LogClass::kRadio, 1, "(V1) %d bytes received dropped: %s", received_.size(), why);
  received_.clear();
  receiving_ = false;
}

void Device03010001::Send(const DeviceLink& link, ByteSpan bytes) const { link.Send(*this, bytes); }

void Device03010001::SendByte(const DeviceLink& link, std::uint8_t byte) const {
  const std::uint8_t bytes[] = {byte};
  link.Send(*this, bytes);
}

void Device03010001::Pause(const DeviceLink& link, int milliseconds) const {
  link.SendPause(*this, extra_time_ ? milliseconds * 3 / 2 + 15 : milliseconds);
}
