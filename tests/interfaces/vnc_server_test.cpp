/*
 * Runs the VNC server in the test's own process and talks to it through RfbViewer clients. The
 * fixture paints a known frame and starts the server; a test logs a viewer in, asks for an update,
 * and compares the decoded pixels with the server's frame. To make a change, a test sets the
 * shared shade, invalidates some cells and calls UpdateScreen(), in that order. Tests about delays
 * and time limits put the server on a test clock instead of the real one. The last two tests need
 * no server: they check pixel translation and the choice of port directly.
 */
#include "interfaces/vnc_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include "core/clock.h"
#include "core/login_throttle.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "interfaces/vnc_authentication.h"
#include "interfaces/vnc_pixel_format.h"
#include "platform/socket.h"
#include "screen/display.h"
#include "screen/input.h"
#include "screen/keyboard.h"
#include "support/rfb_viewer.h"
#include "support/test_clock.h"

namespace {

using ::testing::ElementsAre;

constexpr std::string_view kPassword = "abc";

class VncServerTest : public ::testing::Test {
 protected:
  // The password, the screen mode and a painted frame are in place before the server starts. The
  // mode comes first because a mode change closes the viewers and sets the frame's size.
  void SetUp() override {
    ProgramSettings.SetString("VNCPassword", kPassword);
    ChangeScreenMode({.mode = ScreenMode::k320x240});
    // A frame in which every cell differs from its neighbours.
    SetScreenPainter([](gtrl_bitmap& frame, CellRect cells) {
      for (int column = cells.x; column < cells.right(); ++column) {
        for (int row = cells.y; row < cells.bottom(); ++row) {
          // At 320 by 240 there are 80 columns and 60 rows of cells, so the largest values, 79 * 3
          // = 237 and 59 * 4 = 236, still fit a byte and no two cells share a colour.
          frame.FillRect(CellsToPixels({column, row, 1, 1}),
                         Rgb{static_cast<std::uint8_t>(column * 3),
                             static_cast<std::uint8_t>(row * 4), static_cast<std::uint8_t>(shade)});
        }
      }
    });
    InvalidateScreen();
    UpdateScreen();
    // Port 0 leaves the choice of a free port to the system; the tests ask VncServerPort() which
    // one it is.
    ASSERT_TRUE(VncServerStart(0));
  }
  void TearDown() override { VncServerStop(); }

  // A copy of the frame as it is now, four bytes to a pixel, in the same layout as the buffers
  // that ReadUpdate() fills.
  Bytes FramePixels() const {
    const ByteSpan pixels = FrameBitmap().pixels();
    return {pixels.begin(), pixels.end()};
  }

