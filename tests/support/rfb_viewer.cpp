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

ByteWriter RfbWriter() { return ByteWriter(ByteOrder::kBigEndian); }

Bytes RfbU32(std::uint32_t value) { return RfbWriter().U32(value).Take(); }

std::uint32_t RfbReadU32(ByteSpan bytes) { return ByteReader(bytes, ByteOrder::kBigEndian).U32(); }

int RfbReadU16(ByteSpan bytes) { return ByteReader(bytes, ByteOrder::kBigEndian).U16(); }

Bytes RfbUpdateRequest(bool incremental, int x, int y, int width, int height) {
  ByteWriter message = RfbWriter();
  message.U8(3).U8(incremental);
  for (const int value : {x, y, width, height}) message.U16(static_cast<std::uint16_t>(value));
  return message.Take();
}

Bytes RfbEncodings(std::initializer_list<std::int32_t> encodings) {
  ByteWriter message = RfbWriter();
  message.U8(2).U8(0).U16(static_cast<std::uint16_t>(encodings.size()));
  for (const std::int32_t encoding : encodings) message.I32(encoding);
  return message.Take();
}

Bytes RfbPixelFormatMessage(const RfbPixelFormat& format) {
  ByteWriter message = RfbWriter();
  message.U8(0).Zeros(3);
  format.Write(message);
  return message.Take();
}

Bytes RfbKeyEvent(std::uint32_t keysym, bool pressed) {
  return RfbWriter().U8(4).U8(pressed).Zeros(2).U32(keysym).Take();
}

Bytes RfbPointerEvent(int x, int y, bool pressed) {
  return RfbWriter()
      .U8(5)
      .U8(pressed)
      .U16(static_cast<std::uint16_t>(x))
      .U16(static_cast<std::uint16_t>(y))
      .Take();
}

RfbViewer::RfbViewer(int port)
    : socket_(platform::Socket::Connect({platform::kLoopbackAddress, port})),
      wake_(
          "Viewer",
          // A connection that the server ended is watched no more, so that its end does not keep
          // a test clock from moving on.
          [this] {
            if (closed_ || !socket_.PeerClosed()) return false;
            Fill();
            if (closed_) wake_.AttachSocket(-1);
            return closed_;
          },
          {}, kLookAgainMs) {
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

bool RfbViewer::EndedByServer() {
  if (!closed_) Fill();
  return closed_;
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
  ByteReader reader(init, ByteOrder::kBigEndian);
  width = reader.U16();
  height = reader.U16();
  format = RfbPixelFormat::Read(reader);
  name = AsText(Read(reader.U32()));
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
    ByteReader reader(r, ByteOrder::kBigEndian);
    const int x = reader.U16(), y = reader.U16();
    const int w = reader.U16(), h = reader.U16();
    const std::uint32_t encoding = reader.U32();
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
