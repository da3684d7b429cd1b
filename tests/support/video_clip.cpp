/*
 * Encodes flat grey pictures as MPEG-4 video and writes them into a media file, whose container is
 * picked from the path's ending. WriteVideoClip sets up the muxer and the encoder, then feeds one
 * frame at a time and calls Drain after it, which moves finished packets into the file. The flag
 * `ok` carries the outcome from step to step, so that after a failure the later work is skipped
 * while the release at the end still runs.
 */
#include "support/video_clip.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

namespace {

constexpr int kWidth = 32;
constexpr int kHeight = 24;
constexpr int kRate = 10;

bool Drain(AVCodecContext* codec, AVFormatContext* format, AVStream* stream, AVPacket* packet) {
  for (;;) {
    const int received = avcodec_receive_packet(codec, packet);
    // Both are normal ends: the encoder wants another frame, or has been flushed.
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
    if (received < 0) return false;
    // The muxer may change the stream's time base when it writes the header. With one of 1/1000,
    // frame 3 goes from 3 tenths to 300.
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    if (av_interleaved_write_frame(format, packet) < 0) return false;
  }
}

}  // namespace

bool WriteVideoClip(const std::string& path, int frames) {
  AVFormatContext* format = nullptr;
  if (avformat_alloc_output_context2(&format, nullptr, nullptr, path.c_str()) < 0) return false;
  const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  AVStream* stream = encoder ? avformat_new_stream(format, nullptr) : nullptr;
  AVCodecContext* codec = encoder ? avcodec_alloc_context3(encoder) : nullptr;
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  bool ok = stream && codec && frame && packet;
  if (ok) {
    codec->width = kWidth;
    codec->height = kHeight;
    codec->time_base = {1, kRate};
    codec->framerate = {kRate, 1};
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->gop_size = 1;
    // Such containers hold the codec's headers once for the whole file, and the encoder must know
    // it before it is opened.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    ok = avcodec_open2(codec, encoder, nullptr) == 0 &&
         avcodec_parameters_from_context(stream->codecpar, codec) >= 0;
    stream->time_base = codec->time_base;
  }
  ok = ok && avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 &&
       avformat_write_header(format, nullptr) >= 0;
  if (ok) {
    frame->format = codec->pix_fmt;
    frame->width = kWidth;
    frame->height = kHeight;
    ok = av_frame_get_buffer(frame, 0) >= 0;
  }
  for (int n = 0; ok && n < frames; ++n) {
    // The encoder may still hold the last picture's buffer, so it must not be overwritten in
    // place.
    ok = av_frame_make_writable(frame) >= 0;
    // The shade wraps round: frame 6 has 240, frame 7 has 280 % 256 = 24.
    const int grey = n * 40 % 256;
    for (int y = 0; ok && y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) frame->data[0][y * frame->linesize[0] + x] = grey;
    }
    // In YUV420P the two colour planes have half the width and height, and 128 in both means no
    // colour.
    for (int y = 0; ok && y < kHeight / 2; ++y) {
      for (int x = 0; x < kWidth / 2; ++x) {
        frame->data[1][y * frame->linesize[1] + x] = 128;
        frame->data[2][y * frame->linesize[2] + x] = 128;
      }
    }
    frame->pts = n;
    ok = ok && avcodec_send_frame(codec, frame) >= 0 && Drain(codec, format, stream, packet);
  }
  // A null frame makes the encoder give up the packets it still holds; they must be written before
  // the trailer.
  ok = ok && avcodec_send_frame(codec, nullptr) >= 0 && Drain(codec, format, stream, packet) &&
       av_write_trailer(format) == 0;
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&codec);
  // Freeing the context does not close the file, so this comes first.
  if (format && format->pb) avio_closep(&format->pb);
  avformat_free_context(format);
  return ok;
}
