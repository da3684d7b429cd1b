#pragma once

// How a remote-screen viewer wants its pixels, and the conversion of the frame's pixels to that.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/bytes.h"

// The 16 bytes that the protocol calls a pixel format; the maxima are big-endian on the wire.
struct RfbPixelFormat {
  static constexpr std::size_t kSize = 16;

  std::uint8_t bits_per_pixel = 0;
  std::uint8_t depth = 0;
  std::uint8_t big_endian = 0;
  std::uint8_t true_colour = 0;
  std::uint16_t red_max = 0;
  std::uint16_t green_max = 0;
  std::uint16_t blue_max = 0;
  std::uint8_t red_shift = 0;
  std::uint8_t green_shift = 0;
  std::uint8_t blue_shift = 0;
  std::uint8_t padding[3] = {};

  // Through a big-endian reader and writer, as the protocol's fields are.
  static RfbPixelFormat Read(ByteReader& reader);
  void Write(ByteWriter& out) const;

  // From the bits per pixel: a viewer that asks for 32 bits of depth 24 takes 4 bytes.
  int bytes_per_pixel() const { return bits_per_pixel / 8; }
  bool operator==(const RfbPixelFormat&) const = default;
};

// The format that announces a frame of this many bytes per pixel (1 to 4).
RfbPixelFormat ServerPixelFormat(int frame_bytes_per_pixel);

// Frame pixels of one format into a viewer's format. A 1-byte frame holds palette indexes, and so
// always goes through the table.
class PixelTranslation {
 public:
  // The viewer takes the frame's bytes as they are.
  explicit PixelTranslation(int frame_bytes_per_pixel = 4)
      : frame_bytes_(frame_bytes_per_pixel), viewer_bytes_(frame_bytes_per_pixel) {}
  PixelTranslation(int frame_bytes_per_pixel, const RfbPixelFormat& viewer);

  bool direct() const { return table_.empty(); }
  int viewer_bytes_per_pixel() const { return viewer_bytes_; }
  // Appends a row of `count` frame pixels in the viewer's format.
  void TranslateRow(ByteSpan frame_row, int count, Bytes& out) const;

 private:
  int frame_bytes_ = 4;
  int viewer_bytes_ = 4;
  std::vector<std::uint32_t> table_;
};
