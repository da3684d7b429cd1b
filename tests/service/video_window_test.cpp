#include "service/video_window.h"

#include <gmock/gmock.h>

#include "core/settings.h"
#include "core/sml.h"
#include "screen/display.h"
#include "screen/input.h"
#include "service/customer_display.h"
#include "support/operator.h"
#include "support/temporary_site.h"
#include "support/test_clock.h"
#include "support/video_clip.h"

namespace {

using testing::ElementsAre;
using testing::Pair;

SMLnode Playlist(std::string_view xml) {
  SMLnode playlist;
  EXPECT_TRUE(playlist.ParseString(xml));
  return playlist;
}

TEST(VideoWindowRules, PathsPlaylistsAndTheBox) {
  EXPECT_EQ(VideoPath("videos//", "intro.avi"), "videos/intro.avi");
  EXPECT_EQ(VideoPath("videos//", "/media/intro.avi"), "/media/intro.avi");
  EXPECT_EQ(VideoPath("/", "a.avi"), "//a.avi") << "one character of the folder stays";

  const SMLnode playlist = Playlist(
      "<playlist>"
      "<e><pathname>twice.avi</pathname><duration>0</duration><repeat>2</repeat></e>"
      "<e><pathname>half.avi</pathname><duration>30</duration><repeat>2</repeat></e>"
      "<e><pathname>never.avi</pathname><duration>0</duration><repeat>0</repeat></e>"
      "<e><duration>10</duration></e>"
      "</playlist>");
  const std::vector<PlaylistEntry> entries = ReadPlaylist(playlist, "videos/");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].path, "videos/twice.avi");
  EXPECT_EQ(entries[0].play, -2) << "two passes";
  EXPECT_EQ(entries[1].play, 30) << "thirty seconds";

  EXPECT_EQ(DisplayContentBoxCells(80, 60), (CellRect{36, 6, 44, 48}));
  EXPECT_EQ(DisplayContentBoxCells(60, 80), (CellRect{27, 8, 33, 64}));
}

TEST(VideoWindowRules, TwentyLinesWhereTwelveFitShowTheLastElevenUnderDots) {
  SMLnode content("display");
  for (int n = 1; n <= 20; ++n) {
    SMLnode& line = content.AddElement("line");
    line.AddText("left", "item " + std::to_string(n));
    line.AddText("right", std::to_string(n) + ".00");
  }
  const ContentRows shown = DisplayContentRows(content, 12);
  EXPECT_TRUE(shown.ellipsis);
  ASSERT_EQ(shown.lines.size(), 11u);
  EXPECT_THAT(shown.lines.front(), Pair("item 10", "10.00"));
  EXPECT_THAT(shown.lines.back(), Pair("item 20", "20.00"));
  EXPECT_FALSE(DisplayContentRows(content, 20).ellipsis);
  EXPECT_EQ(DisplayContentRows(content, 20).lines.size(), 20u);
}

class VideoWindow : public testing::Test {
 protected:
  VideoWindow() {
    site.Write("files/video/playlist.xml",
               "<playlist><e><pathname>clip.avi</pathname><repeat>5</repeat></e></playlist>");
    EXPECT_TRUE(WriteVideoClip((site.path() / "files/video/clip.avi").string(), 30));
    InitVideoWindowState();
  }
  ~VideoWindow() override {
    while (VideoWindowHolds() > 0) ScreenSaverResume();
    CustomerDisplayReceiveContent(std::nullopt);
    FreeVideoWindowState();
  }
  // Time passes in the steps of the window's tasks.
  void Pass(Operator& screen, int milliseconds) {
    for (int elapsed = 0; elapsed < milliseconds; elapsed += 20) screen.LetTimePass(clock, 20);
  }
  // The grey of the video at the left of the screen, where the box never comes.
  static int LeftGrey() { return GreyAt(12); }
  // The green of the screen at that percentage of its width, half-way down.
  static int GreyAt(int percent) {
    const gtrl_bitmap& frame = FrameBitmap();
    return frame.GetPixelRGB({frame.width() * percent / 100, frame.height() / 2}).green;
  }

  TemporarySite site;
  TestClock clock;
};

TEST_F(VideoWindow, TheGraphicalDisplaysBoxSlidesInOverThePlayingClipAndAKeyClosesIt) {
  // The graphical display holds the window while it runs.
  ScreenSaverSuspend();
  SMLnode content("display");
  for (int n = 1; n <= 20; ++n) {
    SMLnode& line = content.AddElement("line");
    line.AddText("left", "Coffee");
    line.AddText("right", "0.80");
  }
  const std::string tree = content.Serialize(SmlForm::kBinary);
  Bytes body{0};
  body.insert(body.end(), tree.begin(), tree.end());
  CustomerDisplayReceiveContent(ByteSpan(body));

  Operator screen([] { ShowDisplayContentWindow(); });
  EXPECT_EQ(screen.Title(), "Video Screensaver");
  EXPECT_TRUE(IsVideoScreenSaverActive());
  EXPECT_GT(DisplayContentBoxOffset(), 0) << "it starts slid out";
  Pass(screen, 200);
  EXPECT_EQ(GreyAt(72), LeftGrey()) << "only the handle shows at the right edge";
  const int first = LeftGrey();
  Pass(screen, 500);
  EXPECT_NE(LeftGrey(), first) << "the clip plays on";
  // One cell every 40 ms, from where only the handle shows.
  Pass(screen, 4000);
  EXPECT_EQ(DisplayContentBoxOffset(), 0) << "slid in";
  // The box covers the right 55 % of the screen, and the clip shows beside it.
  EXPECT_EQ(GreyAt(40), LeftGrey());
  EXPECT_NE(GreyAt(50), LeftGrey());
  EXPECT_NE(GreyAt(72), LeftGrey());

  screen.PressKey(key::kEnter);
  EXPECT_TRUE(screen.Finished());
  EXPECT_FALSE(KeyWaiting()) << "the key was taken";
  EXPECT_FALSE(IsVideoScreenSaverActive());
}

TEST_F(VideoWindow, TheScreenSaverPlaysWhileNothingHoldsItOpenElse) {
  Operator screen([] { RunVideoScreenSaver(); });
  EXPECT_EQ(screen.Title(), "Video Screensaver");
  Pass(screen, 300);
  EXPECT_GT(LeftGrey(), 20) << "a frame of the clip shows";
  screen.Touch({10, 10});
  EXPECT_TRUE(screen.Finished());
  EXPECT_EQ(VideoWindowHolds(), 0);
}

}  // namespace
