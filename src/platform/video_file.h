#pragma once

// A video file, decoded frame by frame by the system's media libraries: whatever they play is
// played, and a file they cannot read does not open. Frames come out scaled to the size asked
// for, as BGRx pixels (the screen's layout), each with its time from the start.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct VideoFrame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgrx;  // Four bytes a pixel, row by row.
  double seconds = 0;              // From the start of the file.
};

class VideoFile {
 public:
  // Null when the file is missing or holds no video stream that can be decoded.
  static std::unique_ptr<VideoFile> Open(const std::string& path);
  VideoFile(const VideoFile&) = delete;
  VideoFile& operator=(const VideoFile&) = delete;
  ~VideoFile();

  // The next frame at that size; none at the end of the file or on a damaged stream.
  std::optional<VideoFrame> NextFrame(int width, int height);
  // Back to the first frame, for another pass.
  bool Rewind();
  int width() const;
  int height() const;

 private:
  struct Decoder;
  explicit VideoFile(std::unique_ptr<Decoder> decoder);
  std::unique_ptr<Decoder> decoder_;
};

}  // namespace platform
