#include "devices/caller_id/zyxel_caller_id.h"

#include <algorithm>
#include <array>

#include "core/format.h"
#include "core/log.h"
#include "core/text.h"
#include "devices/caller_id.h"
#include "devices/device_network.h"
#include "devices/device_settings.h"
#include "devices/driver_type.h"
#include "network/wan_link.h"

namespace {

constexpr int kCommandPauseMs = 150;
constexpr Ticks kQuietTicks = 50;
constexpr std::size_t kPeerField = 31;

constexpr DeviceSetting kSettings[] = {
    {"MSN1", "Tel", SettingKind::kText, "", 20},
    {"POSTO_PORT1", "Terminal process", SettingKind::kTerminal, "1", 0, {}, {}, "None\aterminal"},
    {"CALLWAIT1", "Call waiting", SettingKind::kCheck, "0"},
    {"MSN2", "Tel", SettingKind::kText, "", 20},
    {"POSTO_PORT2", "Terminal process", SettingKind::kTerminal, "1", 0, {}, {}, "None\aterminal"},
    {"CALLWAIT2", "Call waiting", SettingKind::kCheck, "0"},
    {"ONLY_PORT1", "Port 1 answers all incoming calls", SettingKind::kCheck, "1"},
    {"DATAMSN", "Data communication #", SettingKind::kText, "", 20},
    {"TIMEOUT", "Timeout (s)", SettingKind::kNumber, "180", 4},
};

const DriverRegistration kRegistration{
    0x08010001, MakeDriver<Device08010001>, {.settings = kSettings}};

// The adapter's set-up, in this order; the placeholder letter of each is filled from the settings.
constexpr std::array<std::string_view, 19> kInitCommands = {
    "AT",        "ATE0",       "ATS78.2=1", "ATS119.3=a", "ATS87.1=a", "ATS87.1=0", "ATS79.2=b",
    "ATS79.3=c", "ATS120.2=1", "AT&L0",     "AT&ZI6=d",   "AT&ZOA=d",  "AT&ZI7=e",  "AT&ZOB=e",
    "ATB20",     "AT&H3",      "AT&ZI2=f",  "AT&ZOI=f",   "ATS0=1"};

// The digits that follow the tag in the line, none when it is absent.
std::string DigitsAfter(std::string_view line, std::string_view tag) {
  const std::size_t at = line.find(tag);
  if (at == std::string_view::npos) return {};
  std::string digits;
  for (const char c : line.substr(at + tag.size())) {
    if (c >= '0' && c <= '9') {
      if (digits.size() < Device08010001::kMostDigits) digits.push_back(c);
    } else if (!digits.empty() || (c != ' ' && c != '=')) {
      break;
    }
  }
  return digits;
}

int NumberAfter(std::string_view line, std::string_view tag) {
  const std::size_t at = line.find(tag);
  return at == std::string_view::npos ? 0 : ParseInt(line.substr(at + tag.size()));
}

}  // namespace

void Device08010001::Start() {
  const DeviceLink* link = input();
  if (link == nullptr) {
    state = device_state::kFailed;
    return;
  }
  const bool only_port1 = settings.GetInt("ONLY_PORT1") != 0;
  for (const std::string_view command : kInitCommands) {
    std::string text(command);
    const std::size_t equals = command.find('=');
    if (equals != std::string_view::npos && equals + 2 == command.size()) {
      std::string value;
      switch (command.back()) {
        case 'a': value = Format("%d", only_port1 ? 1 : 0); break;
        case 'b': value = Format("%d", settings.GetInt("CALLWAIT1") != 0 ? 1 : 0); break;
        case 'c': value = Format("%d", settings.GetInt("CALLWAIT2") != 0 ? 1 : 0); break;
        case 'd':
          if (!only_port1) value = settings.GetText("MSN1");
          break;
        case 'e':
          if (!only_port1) value = settings.GetText("MSN2");
          break;
        case 'f': value = settings.GetText("DATAMSN"); break;
        default: value = std::string(command.substr(equals + 1)); break;
      }
      text = Format("%s%s", command.substr(0, equals + 1), value);
    }
    SendCommand(text);
    link->SendPause(*this, kCommandPauseMs);
  }
  state = device_state::kReady;
  call_ = Call::kIdle;
  peer_.clear();
  peer_network_ = 0;
  expected_ = 0;
  last_activity_ = TickClock();
}

bool Device08010001::Stop(bool force) {
  if (call_ == Call::kConnected) call_ = Call::kHangingUp;
  if (call_ != Call::kIdle && !force) return false;
  if (!stopping_) {
    stopping_ = true;
    SendCommand("ATS0=0");  // Answer no more calls.
    state = device_state::kBusy;
  }
  return true;
}

