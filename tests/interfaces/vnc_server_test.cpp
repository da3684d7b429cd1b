#include "interfaces/vnc_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include "core/scheduler.h"
#include "core/settings.h"
#include "interfaces/vnc_authentication.h"
#include "interfaces/vnc_pixel_format.h"
#include "platform/socket.h"
#include "screen/display.h"
#include "screen/input.h"
#include "screen/keyboard.h"

namespace {

using ::testing::ElementsAre;

constexpr std::string_view kPassword = "abc";

Bytes U32(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
          static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

std::uint32_t ReadU32(ByteSpan bytes) {
  return std::uint32_t{bytes[0]} << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
}
int ReadU16(ByteSpan bytes) { return bytes[0] << 8 | bytes[1]; }

Bytes UpdateRequest(bool incremental, int x, int y, int width, int height) {
  Bytes message = {3, static_cast<std::uint8_t>(incremental)};
  for (const int value : {x, y, width, height}) {
    message.push_back(static_cast<std::uint8_t>(value >> 8));
    message.push_back(static_cast<std::uint8_t>(value));
  }
  return message;
}

Bytes Encodings(std::initializer_list<std::int32_t> encodings) {
  Bytes message = {2, 0, 0, static_cast<std::uint8_t>(encodings.size())};
  for (const std::int32_t encoding : encodings) {
    const Bytes bytes = U32(static_cast<std::uint32_t>(encoding));
    message.insert(message.end(), bytes.begin(), bytes.end());
  }
  return message;
}

Bytes PixelFormatMessage(const RfbPixelFormat& format) {
  Bytes message = {0, 0, 0, 0};
  format.Write(message);
  return message;
}

// A viewer that the test scripts byte by byte, while the program runs its tasks.
class ScriptedViewer {
 public:
  explicit ScriptedViewer(int port)
      : socket_(platform::Socket::Connect({platform::kLoopbackAddress, port})) {
    socket_.SetNoDelay(true);
  }

  void Send(ByteSpan bytes) {
    std::size_t sent = 0;
    const bool done = WaitUntil(
        [&] {
          const platform::Transfer transfer = socket_.Send(bytes.subspan(sent));
          sent += transfer.count;
          return sent == bytes.size();
        },
        5000, Urgency::kAllTasks, "viewer sending");
    ASSERT_TRUE(done);
  }
  void Send(std::string_view text) { Send(AsBytes(text)); }

  // Exactly `count` bytes; fewer when the server closes first.
  Bytes Read(std::size_t count) {
    WaitUntil([&] { return Fill() || in_.size() >= count; }, 10000, Urgency::kAllTasks,
              "viewer reading");
    const std::size_t taken = std::min(count, in_.size());
    Bytes bytes(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(taken));
    in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(taken));
    return bytes;
  }

  // Whether the server closed the connection after what was read.
  bool ClosedByServer() {
    WaitUntil([&] { return Fill() || !in_.empty(); }, 10000, Urgency::kAllTasks, "viewer closing");
    return closed_ && in_.empty();
  }

  // Everything that came within the next tasks' runs.
  Bytes Drain(int milliseconds = 200) {
    WaitUntil([&] { return Fill(); }, milliseconds, Urgency::kAllTasks, "viewer draining");
    return std::exchange(in_, {});
  }

  void LogIn() {
    ASSERT_EQ(AsText(Read(12)), "RFB 003.003\n");
    Send("RFB 003.003\n");
    ASSERT_EQ(ReadU32(Read(4)), 2u);
    const Bytes challenge = Read(16);
    Send(VncAuthenticationResponse(kPassword, challenge));
    ASSERT_EQ(ReadU32(Read(4)), 0u);
    Send(Bytes{1});
    const Bytes init = Read(24);
    width = ReadU16(init);
    height = ReadU16(ByteSpan(init).subspan(2));
    format = RfbPixelFormat::Read(ByteSpan(init).subspan(4));
    name = AsText(Read(ReadU32(ByteSpan(init).subspan(20))));
  }

  // One FramebufferUpdate, drawn into `screen` (rows of width pixels of `bytes` each).
  int ReadUpdate(Bytes& screen, int bytes, z_stream* inflater = nullptr) {
    const Bytes header = Read(4);
    if (header.size() < 4) {
      ADD_FAILURE() << "no update";
      return 0;
    }
    EXPECT_EQ(header[0], 0);
    const int rectangles = ReadU16(ByteSpan(header).subspan(2));
    for (int i = 0; i < rectangles; ++i) {
      const Bytes r = Read(12);
      if (r.size() < 12) {
        ADD_FAILURE() << "rectangle cut short";
        return i;
      }
      const int x = ReadU16(r), y = ReadU16(ByteSpan(r).subspan(2));
      const int w = ReadU16(ByteSpan(r).subspan(4)), h = ReadU16(ByteSpan(r).subspan(6));
      const std::uint32_t encoding = ReadU32(ByteSpan(r).subspan(8));
      Bytes pixels;
      if (encoding == 6) {
        EXPECT_NE(inflater, nullptr);
        Bytes packed = Read(ReadU32(Read(4)));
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
      }
      for (int row = 0; row < h; ++row) {
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row) * w * bytes, w * bytes,
                    screen.begin() + (static_cast<std::ptrdiff_t>(y + row) * width + x) * bytes);
      }
    }
    return rectangles;
  }

  int width = 0;
  int height = 0;
  RfbPixelFormat format;
  std::string name;

 private:
  // Reads what waits; true once the server has closed.
  bool Fill() {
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

  platform::Socket socket_;
  Bytes in_;
  bool closed_ = false;
};

class VncServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramSettings.SetString("VNCPassword", kPassword);
    ChangeScreenMode({.mode = ScreenMode::k320x240});
    // A frame in which every cell differs from its neighbours.
    SetScreenPainter([](gtrl_bitmap& frame, CellRect cells) {
      for (int column = cells.x; column < cells.right(); ++column) {
        for (int row = cells.y; row < cells.bottom(); ++row) {
          frame.FillRect(CellsToPixels({column, row, 1, 1}),
                         Rgb{static_cast<std::uint8_t>(column * 3),
                             static_cast<std::uint8_t>(row * 4), static_cast<std::uint8_t>(shade)});
        }
      }
    });
    InvalidateScreen();
    UpdateScreen();
    ASSERT_TRUE(VncServerStart(0));
  }
  void TearDown() override { VncServerStop(); }

  Bytes FramePixels() const {
    const ByteSpan pixels = FrameBitmap().pixels();
    return {pixels.begin(), pixels.end()};
  }

  // The real clock: the network's own timers, such as a delayed acknowledgement, take real time.
  static inline int shade = 0;
};

TEST_F(VncServerTest, ViewerLogsInAndItsFirstUpdateHoldsTheScreen) {
  ScriptedViewer viewer(VncServerPort());
  viewer.LogIn();
  EXPECT_EQ(viewer.name, std::string("Gastrel VNC server\0", 19));
  EXPECT_EQ(viewer.width, 320);
  EXPECT_EQ(viewer.height, 240);
  EXPECT_EQ(viewer.format, ServerPixelFormat(4));

  viewer.Send(UpdateRequest(false, 0, 0, 320, 240));
  Bytes screen(320 * 240 * 4);
  const int rectangles = viewer.ReadUpdate(screen, 4);
  EXPECT_LE(rectangles, 64);
  EXPECT_EQ(screen, FramePixels());

  // Later changes are pushed without a further request, and only they.
  shade = 200;
  InvalidateScreenCells({10, 20, 3, 2});
  UpdateScreen();
  EXPECT_EQ(viewer.ReadUpdate(screen, 4), 1);
  EXPECT_EQ(screen, FramePixels());
}

TEST_F(VncServerTest, AnswerMatchesTheStandardChallengeResponse) {
  const Bytes response = VncAuthenticationResponse("abc", AsBytes("0123456789abcdef"));
  EXPECT_THAT(response, ElementsAre(0xc2, 0x6d, 0x0c, 0x7e, 0x75, 0xfc, 0x43, 0xb1, 0xf9, 0xee,
                                    0x37, 0xf5, 0x63, 0x18, 0xcd, 0x39));
}

TEST_F(VncServerTest, WrongPasswordIsToldBeforeTheConnectionCloses) {
  ScriptedViewer viewer(VncServerPort());
  viewer.Read(12);
  viewer.Send("RFB 003.003\n");
  viewer.Read(4);
  const Bytes challenge = viewer.Read(16);
  viewer.Send(VncAuthenticationResponse("abd", challenge));
  EXPECT_EQ(ReadU32(viewer.Read(4)), 1u);
  EXPECT_TRUE(viewer.ClosedByServer());
}

