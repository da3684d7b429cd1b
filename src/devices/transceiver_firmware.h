#pragma once

// The firmware file that the radio transceiver is loaded with, config/gtrlsc00.gst.

#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view kTransceiverFirmwareFile = "config/gtrlsc00.gst";

// The version named by the file's 32-byte header ("VERSION " and the text), "0.9" for a header
// without it; nothing when the file is missing or shorter than its header.
std::optional<std::string> ReadTransceiverFirmwareVersion(
    std::string_view path = kTransceiverFirmwareFile);
