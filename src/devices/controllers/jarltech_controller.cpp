#include "devices/controllers/jarltech_controller.h"

#include "core/error_queue.h"
#include "core/format.h"
#include "core/translation.h"
#include "devices/controllers/controller_display.h"
#include "devices/driver_type.h"

namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kRecord = 0xAA;
constexpr std::uint8_t kBlockEnd = 0xCC;
constexpr std::uint8_t kGeneralBank = 0x80;
constexpr std::uint8_t kAuxBank = 0x81;
constexpr std::uint8_t kDisplayCommand = 0x21;
constexpr std::uint8_t kSlot7Command = 0x34;
constexpr std::uint8_t kDrawerCommand = 0x35;
constexpr std::uint8_t kPrinterCommand = 0x41;  // Plus the AUX port from 0.
constexpr std::uint8_t kResume = 0x20;
constexpr int kUploadPauseMs = 1;
constexpr int kSettlePauseMs = 8000;
constexpr int kResumePauseMs = 100;
constexpr int kLinePauseMs = 50;
constexpr int kLineWidth = 20;

const DriverRegistration kRegistration{
    kJarltechControllerType,
    MakeDriver<Device05010001>,
    {.settings_dialog = JarltechDialog, .defaults = JarltechDefaults}};

}  // namespace

void JarltechDefaults(DriverInfo& info) {
  if (info.Has("AUX1BAUD")) return;
  info.SetInt("DISPLAYLIGHT", 63);
  info.SetInt("DISPLAYCONTRAST", 2);
  info.SetInt("LCDLIGHT", 255);
  info.SetInt("LCDCONTRAST", 109);
  info.SetInt("CD1PERIOD", 10);
  info.SetInt("CD1VOLTAGE", 1);
  info.SetInt("CD2PERIOD", 10);
  info.SetInt("CD2VOLTAGE", 1);
  for (int port = 1; port <= 4; ++port) {
    info.SetInt(Format("AUX%dBAUD", port), 12);
    info.SetInt(Format("AUX%dFORMAT", port), 3);
    info.SetInt(Format("AUX%dHANDSHAKE", port), 1);
  }
}

Bytes Device05010001::ConfigurationBlock(const DriverInfo& settings) {
  Bytes block;
  const auto record = [&](std::uint8_t bank, int reg, int value) {
    block.insert(block.end(),
                 {kRecord, bank, static_cast<std::uint8_t>(reg), static_cast<std::uint8_t>(value)});
  };
  record(kGeneralBank, 7, settings.GetInt("CD1PERIOD"));
  record(kGeneralBank, 8, settings.GetInt("CD2PERIOD"));
  // The controller takes one voltage register, and it carries the second drawer's.
  record(kGeneralBank, 9, settings.GetInt("CD2VOLTAGE") * 15);
  record(kGeneralBank, 22, 127);
  for (int port = 1; port <= 4; ++port) {
    const int base = 8 * (port - 1);
    record(kAuxBank, base, settings.GetInt(Format("AUX%dBAUD", port)));
    record(kAuxBank, base + 1, settings.GetInt(Format("AUX%dFORMAT", port)));
    record(kAuxBank, base + 2, settings.GetInt(Format("AUX%dHANDSHAKE", port)) != 0 ? 0x83 : 0x03);
  }
  for (const int reg : {10, 12, 14}) record(kGeneralBank, reg, 0x51);
  record(kGeneralBank, 16, 0x83);
  block.push_back(kBlockEnd);
  return block;
}

void Device05010001::Write(ByteSpan bytes) const {
  if (const DeviceLink* link = input()) link->Send(*this, bytes);
}

void Device05010001::Start() {
  Bytes start;
  for (const std::uint8_t command :
       {0x20, 0x23, 0x25, 0x26, 0x31, 0x36, 0x4D, 0x4E, 0x4F, 0x50, 0xF2}) {
    start.insert(start.end(), {kEsc, command});
  }
  const auto value = [&](std::uint8_t command, std::string_view key) {
    start.insert(start.end(), {kEsc, command, static_cast<std::uint8_t>(settings.GetInt(key))});
  };
  value(0x29, "DISPLAYCONTRAST");
  value(0x2A, "DISPLAYLIGHT");
  value(0x2B, "LCDCONTRAST");
  value(0x2C, "LCDLIGHT");
  for (const std::uint8_t command : {0x2D, 0x2E, 0x2F, 0x30})
    start.insert(start.end(), {kEsc, command});
  start.insert(start.end(), {kEsc, 0xFF});
  Write(start);
  block_ = ConfigurationBlock(settings);
  upload_position_ = 0;
  last_step_ = TickClock();
  last_packet_.fill(0);
  state = device_state::kBusy;
}