bool Device08010001::Poll() {
  const DeviceLink* link = input();
  if (link == nullptr || state != device_state::kReady) return true;
  const Ticks now = TickClock();
  bool worked = false;
  if (const int byte = link->ReadByte(); byte != kNoByte) {
    worked = true;
    if (call_ == Call::kConnected && expected_ > 0) {
      data_.push_back(static_cast<std::uint8_t>(byte));
      if (data_.size() >= expected_) {
        SendTextToRemoteNetwork(peer_network_, data_, static_cast<int>(instance_id));
        data_.clear();
        expected_ = 0;
        last_activity_ = now;
      }
    } else {
      if (line_.size() >= kLineBuffer - 1) line_.clear();
      line_.push_back(static_cast<char>(byte));
      if (line_.ends_with("\r\n")) {
        const std::string line = line_.substr(0, line_.size() - 2);
        line_.clear();
        HandleLine(line);
      }
    }
  }
  switch (call_) {
    case Call::kIdle:
      if (!queue_.empty()) {
        const DataMessage first = queue_.front();
        HandleData(first);
        worked = true;
      }
      break;
    case Call::kConnected:
      if (now - last_activity_ > kQuietTicks && !queue_.empty()) {
        std::deque<DataMessage> rest;
        for (const DataMessage& message : queue_) {
          if (message.number == peer_) {
            SendBlock(message);
          } else {
            rest.push_back(message);
          }
        }
        queue_ = std::move(rest);
        worked = true;
      }
      if (now - last_activity_ > Ticks{settings.GetInt("TIMEOUT")} * kTicksPerSecond) {
        call_ = Call::kHangingUp;
      }
      break;
    case Call::kHangingUp:
      if (!link->outgoing().empty()) {
        last_activity_ = now;
      } else if (now - last_activity_ > kQuietTicks) {
        SetDtr(false);
        last_activity_ = now;
      }
      break;
    case Call::kDialling: break;
  }
  return !worked;
}

void Device08010001::HandleLine(std::string_view line) {
  const Ticks now = TickClock();
  if (line.starts_with("CONNECT")) {
    expected_ = 0;
    data_.clear();
    last_activity_ = now;
    call_ = Call::kConnected;
  } else if (line.starts_with("NO CARRIER")) {
    peer_.clear();
    peer_network_ = 0;
    last_activity_ = now;
    call_ = Call::kIdle;
  } else if (line.starts_with("TO:") || line.starts_with("FM:")) {
    const std::string caller = DigitsAfter(line, "FM:");
    const std::string called = DigitsAfter(line, "TO:");
    const bool only_port1 = settings.GetInt("ONLY_PORT1") != 0;
    const std::string msn1 = settings.GetText("MSN1");
    const bool port1 =
        only_port1 ||
        (!msn1.empty() && !called.empty() &&
         (called.find(msn1) != std::string::npos || msn1.find(called) != std::string::npos));
    const int terminal1 = settings.GetInt("POSTO_PORT1");
    const int terminal2 = settings.GetInt("POSTO_PORT2");
    const Bytes notice = CallerIdInfo(caller, called);
    if (port1) SendDeviceNetMessage(terminal1, notice);
    if (!port1 || (only_port1 && terminal2 != terminal1)) SendDeviceNetMessage(terminal2, notice);
  } else if (line.starts_with("GTRL")) {
    peer_network_ = NumberAfter(line, "NET");
    const int length = NumberAfter(line, "LEN");
    // A block is one packet of the link: a longer one announced is no block, and its bytes are
    // read as lines rather than held.
    expected_ = length > 0 && static_cast<std::size_t>(length) <= kWanMaxDatagramSize
                    ? static_cast<std::size_t>(length)
                    : 0;
    if (expected_ == 0 && length != 0) {
      LogMessage(LogClass::kDevice, 1, "ZyXEL: a data block of %d bytes announced, ignored",
                 length);
    }
    data_.clear();
  } else if (line.starts_with("RING")) {
    last_activity_ = now;
    SetDtr(true);
  }
}

int Device08010001::Message(ByteSpan bytes) {
  if (bytes.empty() || bytes[0] == kDeviceEventOff || bytes[0] == kDeviceEventOn) return 0;
  ByteReader reader(bytes);
  const std::uint8_t kind = reader.U8();
  const std::string number = reader.FixedText(kPeerField);
  if (kind == kSetPeer && reader.ok()) {
    peer_ = number;
  } else if (kind == kHangUp) {
    call_ = Call::kHangingUp;
  } else if (kind == kSendData) {
    const int network = reader.I32();
    const std::int32_t size = reader.I32();
    if (!reader.ok() || size < 0) return 0;
    const ByteSpan data = reader.Take(static_cast<std::size_t>(size));
    if (!reader.ok()) return 0;
    HandleData({number, network, Bytes(data.begin(), data.end())});
  }
  return 0;
}

void Device08010001::HandleData(const DataMessage& message) {
  last_activity_ = TickClock();
  switch (call_) {
    case Call::kIdle:
      SetDtr(true);
      call_ = Call::kDialling;
      peer_ = message.number;
      SendCommand("ATD" + message.number);
      if (std::ranges::find(queue_, message) == queue_.end()) queue_.push_back(message);
      break;
    case Call::kConnected:
      if (message.number == peer_) {
        SendBlock(message);
      } else {
        call_ = Call::kHangingUp;
      }
      break;
    case Call::kDialling:
    case Call::kHangingUp: break;
  }
}

void Device08010001::SendBlock(const DataMessage& message) const {
  const DeviceLink* link = input();
  if (link == nullptr) return;
  const std::string header = Format("GTRL NET%d LEN%d\r\n", message.network, message.data.size());
  link->Send(*this, AsBytes(header));
  link->Send(*this, message.data);
}

void Device08010001::SendCommand(std::string_view command) const {
  if (const DeviceLink* link = input()) link->Send(*this, AsBytes(std::string(command) + "\r"));
}

void Device08010001::SetDtr(bool on) const {
  if (const DeviceLink* link = input()) {
    link->MessagePeer(PortControl::kSetDtr, static_cast<std::uint8_t>(on ? 1 : 0));
  }
}