TEST_F(VncServerTest, WithoutPasswordEveryViewerIsRefusedWithAReason) {
  VncServerStop();
  ProgramSettings.Remove("VNCPassword");
  ASSERT_TRUE(VncServerStart(0));
  ScriptedViewer viewer(VncServerPort());
  viewer.Read(12);
  viewer.Send("RFB 003.003\n");
  EXPECT_EQ(ReadU32(viewer.Read(4)), 0u);
  const std::uint32_t length = ReadU32(viewer.Read(4));
  EXPECT_GT(length, 0u);
  EXPECT_EQ(viewer.Read(length).size(), length);
  EXPECT_TRUE(viewer.ClosedByServer());
}

TEST_F(VncServerTest, ViewerThatIsNotRfbIsDropped) {
  ScriptedViewer viewer(VncServerPort());
  viewer.Read(12);
  viewer.Send("GET / HTTP/1.0\r\n");
  EXPECT_TRUE(viewer.ClosedByServer());
}

TEST_F(VncServerTest, ZlibStreamIsSetUpOnceForTheConnection) {
  ScriptedViewer viewer(VncServerPort());
  viewer.LogIn();
  viewer.Send(Encodings({6, 0}));
  viewer.Send(Encodings({6}));
  viewer.Send(Encodings({0}));  // Leaves zlib on.
  z_stream inflater{};
  ASSERT_EQ(inflateInit(&inflater), Z_OK);
  viewer.Send(UpdateRequest(false, 0, 0, 320, 240));
  Bytes screen(320 * 240 * 4);
  viewer.ReadUpdate(screen, 4, &inflater);
  EXPECT_EQ(screen, FramePixels());

  viewer.Send(Encodings({6}));
  shade = 90;
  InvalidateScreenCells({0, 0, 80, 2});
  UpdateScreen();
  viewer.ReadUpdate(screen, 4, &inflater);
  EXPECT_EQ(screen, FramePixels());
  inflateEnd(&inflater);
}

TEST_F(VncServerTest, PseudoEncodingEndingInSixLeavesTheConnectionRaw) {
  ScriptedViewer viewer(VncServerPort());
  viewer.LogIn();
  viewer.Send(Encodings({-250}));
  viewer.Send(UpdateRequest(false, 0, 0, 320, 240));
  Bytes screen(320 * 240 * 4);
  viewer.ReadUpdate(screen, 4);  // Fails on a zlib rectangle without an inflater.
  EXPECT_EQ(screen, FramePixels());
}

TEST_F(VncServerTest, OtherPixelFormatIsTranslatedAndTheServersOwnIsSentAsItIs) {
  ScriptedViewer viewer(VncServerPort());
  viewer.LogIn();
  const RfbPixelFormat rgb565 = ServerPixelFormat(2);
  viewer.Send(PixelFormatMessage(rgb565));
  viewer.Send(UpdateRequest(false, 0, 0, 320, 240));
  Bytes screen(320 * 240 * 2);
  viewer.ReadUpdate(screen, 2);
  const Rgb cell = FrameBitmap().GetPixelRGB({4 * 7, 4 * 5});
  const int at = (4 * 5 * 320 + 4 * 7) * 2;
  EXPECT_EQ(screen[at] | screen[at + 1] << 8, cell.To565());

  // Judged against the server's own format again, not the one just set.
  viewer.Send(PixelFormatMessage(ServerPixelFormat(4)));
  viewer.Send(UpdateRequest(false, 0, 0, 320, 240));
  Bytes full(320 * 240 * 4);
  viewer.ReadUpdate(full, 4);
  EXPECT_EQ(full, FramePixels());
}

TEST_F(VncServerTest, UnsupportedFormatsAndMessagesCloseOnlyThatConnection) {
  const auto with = [](auto change) {
    RfbPixelFormat format = ServerPixelFormat(4);
    change(format);
    return PixelFormatMessage(format);
  };
  const std::vector<Bytes> faults = {
      with([](RfbPixelFormat& f) { f.depth = 12; }),
      with([](RfbPixelFormat& f) { f.true_colour = 0; }),
      with([](RfbPixelFormat& f) { f.big_endian = 1; }),
      with([](RfbPixelFormat& f) { f.bits_per_pixel = 0; }),
      Bytes{1, 0, 0, 0, 0, 0},
      Bytes{9},
  };
  ScriptedViewer bystander(VncServerPort());
  bystander.LogIn();
  for (const Bytes& fault : faults) {
    ScriptedViewer viewer(VncServerPort());
    viewer.LogIn();
    viewer.Send(fault);
    EXPECT_TRUE(viewer.ClosedByServer()) << int{fault[0]};
  }
  bystander.Send(UpdateRequest(false, 0, 0, 320, 240));
  Bytes screen(320 * 240 * 4);
  bystander.ReadUpdate(screen, 4);
  EXPECT_EQ(screen, FramePixels());
}

