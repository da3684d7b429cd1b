#pragma once

// An antenna's driver on a pipe whose far end the test plays, with the site's radio network, the
// messages that the driver sends the server, and the RADIO and DEVICE lines of the log.

#include <gmock/gmock.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/encoding.h"
#include "core/log.h"
#include "core/settings.h"
#include "devices/device_network.h"
#include "support/device_site.h"

inline constexpr std::uint16_t kRadioNetwork = 0x1234;

// Every line logged on RADIO and DEVICE since the fixture began, as written.
inline std::vector<std::string>& RadioLines() {
  static std::vector<std::string> lines;
  return lines;
}

inline Bytes Hex(std::string_view text) {
  std::string digits;
  for (const char c : text) {
    if (c != ' ') digits += c;
  }
  return ParseHexText(digits).value();
}

// A field of `size` bytes: the text, then zeros.
inline Bytes Field(std::string_view text, std::size_t size) {
  Bytes field(size, 0);
  std::copy(text.begin(), text.end(), field.begin());
  return field;
}

inline Bytes Joined(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

template <typename Driver>
class RadioSite : public DeviceSite {
 protected:
  RadioSite(std::uint32_t type, std::uint32_t instance) {
    static bool capturing = false;
    if (!capturing) {
      capturing = true;
      AddLogTarget({.levels = {{LogClass::kRadio, kMostDetailedLogLevel},
                               {LogClass::kDevice, kMostDetailedLogLevel}},
                    .write = [](std::string_view line) { RadioLines().emplace_back(line); }});
    }
    RadioLines().clear();
    ProgramSettings.SetInt("RadioNetworkId", kRadioNetwork);
    port->settings.SetText("NAME", "Port");
    driver->settings.SetText("NAME", "Antenna");
    driver->dev_id = type;
    driver->instance_id = instance;
    pipe->provider = port;
    pipe->consumer = driver;
    port->outputs().emplace_back(std::in_place, pipe, DeviceLink::Side::kProvider);
    driver->inputs().emplace_back(std::in_place, pipe, DeviceLink::Side::kConsumer);
    port_end.emplace(pipe, DeviceLink::Side::kProvider);
    SetDeviceNetwork({.send = [this](int destination, ByteSpan body) {
      EXPECT_EQ(destination, kServerTerminal);
      if (!server_reachable) return false;
      to_server.emplace_back(body.begin(), body.end());
      return true;
    }});
  }
  ~RadioSite() override { SetDeviceNetwork({}); }

  // What the antenna sends the driver.
  void AntennaSends(ByteSpan bytes) { port_end->Send(*port, bytes); }
  void AntennaSends(std::string_view text) { AntennaSends(AsBytes(text)); }
  static bool Logged(std::string_view text) {
    return std::ranges::any_of(RadioLines(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    });
  }

  std::vector<Bytes> to_server;
  bool server_reachable = true;  // Else the network takes nothing for the server.
  std::shared_ptr<ProbeDriver> port = std::make_shared<ProbeDriver>();
  std::shared_ptr<Driver> driver = std::make_shared<Driver>();
  std::shared_ptr<BiDirBuffer> pipe = std::make_shared<BiDirBuffer>();
  std::optional<DeviceLink> port_end;
};
