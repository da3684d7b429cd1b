/*
 * Reads a firmware file whole and splits it into the version text of its header and the image
 * behind it.
 */
#include "devices/transceiver_firmware.h"

#include "core/file.h"

namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::string_view kVersionMark = "VERSION ";

}  // namespace

std::optional<std::string> ReadTransceiverFirmwareVersion(std::string_view path) {
  const std::optional<std::string> file = ReadWholeFile(path);
  if (!file || file->size() < kHeaderSize) return std::nullopt;
  const std::string_view header = std::string_view(*file).substr(0, kHeaderSize);
  // A file that is long enough but lacks the mark still gets a version.
  if (!header.starts_with(kVersionMark)) return "0.9";
  // The header's last byte ends the text.
  std::string version(header.substr(kVersionMark.size(), kHeaderSize - 1 - kVersionMark.size()));
  // The cut at the zero byte comes first, so that spaces before it are at the end and can be
  // trimmed.
  if (const std::size_t end = version.find('\0'); end != std::string::npos) version.resize(end);
  while (!version.empty() && version.back() == ' ') version.pop_back();
  return version;
}

std::optional<Bytes> ReadTransceiverFirmwareImage(std::string_view path) {
  const std::optional<std::string> file = ReadWholeFile(path);
  if (!file) return std::nullopt;
  std::string_view image = *file;
  // A file without the mark, or shorter than a header, is returned whole.
  if (image.size() >= kHeaderSize && image.starts_with(kVersionMark)) {
    image.remove_prefix(kHeaderSize);
  }
  return Bytes(image.begin(), image.end());
}
