#include "core/compression.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <array>
#include <new>

namespace {

constexpr int kSmallestWindowBits = 9;
constexpr int kMemoryLevel = 8;

// zlib is told the format through the window size.
int WindowArgument(DeflateFormat format, int window_bits) {
  constexpr int kGzipOffset = 16;
  if (format == DeflateFormat::kRaw) return -window_bits;
  return format == DeflateFormat::kGzip ? window_bits + kGzipOffset : window_bits;
}

// One call of `deflate` or `inflate`, whose output is appended.
int Step(int (&operation)(z_stream*, int), z_stream& stream, int flush, Bytes& output) {
  std::array<std::uint8_t, 16 * 1024> buffer;
  stream.next_out = buffer.data();
  stream.avail_out = buffer.size();
  const int result = operation(&stream, flush);
  output.insert(output.end(), buffer.data(), stream.next_out);
  return result;
}

std::optional<Bytes> Decompress(ByteSpan bytes, DeflateFormat format, std::size_t limit) {
  z_stream stream{.next_in = bytes.data(), .avail_in = static_cast<uInt>(bytes.size())};
  if (inflateInit2(&stream, WindowArgument(format, MAX_WBITS)) != Z_OK) throw std::bad_alloc();
  const std::unique_ptr<z_stream, decltype(&inflateEnd)> guard(&stream, inflateEnd);

  Bytes plain;
  for (;;) {
    const int result = Step(inflate, stream, Z_NO_FLUSH, plain);
    if ((result != Z_OK && result != Z_STREAM_END) || plain.size() > limit) return std::nullopt;
    if (result == Z_OK) continue;
    // Gzip files that were joined are one file.
    const bool member_follows =
        format == DeflateFormat::kGzip && stream.avail_in > 0 && *stream.next_in == bytes.front();
    if (!member_follows) return plain;
    inflateReset(&stream);
  }
}

}  // namespace

Deflater::Deflater(DeflateFormat format, int level, int window_bits)
    : stream_(std::make_unique<z_stream>()) {
  if (deflateInit2(stream_.get(), std::clamp(level, Z_NO_COMPRESSION, Z_BEST_COMPRESSION),
                   Z_DEFLATED,
                   WindowArgument(format, std::clamp(window_bits, kSmallestWindowBits, MAX_WBITS)),
                   kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::bad_alloc();
  }
}

Deflater::~Deflater() { deflateEnd(stream_.get()); }

Bytes Deflater::Compress(ByteSpan bytes, Flush flush) {
  constexpr std::array kFlushModes = {Z_NO_FLUSH, Z_FULL_FLUSH, Z_FINISH};
  stream_->next_in = bytes.data();
  stream_->avail_in = bytes.size();
  Bytes output;
  do {
    Step(deflate, *stream_, kFlushModes[static_cast<int>(flush)], output);
  } while (stream_->avail_out == 0);
  return output;
}

Bytes GzipCompressBuffer(ByteSpan bytes) {
  return Deflater(DeflateFormat::kGzip).Compress(bytes, Deflater::Flush::kFinish);
}

Bytes ZlibCompressBuffer(ByteSpan bytes) {
  return Deflater(DeflateFormat::kZlib).Compress(bytes, Deflater::Flush::kFinish);
}

std::optional<Bytes> GzipDecompress(ByteSpan bytes, std::size_t limit) {
  return Decompress(bytes, DeflateFormat::kGzip, limit);
}

std::optional<Bytes> ZlibDecompress(ByteSpan bytes, std::size_t limit) {
  return Decompress(bytes, DeflateFormat::kZlib, limit);
}
