#include "support/rfb_viewer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

#include "interfaces/vnc_authentication.h"

namespace {

constexpr int kPatienceMs = 10000;
// Also looks at the socket while it connects or is full, when readiness alone would not wake.
constexpr int kLookAgainMs = 5;

}  // namespace

Bytes RfbU32(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
          static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

std::uint32_t RfbReadU32(ByteSpan bytes) {
  return std::uint32_t{bytes[0]} << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
}

int RfbReadU16(ByteSpan bytes) { return bytes[0] << 8 | bytes[1]; }

Bytes RfbUpdateRequest(bool incremental, int x, int y, int width, int height) {
  Bytes message = {3, static_cast<std::uint8_t>(incremental)};
  for (const int value : {x, y, width, height}) {
    message.push_back(static_cast<std::uint8_t>(value >> 8));
    message.push_back(static_cast<std::uint8_t>(value));
  }
  return message;
}

Bytes RfbEncodings(std::initializer_list<std::int32_t> encodings) {
  Bytes message = {2, 0, 0, static_cast<std::uint8_t>(encodings.size())};
  for (const std::int32_t encoding : encodings) {
    const Bytes bytes = RfbU32(static_cast<std::uint32_t>(encoding));
    message.insert(message.end(), bytes.begin(), bytes.end());
  }
  return message;
}

Bytes RfbPixelFormatMessage(const RfbPixelFormat& format) {
  Bytes message = {0, 0, 0, 0};
  format.Write(message);
  return message;
}

Bytes RfbKeyEvent(std::uint32_t keysym, bool pressed) {
  Bytes message = {4, static_cast<std::uint8_t>(pressed), 0, 0};
  const Bytes bytes = RfbU32(keysym);
  message.insert(message.end(), bytes.begin(), bytes.end());
  return message;
}

Bytes RfbPointerEvent(int x, int y, bool pressed) {
  return {5,
          static_cast<std::uint8_t>(pressed),
          static_cast<std::uint8_t>(x >> 8),
          static_cast<std::uint8_t>(x),
          static_cast<std::uint8_t>(y >> 8),
          static_cast<std::uint8_t>(y)};
}

RfbViewer::RfbViewer(int port)
    : socket_(platform::Socket::Connect({platform::kLoopbackAddress, port})),
      wake_(
          "Viewer", [] { return false; }, {}, kLookAgainMs) {
  socket_.SetNoDelay(true);
  wake_.AttachSocket(socket_.descriptor());
}

void RfbViewer::Send(ByteSpan bytes) {
  std::size_t sent = 0;
  const bool done = WaitUntil(
      [&] {
        const platform::Transfer transfer = socket_.Send(bytes.subspan(sent));
        sent += transfer.count;
        return sent == bytes.size();
      },
      kPatienceMs, Urgency::kAllTasks, "viewer sending");
  EXPECT_TRUE(done) << "the viewer could not send";
}

Bytes RfbViewer::Read(std::size_t count) {
  WaitUntil([&] { return Fill() || in_.size() >= count; }, kPatienceMs, Urgency::kAllTasks,
            "viewer reading");
  const std::size_t taken = std::min(count, in_.size());
  Bytes bytes(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(taken));
  in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(taken));
  return bytes;
}

bool RfbViewer::ClosedByServer() {
  WaitUntil([&] { return Fill() || !in_.empty(); }, kPatienceMs, Urgency::kAllTasks,
            "viewer closing");
  return closed_ && in_.empty();
}

Bytes RfbViewer::Drain(int milliseconds) {
  WaitUntil([&] { return Fill(); }, milliseconds, Urgency::kAllTasks, "viewer draining");
  return std::exchange(in_, {});
}

bool RfbViewer::LogIn(std::string_view password) {
  if (AsText(Read(12)) != "RFB 003.003\n") return false;
  Send("RFB 003.003\n");
  const Bytes security = Read(4);
  if (security.size() < 4 || RfbReadU32(security) != 2) return false;
  const Bytes challenge = Read(16);
  Send(VncAuthenticationResponse(password, challenge));
  const Bytes result = Read(4);
  if (result.size() < 4 || RfbReadU32(result) != 0) return false;
  Send(Bytes{1});
  const Bytes init = Read(24);
  if (init.size() < 24) return false;
  width = RfbReadU16(init);
  height = RfbReadU16(ByteSpan(init).subspan(2));
  format = RfbPixelFormat::Read(ByteSpan(init).subspan(4));
  name = AsText(Read(RfbReadU32(ByteSpan(init).subspan(20))));
  return true;
}

int RfbViewer::ReadUpdate(Bytes& screen, int bytes, z_stream_s* inflater) {
  const Bytes header = Read(4);
  if (header.size() < 4) {
    ADD_FAILURE() << "no update came";
    return 0;
  }
  EXPECT_EQ(header[0], 0);
  const int rectangles = RfbReadU16(ByteSpan(header).subspan(2));
  for (int i = 0; i < rectangles; ++i) {
    const Bytes r = Read(12);
    if (r.size() < 12) {
      ADD_FAILURE() << "a rectangle was cut short";
      return i;
    }
    const int x = RfbReadU16(r), y = RfbReadU16(ByteSpan(r).subspan(2));
    const int w = RfbReadU16(ByteSpan(r).subspan(4)), h = RfbReadU16(ByteSpan(r).subspan(6));
    const std::uint32_t encoding = RfbReadU32(ByteSpan(r).subspan(8));
    Bytes pixels;
    if (encoding == 6) {
      if (!inflater) {
        ADD_FAILURE() << "a zlib rectangle came to a raw viewer";
        return i;
      }
      Bytes packed = Read(RfbReadU32(Read(4)));
      pixels.resize(static_cast<std::size_t>(w) * h * bytes);
      inflater->next_in = packed.data();
      inflater->avail_in = static_cast<uInt>(packed.size());
      inflater->next_out = pixels.data();
      inflater->avail_out = static_cast<uInt>(pixels.size());
      EXPECT_EQ(inflate(inflater, Z_SYNC_FLUSH), Z_OK);
      EXPECT_EQ(inflater->avail_out, 0u);
    } else {
      EXPECT_EQ(encoding, 0u);
      pixels = Read(static_cast<std::size_t>(w) * h * bytes);
      if (pixels.size() < static_cast<std::size_t>(w) * h * bytes) {
        ADD_FAILURE() << "a rectangle's pixels were cut short";
        return i;
      }
    }
    for (int row = 0; row < h; ++row) {
      std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row) * w * bytes, w * bytes,
                  screen.begin() + (static_cast<std::ptrdiff_t>(y + row) * width + x) * bytes);
    }
  }
  return rectangles;
}

Bytes RfbViewer::FullScreen() {
  Send(RfbUpdateRequest(false, 0, 0, width, height));
  Bytes screen(static_cast<std::size_t>(width) * height * format.bytes_per_pixel());
  ReadUpdate(screen, format.bytes_per_pixel());
  return screen;
}

bool RfbViewer::Fill() {
  std::uint8_t buffer[65536];
  for (;;) {
    const platform::Transfer transfer = socket_.Receive(buffer);
    if (transfer.status == platform::TransferStatus::kDone && transfer.count > 0) {
      in_.insert(in_.end(), buffer, buffer + transfer.count);
      continue;
    }
    if (transfer.status != platform::TransferStatus::kWouldBlock) closed_ = true;
    return closed_;
  }
}
