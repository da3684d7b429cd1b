#include "devices/readers/mifare_rfid.h"

#include "core/format.h"
#include "devices/device_settings.h"
#include "devices/driver_type.h"
#include "screen/card_read.h"

namespace {

constexpr Ticks kAfterRead = 16;
constexpr Ticks kAfterGone = 50;
constexpr Ticks kWhileGone = 11;
constexpr Ticks kStepLimit = 25;
constexpr std::size_t kSerialBytes = 4;
constexpr std::uint8_t kIndicatorRead = 0x01;
constexpr std::uint8_t kIndicatorBuzz = 0x05;
constexpr std::uint8_t kIndicatorNoCard = 0x02;

constexpr DeviceSetting kMifareSettings[] = {
    {"BUZZER", "Use Buzzer", SettingKind::kCheck},
};

const DriverRegistration kRegistration{
    0x02040002, MakeDriver<Device02040002>, {.settings = kMifareSettings}};

std::uint8_t Xor(ByteSpan bytes) {
  std::uint8_t check = 0;
  for (const std::uint8_t byte : bytes) check ^= byte;
  return check;
}

}  // namespace

void Device02040002::Start() {
  step_ = 0;
  receive_state_ = 0;
  card_state_ = kNoRead;
  wait_ = 0;
  buzzer_ = settings.GetInt("BUZZER") != 0;
  buffer_.clear();
  answer_.reset();
  frame_.reset();
  step_time_ = TickClock();
}

void Device02040002::ChangeStep(int step, std::optional<Ticks> wait) {
  step_ = step;
  wait_ = wait.value_or(card_state_ == kGone ? kWhileGone : 0);
  step_time_ = TickClock();
  receive_state_ = 0;
  buffer_.clear();
  answer_.reset();
  frame_.reset();
}

void Device02040002::SendCommand(const DeviceLink& link, ByteSpan command) {
  Bytes frame(command.begin(), command.end());
  frame.push_back(Xor(command));
  link.Send(*this, frame);
}

void Device02040002::Receive(const DeviceLink& link) {
  for (int byte; (byte = link.ReadByte()) != kNoByte;) {
    const auto b = static_cast<std::uint8_t>(byte);
    switch (receive_state_) {
      case 0:
        if (b == kWakeAnswer || b == kCommandAnswer) {
          answer_ = b;
          break;
        }
        buffer_.assign(1, b);
        receive_state_ = 1;
        break;
      case 1:
        buffer_.push_back(b);
        expected_ = b;
        receive_state_ = expected_ == 0 ? 3 : 2;
        break;
      case 2:
        buffer_.push_back(b);
        if (buffer_.size() == expected_ + 2) receive_state_ = 3;
        break;
      case 3:
        // A frame whose check does not match is dropped.
        if (Xor(buffer_) == b) frame_ = Bytes(buffer_.begin() + 2, buffer_.end());
        buffer_.clear();
        receive_state_ = 0;
        break;
    }
  }
}

bool Device02040002::Poll() {
  const DeviceLink* link = input();
  if (!link) return true;
  const Ticks now = TickClock();
  if (now - step_time_ < wait_) return true;
  Receive(*link);
  const int step_before = step_;
  switch (step_) {
    case 0: {
      const std::uint8_t wake[] = {kWake};
      link->Send(*this, wake);
      ChangeStep(1);
      break;
    }
    case 1:
      if (answer_ != kWakeAnswer) break;
      if (card_state_ == kNoRead) {
        const std::uint8_t request[] = {kRequestCard, 0x00};
        SendCommand(*link, request);
      } else {
        const std::uint8_t value = card_state_ == kRead
                                       ? (fresh_card_ && buzzer_ ? kIndicatorBuzz : kIndicatorRead)
                                       : kIndicatorNoCard;
        const std::uint8_t indicator[] = {kIndicator, 0x01, value};
        SendCommand(*link, indicator);
      }
      ChangeStep(2);
      break;
    case 2:
      if (answer_ != kCommandAnswer) break;
      {
        const std::uint8_t end[] = {kEnd};
        link->Send(*this, end);
      }
      ChangeStep(3);
      break;
    case 3:
      switch (card_state_) {
        case kRead:
          card_state_ = kNoRead;
          fresh_card_ = false;
          ChangeStep(0, kAfterRead);
          break;
        case kNoCard:
          fresh_card_ = true;
          last_card_.clear();
          break;
        case kGone:
          fresh_card_ = true;
          last_card_.clear();
          card_state_ = kNoRead;
          ChangeStep(0, kAfterGone);
          break;
        default:
          if (!frame_) break;
          if (frame_->size() >= kSerialBytes) {
            if (last_card_.empty()) {
              ByteReader reader(*frame_);
              last_card_ = Format("%d", reader.I32());
              DeliverCardRead(last_card_, CardKind::kMagnetic, kNoCardFormat);
            }
            card_state_ = kRead;
          } else {
            if (!last_card_.empty())
              DeliverCardRead(last_card_, CardKind::kMagnetic, kNoCardFormat);
            card_state_ = kGone;
          }
          ChangeStep(0);
          break;
      }
      break;
  }
  if (step_ != step_before) return false;
  if (TickClock() - step_time_ > wait_ + kStepLimit) {
    // The reader did not complete the step: the cycle starts again.
    const bool read_a_card = frame_ && frame_->size() >= kSerialBytes;
    if (card_state_ == kNoRead && step_ == 3 && !read_a_card) {
      card_state_ = kNoCard;
    } else if (card_state_ == kNoCard) {
      card_state_ = kNoRead;
    }
    ChangeStep(0, 0);
  }
  return true;
}
