/*
 * Builds pixel formats and converts frame rows to them. A format is read and written field by
 * field in wire order, and the frame's own format follows from its bytes per pixel. The
 * two-argument constructor fills a table of viewer pixel values once, indexed by palette entry for
 * 1-byte frames and by 5-6-5 colour for the others. TranslateRow then looks each pixel up, or
 * copies the row unchanged while the table is empty.
 */
#include "interfaces/vnc_pixel_format.h"

#include "screen/colour.h"

namespace {

constexpr int kPaletteEntries = 256;
constexpr int kRgb565Entries = 65536;

// Scales a 0 to 255 level to 0 to maximum, rounded to nearest: 128 with maximum 31 gives (3968 +
// 127) / 255 = 16. The shift is a byte from the viewer, so it can reach 255; from 32 on the
// component becomes 0, as shifting past the type's width is undefined.
std::uint32_t Scaled(int value, int maximum, int shift) {
  const std::uint64_t level = (static_cast<std::uint64_t>(value) * maximum + 127) / 255;
  return shift < 32 ? static_cast<std::uint32_t>(level << shift) : 0;
}

}  // namespace

RfbPixelFormat RfbPixelFormat::Read(ByteReader& reader) {
  RfbPixelFormat format;
  format.bits_per_pixel = reader.U8();
  format.depth = reader.U8();
  format.big_endian = reader.U8();
  format.true_colour = reader.U8();
  format.red_max = reader.U16();
  format.green_max = reader.U16();
  format.blue_max = reader.U16();
  format.red_shift = reader.U8();
  format.green_shift = reader.U8();
  format.blue_shift = reader.U8();
  for (std::uint8_t& byte : format.padding) byte = reader.U8();
  return format;
}

void RfbPixelFormat::Write(ByteWriter& out) const {
  out.U8(bits_per_pixel).U8(depth).U8(big_endian).U8(true_colour);
  out.U16(red_max).U16(green_max).U16(blue_max);
  out.U8(red_shift).U8(green_shift).U8(blue_shift);
  for (const std::uint8_t byte : padding) out.U8(byte);
}

RfbPixelFormat ServerPixelFormat(int frame_bytes_per_pixel) {
  switch (frame_bytes_per_pixel) {
    case 1: return {8, 8, 0, 1, 7, 7, 3, 0, 3, 6};
    case 2: return {16, 16, 0, 1, 31, 63, 31, 11, 5, 0};
    case 3: return {24, 24, 0, 1, 255, 255, 255, 16, 8, 0};
    default: return {32, 24, 0, 1, 255, 255, 255, 16, 8, 0};
  }
}

PixelTranslation::PixelTranslation(int frame_bytes_per_pixel, const RfbPixelFormat& viewer)
    : frame_bytes_(frame_bytes_per_pixel), viewer_bytes_(viewer.bytes_per_pixel()) {
  const bool indexed = frame_bytes_per_pixel == 1;
  table_.resize(indexed ? kPaletteEntries : kRgb565Entries);
  for (std::size_t i = 0; i < table_.size(); ++i) {
    const Rgb rgb =
        indexed ? PaletteColour(static_cast<Colour>(i)) : Rgb::From565(static_cast<int>(i));
    table_[i] = Scaled(rgb.red, viewer.red_max, viewer.red_shift) |
                Scaled(rgb.green, viewer.green_max, viewer.green_shift) |
                Scaled(rgb.blue, viewer.blue_max, viewer.blue_shift);
  }
}

void PixelTranslation::TranslateRow(ByteSpan row, int count, Bytes& out) const {
  if (direct()) {
    out.insert(out.end(), row.begin(),
               row.begin() + static_cast<std::ptrdiff_t>(count) * frame_bytes_);
    return;
  }
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(count) * viewer_bytes_);
  std::uint8_t* to = out.data() + start;
  const std::uint8_t* from = row.data();
  for (int i = 0; i < count; ++i, from += frame_bytes_) {
    int index = 0;
    switch (frame_bytes_) {
      case 1: index = from[0]; break;
      case 2: index = from[0] | from[1] << 8; break;
      // Frames of 3 and 4 bytes hold blue, green, red in that order. Their colour is reduced to
      // 5-6-5 to index the table.
      default: index = Rgb{from[2], from[1], from[0]}.To565(); break;
    }
    const std::uint32_t value = table_[index];
    // The low byte goes first: 0x1234 in two bytes becomes 34 12.
    for (int byte = 0; byte < viewer_bytes_; ++byte)
      *to++ = static_cast<std::uint8_t>(value >> (8 * byte));
  }
}