TEST_F(VncServerTest, BeepRingsOnceBetweenUpdates) {
  ScriptedViewer viewer(VncServerPort());
  viewer.LogIn();
  viewer.Send(UpdateRequest(false, 0, 0, 320, 240));
  Beep();
  Bytes screen(320 * 240 * 4);
  viewer.ReadUpdate(screen, 4);
  EXPECT_THAT(viewer.Drain(), ElementsAre(2));
}

TEST_F(VncServerTest, WaitingForRequestsHoldsChangesUntilTheNextOne) {
  VncServerStop();
  ProgramSettings.SetInt("VNCWaitUpdateRequest", 1);
  ASSERT_TRUE(VncServerStart(0));
  ScriptedViewer viewer(VncServerPort());
  viewer.LogIn();
  viewer.Send(UpdateRequest(false, 0, 0, 320, 240));
  Bytes screen(320 * 240 * 4);
  viewer.ReadUpdate(screen, 4);
  shade = 33;
  InvalidateScreenCells({5, 5, 1, 1});
  UpdateScreen();
  EXPECT_TRUE(viewer.Drain().empty());
  viewer.Send(UpdateRequest(true, 0, 0, 320, 240));
  EXPECT_EQ(viewer.ReadUpdate(screen, 4), 1);
  EXPECT_EQ(screen, FramePixels());
}

TEST_F(VncServerTest, LongCutTextIsPassedOver) {
  ScriptedViewer viewer(VncServerPort());
  viewer.LogIn();
  Bytes cut = {6, 0, 0, 0};
  const Bytes length = U32(200000);
  cut.insert(cut.end(), length.begin(), length.end());
  cut.resize(cut.size() + 200000, 'x');
  viewer.Send(cut);
  viewer.Send(UpdateRequest(false, 0, 0, 8, 8));
  Bytes screen(320 * 240 * 4);
  viewer.ReadUpdate(screen, 4);
  EXPECT_EQ(screen, FramePixels());
}

TEST_F(VncServerTest, KeysAndPointerReachTheTerminal) {
  ScriptedViewer viewer(VncServerPort());
  viewer.LogIn();
  const auto key = [&](std::uint32_t keysym, bool pressed) {
    Bytes message = {4, static_cast<std::uint8_t>(pressed), 0, 0};
    const Bytes bytes = U32(keysym);
    message.insert(message.end(), bytes.begin(), bytes.end());
    viewer.Send(message);
  };
  for (const std::uint32_t keysym : {0xffc8u, 0xffffu, 0x61u}) {
    key(keysym, true);
    key(keysym, false);
  }
  viewer.Send(Bytes{5, 1, 0, 100, 0, 50});
  viewer.Drain();
  ProcessScanCodes();
  std::vector<KeyCode> keys;
  while (KeyWaiting()) keys.push_back(GetKey().code);
  EXPECT_THAT(keys, ElementsAre(87, 183, 30));
  const std::optional<PointerEvent> press = PopPointerEvent();
  ASSERT_TRUE(press);
  EXPECT_EQ(press->action, PointerEvent::Action::kPress);
  EXPECT_EQ(press->point, (PixelPoint{100, 50}));
}

TEST_F(VncServerTest, ModeChangeClosesEveryViewer) {
  ScriptedViewer viewer(VncServerPort());
  viewer.LogIn();
  ChangeScreenMode({.mode = ScreenMode::k640x480});
  EXPECT_TRUE(viewer.ClosedByServer());
  EXPECT_EQ(VncClientCount(), 0);
}

TEST(VncPixelFormat, IndexedFrameAlwaysGoesThroughThePalette) {
  const PixelTranslation translation(1, ServerPixelFormat(4));
  ASSERT_FALSE(translation.direct());
  const Bytes row = {0, 215, 36 * 5};
  Bytes out;
  translation.TranslateRow(row, 3, out);
  for (int i = 0; i < 3; ++i) {
    const Rgb rgb = PaletteColour(row[i]);
    EXPECT_THAT(ByteSpan(out).subspan(4 * i, 4), ElementsAre(rgb.blue, rgb.green, rgb.red, 0));
  }
}

}  // namespace
