#include "devices/controllers/magnetic_track.h"

#include <bit>

namespace {

constexpr int kEndSentinel = 0x1F;

struct TrackFormat {
  int bits;  // Per character, the parity bit included.
  int start_sentinel;
  int data_mask;
  char first_shown;
};

TrackFormat FormatOf(MagneticTrack track) {
  if (track == MagneticTrack::kTrack1) return {7, 0x45, 0x3F, 0x20};
  return {5, 0x0B, 0x0F, 0x30};
}

}  // namespace

std::optional<std::string> DecodeMagneticTrack(ByteSpan bytes, MagneticTrack track) {
  const TrackFormat format = FormatOf(track);
  const std::size_t total = bytes.size() * 8;
  const auto bit = [&](std::size_t at) { return (bytes[at / 8] >> (at % 8)) & 1; };
  std::size_t at = 0;
  while (at < total && bit(at) == 0) ++at;

  std::vector<int> characters;
  for (;;) {
    if (characters.size() >= 3 && characters[characters.size() - 2] == kEndSentinel) break;
    if (at + static_cast<std::size_t>(format.bits) > total) break;
    int character = 0;
    for (int i = 0; i < format.bits; ++i) character |= bit(at++) << i;
    if (std::popcount(static_cast<unsigned>(character)) % 2 == 0) return std::nullopt;
    if (characters.empty() && character != format.start_sentinel) return std::nullopt;
    characters.push_back(character);
  }
  if (characters.size() < 3 || characters[characters.size() - 2] != kEndSentinel) {
    return std::nullopt;
  }
  const int data_bits = (1 << (format.bits - 1)) - 1;
  int balance = 0;
  for (const int character : characters) balance ^= character;
  if ((balance & data_bits) != 0) return std::nullopt;
  std::string text;
  for (std::size_t i = 1; i + 2 < characters.size(); ++i) {
    text += static_cast<char>((characters[i] & format.data_mask) + format.first_shown);
  }
  return text;
}

Bytes ReverseTrackBits(ByteSpan bits) {
  Bytes reversed(bits.rbegin(), bits.rend());
  for (std::uint8_t& byte : reversed) {
    std::uint8_t flipped = 0;
    for (int i = 0; i < 8; ++i) flipped |= static_cast<std::uint8_t>(((byte >> i) & 1) << (7 - i));
    byte = flipped;
  }
  return reversed;
}
