#pragma once

// The firmware file that the radio transceiver is loaded with, config/gtrlsc00.gst.

#include <optional>
#include <string>
#include <string_view>

#include "core/bytes.h"

inline constexpr std::string_view kTransceiverFirmwareFile = "config/gtrlsc00.gst";

// The version named by the file's 32-byte header ("VERSION " and the text), "0.9" for a header
// without it; nothing when the file is missing or shorter than its header.
std::optional<std::string> ReadTransceiverFirmwareVersion(
    std::string_view path = kTransceiverFirmwareFile);
// The image to load into the transceiver: the file without its header, when it has one.
// Nothing when the file is missing.
std::optional<Bytes> ReadTransceiverFirmwareImage(std::string_view path = kTransceiverFirmwareFile);
