/*
 * Writes a short clip of five grey frames, then opens and decodes it through platform::VideoFile.
 * NextFrame scales to the size asked for and returns nothing at the end; Rewind makes the clip
 * start again. Files that cannot be played yield a null pointer from Open.
 */
#include "platform/video_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/temporary_site.h"
#include "support/video_clip.h"

namespace {

TEST(VideoFile, AClipIsDecodedFrameByFrameScaledAndAgainAfterARewind) {
  const TemporaryFolder folder;
  const std::string path = (folder.path() / "clip.avi").string();
  ASSERT_TRUE(WriteVideoClip(path, 5));
  const std::unique_ptr<platform::VideoFile> video = platform::VideoFile::Open(path);
  ASSERT_TRUE(video);
  EXPECT_EQ(video->width(), 32);
  EXPECT_EQ(video->height(), 24);
  for (int n = 0; n < 5; ++n) {
    const std::optional<platform::VideoFrame> frame = video->NextFrame(16, 12);
    ASSERT_TRUE(frame) << n;
    EXPECT_EQ(frame->width, 16);
    EXPECT_EQ(frame->bgrx.size(), 16u * 12 * 4);
    EXPECT_NEAR(frame->seconds, n * 0.1, 1e-6);
    // Frame n is a grey of luma n x 40, which the video range spreads over 16 to 235, give or
    // take the compression.
    const double expected = std::clamp((n * 40 - 16) * 255.0 / 219, 0.0, 255.0);
    // The index picks the green byte of the pixel in row 6, column 8, at 4 bytes a pixel: 104 x 4
    // + 1 = 417. Frame 3 has luma 120, so about 121 is expected; frame 0 would come to -18.6 and
    // is clamped to 0.
    EXPECT_NEAR(frame->bgrx[(6 * 16 + 8) * 4 + 1], expected, 8) << n;
  }
  EXPECT_FALSE(video->NextFrame(16, 12)) << "the end of the clip";
  ASSERT_TRUE(video->Rewind());
  const std::optional<platform::VideoFrame> again = video->NextFrame(16, 12);
  ASSERT_TRUE(again);
  EXPECT_NEAR(again->seconds, 0, 1e-6);
}

TEST(VideoFile, WhatTheLibrariesCannotPlayDoesNotOpen) {
  const TemporaryFolder folder;
  folder.Write("noise.avi", "RIFF this is no video at all");
  EXPECT_FALSE(platform::VideoFile::Open((folder.path() / "noise.avi").string()));
  EXPECT_FALSE(platform::VideoFile::Open((folder.path() / "missing.avi").string()));
}

}  // namespace
