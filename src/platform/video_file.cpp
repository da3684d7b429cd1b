#include "platform/video_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstring>

namespace platform {

struct VideoFile::Decoder {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  int stream = -1;
  bool draining = false;

  ~Decoder() {
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }

  // The next decoded picture into `frame`; false at the end.
  bool Decode() {
    for (;;) {
      const int received = avcodec_receive_frame(codec, frame);
      if (received == 0) return true;
      if (received != AVERROR(EAGAIN) || draining) return false;
      const int read = av_read_frame(format, packet);
      if (read < 0) {
        // The end of the file: what the decoder still holds comes out.
        draining = true;
        if (avcodec_send_packet(codec, nullptr) < 0) return false;
        continue;
      }
      const bool ours = packet->stream_index == stream;
      const int sent = ours ? avcodec_send_packet(codec, packet) : 0;
      av_packet_unref(packet);
      if (sent < 0 && sent != AVERROR(EAGAIN)) return false;
    }
  }
};

VideoFile::VideoFile(std::unique_ptr<Decoder> decoder) : decoder_(std::move(decoder)) {}
VideoFile::~VideoFile() = default;

std::unique_ptr<VideoFile> VideoFile::Open(const std::string& path) {
  auto decoder = std::make_unique<Decoder>();
  if (avformat_open_input(&decoder->format, path.c_str(), nullptr, nullptr) != 0) return nullptr;
  if (avformat_find_stream_info(decoder->format, nullptr) < 0) return nullptr;
  const AVCodec* codec = nullptr;
  decoder->stream = av_find_best_stream(decoder->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (decoder->stream < 0 || codec == nullptr) return nullptr;
  decoder->codec = avcodec_alloc_context3(codec);
  if (decoder->codec == nullptr) return nullptr;
  const AVStream* stream = decoder->format->streams[decoder->stream];
  if (avcodec_parameters_to_context(decoder->codec, stream->codecpar) < 0) return nullptr;
  if (avcodec_open2(decoder->codec, codec, nullptr) < 0) return nullptr;
  decoder->frame = av_frame_alloc();
  decoder->packet = av_packet_alloc();
  if (decoder->frame == nullptr || decoder->packet == nullptr) return nullptr;
  return std::unique_ptr<VideoFile>(new VideoFile(std::move(decoder)));
}

std::optional<VideoFrame> VideoFile::NextFrame(int width, int height) {
  Decoder& d = *decoder_;
  if (width <= 0 || height <= 0 || !d.Decode()) return std::nullopt;
  const AVFrame& picture = *d.frame;
  if (picture.width <= 0 || picture.height <= 0) return std::nullopt;
  d.scaler = sws_getCachedContext(d.scaler, picture.width, picture.height,
                                  static_cast<AVPixelFormat>(picture.format), width, height,
                                  AV_PIX_FMT_BGR0, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (d.scaler == nullptr) return std::nullopt;
  VideoFrame frame{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4), 0};
  std::uint8_t* planes[4] = {frame.bgrx.data(), nullptr, nullptr, nullptr};
  int strides[4] = {width * 4, 0, 0, 0};
  if (sws_scale(d.scaler, picture.data, picture.linesize, 0, picture.height, planes, strides) <=
      0) {
    return std::nullopt;
  }
  const AVRational base = d.format->streams[d.stream]->time_base;
  const std::int64_t stamp =
      picture.best_effort_timestamp != AV_NOPTS_VALUE ? picture.best_effort_timestamp : 0;
  const std::int64_t start = d.format->streams[d.stream]->start_time;
  frame.seconds = (stamp - (start != AV_NOPTS_VALUE ? start : 0)) * av_q2d(base);
  return frame;
}

bool VideoFile::Rewind() {
  Decoder& d = *decoder_;
  if (av_seek_frame(d.format, d.stream, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
  avcodec_flush_buffers(d.codec);
  d.draining = false;
  return true;
}

int VideoFile::width() const { return decoder_->codec->width; }
int VideoFile::height() const { return decoder_->codec->height; }

}  // namespace platform