bool Device05010001::Stop(bool force) {
  if (force) return true;
  for (const auto& link : outputs()) {
    if (link && !link->incoming().empty()) return false;
  }
  return true;
}

void Device05010001::Upload() {
  const DeviceLink& link = *input();
  if (link.ReadByte() == kAcknowledge) {
    if (static_cast<std::size_t>(upload_position_) < block_.size()) {
      link.Send(*this, ByteSpan(block_).subspan(static_cast<std::size_t>(upload_position_), 1));
      link.SendPause(*this, kUploadPauseMs);
      ++upload_position_;
      last_step_ = TickClock();
      return;
    }
    link.SendPause(*this, kSettlePauseMs);
    const std::uint8_t resume[] = {kEsc, kResume};
    link.Send(*this, resume);
    link.SendPause(*this, kResumePauseMs);
    state = device_state::kReady;
  } else {
    if (TickClock() - last_step_ <= kUploadTimeout) return;
    state = device_state::kFailed;
    QueueErrorDialog(ErrorType::kHardware, TranslateText("Peripheral Controller not found."));
  }
  upload_position_ = -1;
  block_.clear();
}

void Device05010001::ShowDisplay(const DeviceLink& display) const {
  const Bytes record = ReadControllerDisplayRecord(display);
  const ControllerDisplayLines lines = LayOutControllerDisplay(record, kLineWidth);
  const DeviceLink& link = *input();
  const std::uint8_t command[] = {kEsc, kDisplayCommand};
  link.Send(*this, command);
  link.Send(*this, AsBytes(lines.first));
  link.SendPause(*this, kLinePauseMs);
  link.Send(*this, AsBytes(lines.second));
}

void Device05010001::ServePrinters() {
  const DeviceLink& link = *input();
  const Ticks now = TickClock();
  for (std::size_t port = 0; port < kPrinterSlots; ++port) {
    const DeviceLink* printer = output(port);
    if (!printer) continue;
    if (device_state::HoldsOutput(printer->GetPeerState())) {
      printer->SetPeerState(device_state::kReady);
      continue;
    }
    UniDirBuffer& queued = printer->incoming();
    if (queued.empty()) {
      printer->SetPeerState(device_state::kReady);
      continue;
    }
    if (now == last_packet_[port]) continue;
    const int count = std::min(queued.Available(), kMaxPacket);
    if (count <= 0) continue;
    Bytes packet = {kEsc, static_cast<std::uint8_t>(kPrinterCommand + port),
                    static_cast<std::uint8_t>(count)};
    for (int i = 0; i < count; ++i) packet.push_back(static_cast<std::uint8_t>(queued.ReadByte()));
    link.Send(*this, packet);
    last_packet_[port] = now;
    if (queued.empty()) printer->SetPeerState(device_state::kReady);
  }
}

bool Device05010001::Poll() {
  const DeviceLink* link = input();
  if (state == device_state::kFailed || !link) return true;
  if (uploading()) {
    Upload();
    return true;
  }
  if (const DeviceLink* display = output(kDisplaySlot); display && !display->incoming().empty()) {
    ShowDisplay(*display);
  }
  if (const DeviceLink* slot = output(kSlot7); slot && slot->ReadByte() != kNoByte) {
    const std::uint8_t command[] = {kEsc, kSlot7Command};
    link->Send(*this, command);
  }
  // Only an opening opens: a drawer that asks for its state every 2 s is left unanswered.
  if (const DeviceLink* drawer = output(kDrawerSlot); drawer && drawer->ReadByte() == 0x01) {
    const std::uint8_t command[] = {kEsc, kDrawerCommand};
    link->Send(*this, command);
  }
  ServePrinters();
  const int byte = link->ReadByte();
  if (const DeviceLink* reader = output(kCardReaderSlot); reader && byte != kNoByte) {
    const std::uint8_t read[] = {static_cast<std::uint8_t>(byte)};
    reader->Send(*this, read);
  }
  return true;
}
