/*
 * Checks how a byte stream is put back together into network frames, and how message bodies are
 * named for the log. The stream tests build wire bytes, feed them to a FrameAssembler and gather
 * what its callback receives: the frame, whether it is valid, and the seal bytes behind it. Feed
 * answers false when a header gives a body size out of range. The log test needs no stream, only
 * bodies that begin with their type byte.
 */
#include <gtest/gtest.h>

#include "network/frame_assembler.h"
#include "network/lock_message.h"
#include "network/message_log.h"

namespace {

std::vector<NetFramePtr> FeedInChunks(FrameAssembler& assembler, ByteSpan bytes,
                                      std::size_t chunk) {
  std::vector<NetFramePtr> frames;
  for (std::size_t at = 0; at < bytes.size(); at += chunk) {
    // EXPECT and not ASSERT, as a fatal assertion cannot be used in a function that returns a
    // value. The last piece is cut to the bytes that are left, so subspan stays within the stream.
    EXPECT_TRUE(assembler.Feed(bytes.subspan(at, std::min(chunk, bytes.size() - at)),
                               [&](const NetFramePtr& frame, bool valid, ByteSpan) {
                                 EXPECT_TRUE(valid);
                                 frames.push_back(frame);
                                 return true;
                               }));
  }
  return frames;
}

TEST(NetFrames, AreReassembledHoweverTheStreamIsCut) {
  Bytes stream;
  for (int i = 0; i < 3; ++i) {
    // Bodies of 1, 21 and 41 bytes, filled with 22, 23 and 24. The first byte of a body is its
    // type, hence the check for 22 + i below.
    const Bytes body(static_cast<std::size_t>(i * 20 + 1), static_cast<std::uint8_t>(22 + i));
    const NetFramePtr frame = NetFrame::Create(2, i, body);
    stream.insert(stream.end(), frame->wire().begin(), frame->wire().end());
  }
  // Single bytes split every header, while the whole stream at once brings all three frames in one
  // Feed.
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{5}, std::size_t{13}, stream.size()}) {
    FrameAssembler assembler;
    const std::vector<NetFramePtr> frames = FeedInChunks(assembler, stream, chunk);
    ASSERT_EQ(frames.size(), 3u) << "chunks of " << chunk;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(frames[i]->source(), 2);
      EXPECT_EQ(frames[i]->destination(), i);
      EXPECT_EQ(frames[i]->body().size(), static_cast<std::size_t>(i * 20 + 1));
      EXPECT_EQ(frames[i]->type(), 22 + i);
    }
  }
}

TEST(NetFrames, ASealedFrameComesWithItsSealHoweverTheStreamIsCut) {
  const Bytes seal(32, 0xee);
  Bytes stream;
  for (int i = 0; i < 2; ++i) {
    const NetFramePtr frame = NetFrame::Create(2, 1, Bytes(static_cast<std::size_t>(i + 1), 7));
    stream.insert(stream.end(), frame->wire().begin(), frame->wire().end());
    stream.insert(stream.end(), seal.begin(), seal.end());
  }
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, stream.size()}) {
    FrameAssembler assembler;
    // The assembler has to be told the seal's length, since the frame's own bytes are made without
    // it.
    assembler.Expect(kMaxNetBodySize, seal.size());
    std::vector<std::pair<std::size_t, Bytes>> frames;
    for (std::size_t at = 0; at < stream.size(); at += chunk) {
      const ByteSpan piece = ByteSpan(stream).subspan(at, std::min(chunk, stream.size() - at));
      ASSERT_TRUE(assembler.Feed(piece, [&](const NetFramePtr& frame, bool, ByteSpan got) {
        // The span only views the seal, so its bytes are copied to outlast the callback.
        frames.emplace_back(frame->body().size(), Bytes(got.begin(), got.end()));
        return true;
      }));
    }
    EXPECT_EQ(frames, (std::vector<std::pair<std::size_t, Bytes>>{{1, seal}, {2, seal}}))
        << "chunks of " << chunk;
  }
  // Before the hello is over, a body bigger than a hello ends the stream at its header.
  FrameAssembler hello;
  // The header below announces 67 bytes, one over this limit, and no body follows it, so the
  // header alone must be enough to refuse.
  hello.Expect(66, 0);
  EXPECT_FALSE(hello.Feed(EncodeNetHeader({.source = 2, .destination = 1, .body_size = 67}),
                          [](const NetFramePtr&, bool, ByteSpan) { return true; }));
}

TEST(NetFrames, AHeaderOfImpossibleSizeEndsTheStream) {
  for (const std::int32_t size : {-1, kMaxNetBodySize + 1}) {
    FrameAssembler assembler;
    const Bytes header = EncodeNetHeader({.source = 2, .destination = 1, .body_size = size});
    EXPECT_FALSE(assembler.Feed(header, [](const NetFramePtr&, bool, ByteSpan) { return true; }))
        << size;
  }
}

TEST(NetFrames, AnotherVersionIsReadWholeAndMarked) {
  FrameAssembler assembler;
  Bytes stream =
      EncodeNetHeader({.version = 0x0104, .source = 2, .destination = 1, .body_size = 3});
  stream.insert(stream.end(), {1, 2, 3});
  const NetFramePtr good = NetFrame::Create(2, 1, Bytes{7});
  // The good frame starts right after the three body bytes of the other version. If more or fewer
  // of them were consumed, its header would be read from the wrong place.
  stream.insert(stream.end(), good->wire().begin(), good->wire().end());
  std::vector<bool> validity;
  ASSERT_TRUE(assembler.Feed(stream, [&](const NetFramePtr&, bool valid, ByteSpan) {
    validity.push_back(valid);
    return true;
  }));
  EXPECT_EQ(validity, (std::vector<bool>{false, true}));
}

TEST(NetMessageLog, NamesLocksAndCounters) {
  EXPECT_EQ(NetMessageTypeText(EncodeLockMessage({NetMessageType::kRequestLock, "MESA12", 0})),
            "REQUEST_LOCK(MESA12)");
  EXPECT_EQ(EncodeLockMessage({NetMessageType::kRequestLock, "MESA12", 0}).size(), 36u);
  const Bytes request = {32, 1, 0, 0, '0', '0', '1', 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(NetMessageTypeText(request), "SERIAL_NUMBER_REQUEST(0,1)");
  // The value starts at offset 10 with its lowest byte first, so 5, 0, 0, 0 reads as 5.
  const Bytes reply = {33, 1, 0, 0, '0', '0', '1', 0, 0, 0, 5, 0, 0, 0};
  EXPECT_EQ(NetMessageTypeText(reply), "SERIAL_NUMBER_REPLY(0,1)=5");
  EXPECT_EQ(NetMessageTypeText(Bytes{38}), "RECORD_CHANGE");
  EXPECT_EQ(NetMessageTypeText(Bytes{77}), "UNKNOWN");
  EXPECT_EQ(NetMessageTypeText(Bytes{9}), "UNKNOWN");
}

}  // namespace
