#include "network/net_frame.h"

namespace {

// What the reference-count word carries on the wire: the count of a frame just created.
constexpr std::uint16_t kSentReferenceCount = 1;

}  // namespace

Bytes EncodeNetHeader(const NetFrameHeader& header) {
  ByteWriter writer;
  writer.U16(header.version)
      .U16(kSentReferenceCount)
      .I16(static_cast<std::int16_t>(header.source))
      .I16(static_cast<std::int16_t>(header.destination))
      .I32(header.body_size);
  return writer.Take();
}

NetFrameHeader DecodeNetHeader(ByteSpan bytes) {
  ByteReader reader(bytes);
  NetFrameHeader header;
  header.version = reader.U16();
  reader.Skip(2);  // The sender's reference count means nothing here.
  header.source = reader.I16();
  header.destination = reader.I16();
  header.body_size = reader.I32();
  return header;
}

NetFramePtr NetFrame::Create(int source, int destination, ByteSpan body) {
  auto frame = std::make_shared<NetFrame>();
  frame->header_ = {kNetFrameVersion, source, destination, static_cast<std::int32_t>(body.size())};
  frame->wire_ = EncodeNetHeader(frame->header_);
  frame->wire_.insert(frame->wire_.end(), body.begin(), body.end());
  return frame;
}

NetFramePtr NetFrame::Received(ByteSpan header, ByteSpan body) {
  auto frame = std::make_shared<NetFrame>();
  frame->header_ = DecodeNetHeader(header);
  frame->wire_.assign(header.begin(), header.end());
  frame->wire_.insert(frame->wire_.end(), body.begin(), body.end());
  return frame;
}
