/*
 * Plays a file by holding one frame on show and one in waiting. TakeNextFrame fills next_, and
 * Advance swaps it into shown_ once its time in the pass has come, so playing goes on only while
 * Advance is called.
 */
#include "screen/widgets/video.h"

#include "platform/video_file.h"

WVideo::WVideo(ParentWindow parent, CellRect place) : Grob(parent, place) {}

WVideo::~WVideo() = default;

void WVideo::Stop() {
  file_.reset();
  path_.clear();
  has_next_ = false;
  Invalidate();
}

void WVideo::Play(std::string_view path, int play) {
  Stop();
  frames_shown_ = 0;
  // Stop keeps the last frame, so it is emptied here to leave the area black until the first new
  // one is due.
  shown_ = gtrl_bitmap();
  if (path.empty() || play == 0) return;
  file_ = platform::VideoFile::Open(std::string(path));
  if (!file_) return;
  path_ = path;
  // Just one of the two limits is set: 30 gives 30 seconds, -2 gives two passes.
  seconds_ = play > 0 ? play : 0;
  passes_left_ = play < 0 ? -play : 0;
  started_ = pass_started_ = TickClock();
  if (!TakeNextFrame()) Stop();
}

bool WVideo::TakeNextFrame() {
  const PixelRect pixels = area();
  const std::optional<platform::VideoFrame> frame =
      file_->NextFrame(std::max(pixels.width, 1), std::max(pixels.height, 1));
  // A frame that next_ cannot take counts as the end of the pass, just like no frame at all.
  has_next_ = frame.has_value() &&
              next_.Reset(frame->width, frame->height, PixelFormat::kBgrx, ByteSpan(frame->bgrx));
  if (has_next_) next_seconds_ = frame->seconds;
  return has_next_;
}

void WVideo::Advance() {
  if (!file_) return;
  const Ticks now = TickClock();
  if (seconds_ > 0 && now - started_ >= Ticks{seconds_} * kTicksPerSecond) {
    Stop();
    return;
  }
  bool changed = false;
  // Frames whose time has passed are shown in turn; only the last one stays.
  while (has_next_ && static_cast<double>(now - pass_started_) / kTicksPerSecond >= next_seconds_) {
    std::swap(shown_, next_);
    ++frames_shown_;
    changed = true;
    if (TakeNextFrame()) continue;
    // The end of a pass.
    if (seconds_ == 0 && --passes_left_ <= 0) {
      Invalidate();
      Stop();
      return;
    }
    if (!file_->Rewind() || !TakeNextFrame()) {
      Stop();
      return;
    }
    // Frame times count from the start of a pass, so the clock starts again. Leaving the loop puts
    // off the new pass to the next call; otherwise a file whose frames all have time 0 would hold
    // a play counted in seconds here for good.
    pass_started_ = now;
    break;
  }
  if (changed) Invalidate();
}

void WVideo::Draw(gtrl_bitmap& bitmap, PixelRect area) const {
  const PixelRect whole = this->area();
  bitmap.FillRect(area, Rgb{});
  if (shown_.empty()) return;
  bitmap.BlitStretch(whole, shown_, shown_.bounds());
}
