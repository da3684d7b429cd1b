#include "devices/sensors/gs_transceiver.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "core/error_queue.h"
#include "core/format.h"
#include "core/log.h"
#include "core/text.h"
#include "core/translation.h"
#include "devices/device_network.h"
#include "devices/driver_type.h"
#include "devices/sensors/measure_types.h"
#include "devices/sensors/sensor_readings.h"
#include "devices/transceiver_firmware.h"
#include "tabledb/dictionary/sensors.h"

namespace {

const DriverRegistration kRegistration{0x03010003, MakeDriver<Device03010003>};

constexpr std::size_t kLongestLine = 256;
constexpr Ticks kBootloaderHold = 100;  // One second with RTS off starts the bootloader.
constexpr int kAfterUploadPauseMs = 100;
constexpr int kAfterSensorPauseMs = 15;
constexpr int kFirstBytes = 20;  // Sent on the bootloader's hello, then byte 20 on its first "O".
constexpr int kBlockSize = 128;
constexpr std::uint8_t kBootloaderHello = 'H';
constexpr std::uint8_t kBlockAccepted = 'O';

struct ValueName {
  std::string_view name;
  int code;
};
constexpr std::array kValueNames = {
    ValueName{"TEMP", kTemperatureMeasure},
    ValueName{"LIGHT", kLightMeasure},
    ValueName{"HUMID", kHumidityMeasure},
    ValueName{"BAT", kBatteryMeasure},
    ValueName{"RSSI", kSignalMeasure},
    ValueName{"STAT_COUNT", 100},
    ValueName{"STAT_NORMAL", 101},
    ValueName{"STAT_TEST", 102},
    ValueName{"STAT_HIGH", 103},
    ValueName{"STAT_HIGHTEST", 104},
    ValueName{"STATE", kSensorStateMeasure},
};

// The image is read once a run, and all transceivers share it.
const std::optional<Bytes>& FirmwareImage() {
  static const std::optional<Bytes> image = ReadTransceiverFirmwareImage();
  return image;
}

std::optional<int> CodeOfValueName(std::string_view name) {
  for (const ValueName& known : kValueNames) {
    if (EqualsIgnoringCase(known.name, name)) return known.code;
  }
  return std::nullopt;
}

std::optional<double> ReadNumber(std::string_view token) {
  double value = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (error != std::errc() || end == token.data()) return std::nullopt;
  return value;
}

void SendText(const DeviceLink& link, const DeviceDriver& from, std::string_view text) {
  link.Send(from, AsBytes(text));
}

}  // namespace

std::optional<TransceiverReading> ParseTransceiverLine(std::string_view line) {
  if (!line.starts_with("<RECV")) return std::nullopt;
  std::string spaced(line);
  std::ranges::replace(spaced, ':', ' ');
  std::ranges::replace(spaced, ',', ' ');
  std::vector<std::string> tokens = Split(spaced, ' ');
  std::erase_if(tokens, [](const std::string& token) { return token.empty(); });
  // "<RECV SERIAL %d %s %lf %s %lf %s %lf": the fields read stop at the first that does not fit.
  if (tokens.size() < 2 || tokens[0] != "<RECV" || tokens[1] != "SERIAL") return std::nullopt;
  TransceiverReading reading;
  std::vector<std::pair<std::string, double>> pairs;
  int fields = 0;
  if (tokens.size() > 2) {
    const std::optional<double> serial = ReadNumber(tokens[2]);
    if (serial && *serial == std::trunc(*serial)) {
      reading.serial = static_cast<int>(*serial);
      ++fields;
      for (std::size_t at = 3; at + 1 < tokens.size() && pairs.size() < 3; at += 2) {
        const std::optional<double> value = ReadNumber(tokens[at + 1]);
        if (!value) break;
        pairs.emplace_back(tokens[at], *value);
        fields += 2;
      }
    }
  }
  if (fields < 3) return std::nullopt;
  for (const auto& [name, value] : pairs) {
    const std::optional<int> code = CodeOfValueName(name);
    if (!code) continue;
    const double shown =
        *code == kLightMeasure ? std::pow(10.0, value * 0.02 * (1.0 / 51) * 100) : value;
    reading.values.emplace_back(*code, shown);
  }
  return reading;
}

