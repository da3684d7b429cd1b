#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "core/bytes.h"

struct z_stream_s;

// What surrounds the deflated bytes.
enum class DeflateFormat { kRaw, kZlib, kGzip };

// One compressed stream, fed piece by piece.
class Deflater {
 public:
  enum class Flush {
    kNone,
    kFull,    // The reader can unpack everything given so far.
    kFinish,  // Ends the stream.
  };

  // A level runs from 0 to 9 and a window from 9 to 15 bits; others are brought within these.
  explicit Deflater(DeflateFormat format, int level = 6, int window_bits = 15);
  ~Deflater();

  // The output that is ready, which may be none.
  Bytes Compress(ByteSpan bytes, Flush flush = Flush::kNone);

 private:
  std::unique_ptr<z_stream_s> stream_;
};

Bytes GzipCompressBuffer(ByteSpan bytes);
Bytes ZlibCompressBuffer(ByteSpan bytes);

// Nothing for a stream that is damaged, cut short, or larger than `limit` when unpacked.
std::optional<Bytes> GzipDecompress(ByteSpan bytes, std::size_t limit);
std::optional<Bytes> ZlibDecompress(ByteSpan bytes, std::size_t limit);