  // The real clock: the network's own timers, such as a delayed acknowledgement, take real time.
  static inline int shade = 0;
};

TEST_F(VncServerTest, ViewerLogsInAndItsFirstUpdateHoldsTheScreen) {
  RfbViewer viewer(VncServerPort());
  ASSERT_TRUE(viewer.LogIn(kPassword));
  // The length is given because the name ends in a zero byte that counts: 18 letters and spaces
  // plus the zero make 19.
  EXPECT_EQ(viewer.name, std::string("Gastrel VNC server\0", 19));
  EXPECT_EQ(viewer.width, 320);
  EXPECT_EQ(viewer.height, 240);
  EXPECT_EQ(viewer.format, ServerPixelFormat(4));

  viewer.Send(RfbUpdateRequest(false, 0, 0, 320, 240));
  Bytes screen(320 * 240 * 4);
  const int rectangles = viewer.ReadUpdate(screen, 4);
  EXPECT_LE(rectangles, 64);
  EXPECT_EQ(screen, FramePixels());

  // Later changes are pushed without a further request, and only they.
  shade = 200;
  // Three columns by two rows that adjoin, so they arrive as one rectangle. The buffer keeps the
  // rest of the picture from the first update, and the two together must equal the frame.
  InvalidateScreenCells({10, 20, 3, 2});
  UpdateScreen();
  EXPECT_EQ(viewer.ReadUpdate(screen, 4), 1);
  EXPECT_EQ(screen, FramePixels());
}

TEST_F(VncServerTest, AnswerMatchesTheStandardChallengeResponse) {
  // A fixed answer, because the other tests compute theirs with VncAuthenticationResponse() itself
  // and would not notice a mistake made alike on both sides.
  const Bytes response = VncAuthenticationResponse("abc", AsBytes("0123456789abcdef"));
  EXPECT_THAT(response, ElementsAre(0xc2, 0x6d, 0x0c, 0x7e, 0x75, 0xfc, 0x43, 0xb1, 0xf9, 0xee,
                                    0x37, 0xf5, 0x63, 0x18, 0xcd, 0x39));
}

TEST_F(VncServerTest, WrongPasswordIsToldBeforeTheConnectionCloses) {
  RfbViewer viewer(VncServerPort());
  // The login step by step: 12 bytes of version each way, 4 bytes naming the security type, a
  // challenge of 16 bytes, its answer, and 4 bytes of result, where 0 is success and 1 is failure.
  viewer.Read(12);
  viewer.Send("RFB 003.003\n");
  viewer.Read(4);
  const Bytes challenge = viewer.Read(16);
  viewer.Send(VncAuthenticationResponse("abd", challenge));
  EXPECT_EQ(RfbReadU32(viewer.Read(4)), 1u);
  EXPECT_TRUE(viewer.ClosedByServer());
}

// For what takes minutes: the screen and the server run on the test's clock from the start.
class VncServerOnTheTestClock : public VncServerTest {
 protected:
  // Built with the fixture, before SetUp() starts the server, and destroyed after TearDown() has
  // stopped it, so the server does not outlive its clock.
  TestClock clock;
};

TEST_F(VncServerOnTheTestClock, AGuessersAnswersWaitLongerAndLonger) {
  // The result of one try, and how long its answer took.
  const auto guess = [&](std::string_view password) {
    // Each try is a new connection, so the growing wait must be remembered outside the connection.
    RfbViewer viewer(VncServerPort());
    viewer.Read(12);
    viewer.Send("RFB 003.003\n");
    viewer.Read(4);
    const Bytes challenge = viewer.Read(16);
    // Taken after the challenge has arrived, so that the wait covers the answer alone and not the
    // handshake.
    const std::int64_t asked = MillisecondClock();
    viewer.Send(VncAuthenticationResponse(password, challenge));
    const std::uint32_t result = RfbReadU32(viewer.Read(4));
    return std::pair{result, MillisecondClock() - asked};
  };
  std::vector<std::int64_t> waits;
  for (int attempt = 0; attempt < 5; ++attempt) {
    const auto [result, wait] = guess("abd");
    EXPECT_EQ(result, 1u);
    waits.push_back(wait);
  }
  // The first three tries stay below the first delay, the fourth waits at least that long and the
  // fifth at least twice as long.
  EXPECT_LT(waits[2], LoginThrottle::kFirstDelayMs) << "a few wrong passwords are answered at once";
  EXPECT_GE(waits[3], LoginThrottle::kFirstDelayMs);
  EXPECT_GE(waits[4], 2 * LoginThrottle::kFirstDelayMs);
  // The right password waits its turn as well, and then forgets the address.
  EXPECT_EQ(guess(kPassword).first, 0u);
  // Had the good login not cleared the count, this sixth wrong password would wait longer than the
  // fifth did.
  EXPECT_LT(guess("abd").second, LoginThrottle::kFirstDelayMs);
}

TEST_F(VncServerOnTheTestClock, AViewerMustLogInWithinAMinuteAndMayThenWatchForAsLongAsItLikes) {
  RfbViewer watching(VncServerPort());
  watching.Read(12);
  watching.Send("RFB 003.003\n");
  watching.Read(4);
  watching.Send(VncAuthenticationResponse(kPassword, watching.Read(16)));
  ASSERT_EQ(RfbReadU32(watching.Read(4)), 0u);
  RfbViewer silent(VncServerPort());
  silent.Read(12);
  // One second past the minute. Both viewers are older than that by now, but the one that logged
  // in is exempt and is the one still counted.
  clock.AdvanceMs(61'000);
  EXPECT_TRUE(silent.ClosedByServer());
  EXPECT_EQ(VncClientCount(), 1);
}

TEST_F(VncServerOnTheTestClock, SilentViewersMakeRoomForOneThatLogsIn) {
  // A stranger holds every place with a viewer that says nothing, and opens another for each that
  // goes.
  const auto silent = [&] {
    // Reading the greeting makes sure that the server has taken the connection before the next one
    // is opened.
    auto viewer = std::make_unique<RfbViewer>(VncServerPort());
    viewer->Read(12);
    return viewer;
  };
  std::vector<std::unique_ptr<RfbViewer>> strangers;
  // Eight fill all the places, as the count at the end confirms, so each viewer that logs in below
  // needs one of them to be given up.
  for (int index = 0; index < 8; ++index) strangers.push_back(silent());
  std::vector<std::unique_ptr<RfbViewer>> watching;
  for (int attempt = 0; attempt < 12; ++attempt) {
    auto viewer = std::make_unique<RfbViewer>(VncServerPort());
    ASSERT_EQ(AsText(viewer->Read(12)), "RFB 003.003\n");
    viewer->Send("RFB 003.003\n");
    ASSERT_EQ(viewer->Read(4).size(), 4u);
    const Bytes challenge = viewer->Read(16);
    // A stranger that opens one silent viewer after another meanwhile pushes out the silent ones,
    // never one that has spoken.
    for (int renewed = 0; renewed < 3 * 8; ++renewed) {
      // Every round replaces the strangers that were dropped and then the first one in any case,
      // so at least 24 new connections, three times the number of places, arrive while this viewer
      // is between challenge and answer.
      for (auto& stranger : strangers) {
        if (stranger->EndedByServer()) stranger = silent();
      }
      strangers.front() = silent();
    }
    ASSERT_FALSE(viewer->EndedByServer()) << attempt;
    viewer->Send(VncAuthenticationResponse(kPassword, challenge));
    ASSERT_EQ(RfbReadU32(viewer->Read(4)), 0u) << attempt;
    // A viewer that logged in stays however many come after it; the silent ones make room.
    for (auto& stranger : strangers) {
      if (stranger->EndedByServer()) stranger = silent();
    }
    // Four viewers stay logged in, which leaves four places to fight over. Those of the later
    // attempts go at the end of their round.
    if (attempt < 4) watching.push_back(std::move(viewer));
  }
  for (auto& viewer : watching) EXPECT_FALSE(viewer->EndedByServer());
  EXPECT_LE(VncClientCount(), 8);
}

TEST_F(VncServerTest, WithoutPasswordEveryViewerIsRefusedWithAReason) {
  VncServerStop();
  ProgramSettings.Remove("VNCPassword");
  ASSERT_TRUE(VncServerStart(0));
  RfbViewer viewer(VncServerPort());
  viewer.Read(12);
  viewer.Send("RFB 003.003\n");
  // A security type of 0 means refusal; the length of a reason and its text follow before the
  // connection closes.
  EXPECT_EQ(RfbReadU32(viewer.Read(4)), 0u);
  const std::uint32_t length = RfbReadU32(viewer.Read(4));
  EXPECT_GT(length, 0u);
  EXPECT_EQ(viewer.Read(length).size(), length);
  EXPECT_TRUE(viewer.ClosedByServer());
}

TEST_F(VncServerTest, ViewerThatIsNotRfbIsDropped) {
  RfbViewer viewer(VncServerPort());
  viewer.Read(12);
  viewer.Send("GET / HTTP/1.0\r\n");
  EXPECT_TRUE(viewer.ClosedByServer());
}

TEST_F(VncServerTest, ZlibStreamIsSetUpOnceForTheConnection) {
  RfbViewer viewer(VncServerPort());
  ASSERT_TRUE(viewer.LogIn(kPassword));
  // Encoding 6 is zlib and 0 is raw. Asking for zlib a second time must not start its stream anew.
  viewer.Send(RfbEncodings({6, 0}));
  viewer.Send(RfbEncodings({6}));
  viewer.Send(RfbEncodings({0}));  // Leaves zlib on.
  z_stream inflater{};
  ASSERT_EQ(inflateInit(&inflater), Z_OK);
  viewer.Send(RfbUpdateRequest(false, 0, 0, 320, 240));
  Bytes screen(320 * 240 * 4);
  viewer.ReadUpdate(screen, 4, &inflater);
  EXPECT_EQ(screen, FramePixels());

  viewer.Send(RfbEncodings({6}));
  shade = 90;
  InvalidateScreenCells({0, 0, 80, 2});
  UpdateScreen();
  // The same inflater goes on where the first update stopped. It would fail here if the server had
  // begun a new stream after the repeated request.
  viewer.ReadUpdate(screen, 4, &inflater);
  EXPECT_EQ(screen, FramePixels());
  inflateEnd(&inflater);
}

TEST_F(VncServerTest, PseudoEncodingEndingInSixLeavesTheConnectionRaw) {
  RfbViewer viewer(VncServerPort());
  ASSERT_TRUE(viewer.LogIn(kPassword));
  // As 32 bits, -250 is 0xFFFFFF06. Its lowest byte is 6, so a server that looked at that byte
  // alone would take it for zlib.
  viewer.Send(RfbEncodings({-250}));
  viewer.Send(RfbUpdateRequest(false, 0, 0, 320, 240));
  Bytes screen(320 * 240 * 4);
  viewer.ReadUpdate(screen, 4);  // Fails on a zlib rectangle without an inflater.
  EXPECT_EQ(screen, FramePixels());
}

TEST_F(VncServerTest, OtherPixelFormatIsTranslatedAndTheServersOwnIsSentAsItIs) {
  RfbViewer viewer(VncServerPort());
  ASSERT_TRUE(viewer.LogIn(kPassword));
  const RfbPixelFormat rgb565 = ServerPixelFormat(2);
  viewer.Send(RfbPixelFormatMessage(rgb565));
  viewer.Send(RfbUpdateRequest(false, 0, 0, 320, 240));
  Bytes screen(320 * 240 * 2);
  viewer.ReadUpdate(screen, 2);
  const Rgb cell = FrameBitmap().GetPixelRGB({4 * 7, 4 * 5});
  // The top left pixel of the cell in column 7, row 5: (20 * 320 + 28) * 2 = 12856. The two bytes
  // there are joined with the low one first.
  const int at = (4 * 5 * 320 + 4 * 7) * 2;
  EXPECT_EQ(screen[at] | screen[at + 1] << 8, cell.To565());

  // Judged against the server's own format again, not the one just set.
  viewer.Send(RfbPixelFormatMessage(ServerPixelFormat(4)));
  viewer.Send(RfbUpdateRequest(false, 0, 0, 320, 240));
  Bytes full(320 * 240 * 4);
  viewer.ReadUpdate(full, 4);
  EXPECT_EQ(full, FramePixels());
}

TEST_F(VncServerTest, UnsupportedFormatsAndMessagesCloseOnlyThatConnection) {
  // Starts from the server's own format and changes one field, so that each fault is refused for
  // that field alone.
  const auto with = [](auto change) {
    RfbPixelFormat format = ServerPixelFormat(4);
    change(format);
    return RfbPixelFormatMessage(format);
  };
  const std::vector<Bytes> faults = {
      with([](RfbPixelFormat& f) { f.depth = 12; }),
      with([](RfbPixelFormat& f) { f.true_colour = 0; }),
      with([](RfbPixelFormat& f) { f.big_endian = 1; }),
      with([](RfbPixelFormat& f) { f.bits_per_pixel = 0; }),
      Bytes{1, 0, 0, 0, 0, 0},
      Bytes{9},
  };
  RfbViewer bystander(VncServerPort());
  ASSERT_TRUE(bystander.LogIn(kPassword));
  for (const Bytes& fault : faults) {
    RfbViewer viewer(VncServerPort());
    ASSERT_TRUE(viewer.LogIn(kPassword));
    viewer.Send(fault);
    EXPECT_TRUE(viewer.ClosedByServer()) << int{fault[0]};
  }
  // The bystander logged in before the faults and asks after them, which shows that its connection
  // outlived all six.
  bystander.Send(RfbUpdateRequest(false, 0, 0, 320, 240));
  Bytes screen(320 * 240 * 4);
  bystander.ReadUpdate(screen, 4);
  EXPECT_EQ(screen, FramePixels());
}

TEST_F(VncServerTest, BeepRingsOnceBetweenUpdates) {
  RfbViewer viewer(VncServerPort());
  ASSERT_TRUE(viewer.LogIn(kPassword));
  viewer.Send(RfbUpdateRequest(false, 0, 0, 320, 240));
  Beep();
  Bytes screen(320 * 240 * 4);
  viewer.ReadUpdate(screen, 4);
  // The bell is the single byte 2. It must come after the whole update and once, since a byte
  // inside the update would spoil the decoding.
  EXPECT_THAT(viewer.Drain(), ElementsAre(2));
}

TEST_F(VncServerTest, WaitingForRequestsHoldsChangesUntilTheNextOne) {
  VncServerStop();
  ProgramSettings.SetInt("VNCWaitUpdateRequest", 1);
  ASSERT_TRUE(VncServerStart(0));
  RfbViewer viewer(VncServerPort());
  ASSERT_TRUE(viewer.LogIn(kPassword));
  viewer.Send(RfbUpdateRequest(false, 0, 0, 320, 240));
  Bytes screen(320 * 240 * 4);
  viewer.ReadUpdate(screen, 4);
  shade = 33;
  InvalidateScreenCells({5, 5, 1, 1});
  UpdateScreen();
  // The first test gets such a change pushed to it; with this setting nothing may arrive until the
  // viewer asks again.
  EXPECT_TRUE(viewer.Drain().empty());
  viewer.Send(RfbUpdateRequest(true, 0, 0, 320, 240));
  EXPECT_EQ(viewer.ReadUpdate(screen, 4), 1);
  EXPECT_EQ(screen, FramePixels());
}

TEST_F(VncServerTest, LongCutTextIsPassedOver) {
  RfbViewer viewer(VncServerPort());
  ASSERT_TRUE(viewer.LogIn(kPassword));
  Bytes cut = {6, 0, 0, 0};
  // The length follows the type and three bytes of padding, high byte first, so the message is 8 +
  // 200000 bytes long. If a single byte were miscounted, the request after it would be misread.
  const Bytes length = RfbU32(200000);
  cut.insert(cut.end(), length.begin(), length.end());
  cut.resize(cut.size() + 200000, 'x');
  viewer.Send(cut);
  // Only 8 by 8 pixels are asked for, yet the whole frame is expected back.
  viewer.Send(RfbUpdateRequest(false, 0, 0, 8, 8));
  Bytes screen(320 * 240 * 4);
  viewer.ReadUpdate(screen, 4);
  EXPECT_EQ(screen, FramePixels());
}

TEST_F(VncServerTest, KeysAndPointerReachTheTerminal) {
  RfbViewer viewer(VncServerPort());
  ASSERT_TRUE(viewer.LogIn(kPassword));
  const auto key = [&](std::uint32_t keysym, bool pressed) {
    Bytes message = {4, static_cast<std::uint8_t>(pressed), 0, 0};
    const Bytes bytes = RfbU32(keysym);
    message.insert(message.end(), bytes.begin(), bytes.end());
    viewer.Send(message);
  };
  // Six messages yield three codes: the presses become 87, 183 and 30, and the releases add none.
  for (const std::uint32_t keysym : {0xffc8u, 0xffffu, 0x61u}) {
    key(keysym, true);
    key(keysym, false);
  }
  // A pointer message: button mask 1, then x and y as two bytes each, high byte first, giving 100
  // and 50.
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
  RfbViewer viewer(VncServerPort());
  ASSERT_TRUE(viewer.LogIn(kPassword));
  ChangeScreenMode({.mode = ScreenMode::k640x480});
  // Viewers were told 320 by 240 at login, so they are closed and not sent a frame of another
  // size.
  EXPECT_TRUE(viewer.ClosedByServer());
  EXPECT_EQ(VncClientCount(), 0);
}

TEST(VncPixelFormat, IndexedFrameAlwaysGoesThroughThePalette) {
  const PixelTranslation translation(1, ServerPixelFormat(4));
  // The frame holds one palette index per pixel, so even the server's own four-byte format cannot
  // be copied straight through.
  ASSERT_FALSE(translation.direct());
  const Bytes row = {0, 215, 36 * 5};
  Bytes out;
  translation.TranslateRow(row, 3, out);
  for (int i = 0; i < 3; ++i) {
    const Rgb rgb = PaletteColour(row[i]);
    // Pixel i takes the four bytes from 4 * i on, so index 215 lands in bytes 4 to 7 as blue,
    // green, red and a zero.
    EXPECT_THAT(ByteSpan(out).subspan(4 * i, 4), ElementsAre(rgb.blue, rgb.green, rgb.red, 0));
  }
}

}  // namespace

namespace {

// Without the setting the port is 0. A small value gives 5900 plus POSTO whatever the value is, so
// 1024 on terminal 3 gives 5903 and not 6924, while 6100 is taken as the port itself.
TEST(VncPort, SmallSettingsCountFromTheTerminalsNumber) {
  POSTO = 1;
  ProgramSettings.Remove("VNCServer");
  EXPECT_EQ(VncPortFromSettings(), 0);
  ProgramSettings.SetInt("VNCServer", 1);
  EXPECT_EQ(VncPortFromSettings(), 5901);
  POSTO = 3;
  ProgramSettings.SetInt("VNCServer", 1024);
  EXPECT_EQ(VncPortFromSettings(), 5903);
  ProgramSettings.SetInt("VNCServer", 6100);
  EXPECT_EQ(VncPortFromSettings(), 6100);
}

}  // namespace