void Device03010003::Start() {
  state = device_state::kFailed;
  const DeviceLink* link = input();
  if (!link) return;
  upload_ = Upload::kUploading;
  state = device_state::kReady;
  line_.clear();
  in_line_ = false;
  if (FirmwareImage()) {
    static_cast<void>(link->MessagePeer(PortControl::kSetRts, 0));
  } else {
    QueueErrorDialog(ErrorType::kRadio,
                     "Could not upload firmware to the Gastrel transceiver (file: "
                     "config\\gtrlsc00.gst)");
    upload_ = Upload::kRunning;
    link->SendPause(*this, kAfterUploadPauseMs);
    static_cast<void>(link->MessagePeer(PortControl::kSetRts, 1));
  }
  upload_step_ = 0;
  upload_start_ = TickClock();
  // The transceiver hears the sensors of the table as it is now, and again after each change.
  sensor_watch_ = sensor.Watch([this] { sensors_changed_ = true; });
  LogMessage(LogClass::kRadio, 1, "GS Transceiver started");
}

bool Device03010003::Stop(bool) {
  sensor_watch_.reset();
  LogMessage(LogClass::kRadio, 1, "GS Transceiver closed");
  return true;
}

bool Device03010003::Poll() {
  const DeviceLink* link = input();
  if (!link || state == device_state::kFailed) return true;
  if (upload_ == Upload::kUploading) {
    StepUpload(*link, link->ReadByte());
    return upload_ == Upload::kUploading;
  }
  bool idle = true;
  if (sensors_changed_) {
    sensors_changed_ = false;
    SendSensorList(*link);
    idle = false;
  }
  for (int byte; (byte = link->ReadByte()) != kNoByte;) {
    idle = false;
    if (byte == '<') {
      in_line_ = true;
      line_.clear();
    }
    if (!in_line_) continue;
    if (byte == '>') {
      EndLine();
      continue;
    }
    if (line_.size() >= kLongestLine) line_.clear();
    line_ += static_cast<char>(byte);
  }
  return idle;
}

void Device03010003::StepUpload(const DeviceLink& link, int byte) {
  const Bytes& image = *FirmwareImage();
  const auto send = [&](std::size_t from, std::size_t count) {
    if (from >= image.size()) return;
    count = std::min(count, image.size() - from);
    link.Send(*this, ByteSpan(image).subspan(from, count));
  };
  if (upload_step_ == 0) {
    if (TickClock() - upload_start_ >= kBootloaderHold) {
      static_cast<void>(link.MessagePeer(PortControl::kSetRts, 1));
      upload_step_ = 1;
    }
    return;
  }
  if (upload_step_ == 1) {
    if (byte == kBootloaderHello) {
      send(0, kFirstBytes);
      upload_step_ = 2;
    }
    return;
  }
  if (byte != kBlockAccepted) return;
  if (upload_step_ == 2) send(kFirstBytes, 1);
  const std::size_t offset = static_cast<std::size_t>(upload_step_) * kBlockSize - 235;
  if (offset < image.size()) {
    send(offset, kBlockSize);
    ++upload_step_;
    return;
  }
  upload_ = Upload::kRunning;
  link.SendPause(*this, kAfterUploadPauseMs);
}

void Device03010003::SendSensorList(const DeviceLink& link) {
  SendText(link, *this, "<CLEAR>");
  const std::vector<SensorRow> rows = sensor.Rows();
  for (int index = 0; index < std::ssize(rows); ++index) {
    if (index == kMostTransceiverSensors) {
      QueueErrorDialog(
          ErrorType::kRadio,
          TranslateText("The transceiver only supports up to %d sensors", kMostTransceiverSensors));
      break;
    }
    SendText(link, *this, Format("<ADD %d>", rows[index].serial));
    link.SendPause(*this, kAfterSensorPauseMs);
  }
  SendText(link, *this, "<COMMIT>");
}

void Device03010003::EndLine() {
  in_line_ = false;
  const std::optional<TransceiverReading> reading = ParseTransceiverLine(line_);
  line_.clear();
  if (!reading) return;
  for (const auto& [code, value] : reading->values) {
    const Bytes message = SensorDataMessage({.serial = reading->serial,
                                             .device = static_cast<int>(instance_id & 0xffff),
                                             .type = code,
                                             .value = value});
    static_cast<void>(SendDeviceNetMessage(kEveryTerminal, message));
  }
}
