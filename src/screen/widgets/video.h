#pragma once

// A video area: plays one video file at a time, scaled to fill the widget, each frame shown when
// its time has come by the tick clock. Black while nothing plays. The window that holds it calls
// Advance as it waits.

#include <memory>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "screen/bitmap.h"
#include "screen/grob.h"

namespace platform {
class VideoFile;
}

class WVideo : public Grob {
 public:
  using Place = CellRect;

  WVideo(ParentWindow parent, CellRect place);
  ~WVideo() override;

  // A positive `play` plays the file for that many seconds, passing through it again as needed;
  // a negative one plays that many passes. An empty path, or a file that cannot be played,
  // stops what plays.
  void Play(std::string_view path, int play);
  bool playing() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }
  // Frames shown since the last Play.
  int frames_shown() const { return frames_shown_; }

  // Shows the frame that is due, and ends the video when its time or passes are over.
  void Advance();

 private:
  void Draw(gtrl_bitmap& bitmap, PixelRect area) const override;
  void Stop();
  bool TakeNextFrame();

  std::unique_ptr<platform::VideoFile> file_;
  std::string path_;
  gtrl_bitmap shown_;
  gtrl_bitmap next_;
  double next_seconds_ = 0;
  bool has_next_ = false;
  Ticks started_ = 0;       // Of the whole play.
  Ticks pass_started_ = 0;  // Of the pass through the file.
  int seconds_ = 0;         // 0 when passes count.
  int passes_left_ = 0;
  int frames_shown_ = 0;
};
