#pragma once

// How the two ends of a connection of the terminals' port prove that they belong to the same site,
// and how every frame after that is sealed. Both ends hold the site key (config/site-key), drawn
// when the site was made and copied with it to each terminal; it never travels.
//
// The hello is three frames of type HELLO (16), before anything else:
//   terminal to server  u8 16, u8 1, the terminal's challenge T (32 random bytes)
//   server to terminal  u8 16, u8 2, the server's challenge S, HMAC(key, "server", T, S, n)
//   terminal to server  u8 16, u8 3, HMAC(key, "terminal", T, S, n)
// n is the terminal's number, the source of its frames. Each end draws its challenge afresh for
// the connection, so an answer recorded on another one proves nothing, and each proves that its
// own end holds the key. From then on every frame is followed by its 32-byte seal: HMAC(direction
// key, sequence, header, body). The direction keys are HMAC(key, "terminal frames" or "server
// frames", T, S), and the sequence counts the frames of that direction from 0, so that a frame can
// be neither forged, nor replayed, nor put in another order.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/bytes.h"
#include "core/digest.h"

inline constexpr std::string_view kSiteKeyFile = "config/site-key";
// A site key is at least this long: 64 hexadecimal digits make the 32 bytes that new sites draw.
inline constexpr std::size_t kShortestSiteKey = 16;
inline constexpr std::size_t kChallengeSize = 32;
inline constexpr std::size_t kProofSize = 32;
inline constexpr std::size_t kSealSize = 32;
// The largest body that a connection may send before it has proved the key: a hello.
inline constexpr std::int32_t kMaxHelloBodySize = 2 + kChallengeSize + kProofSize;

// The key of this terminal's site, from its own disk; nothing when it is missing or is not a key.
std::optional<Bytes> ReadSiteKey();
// The key that the file holds: hexadecimal digits, blanks around them aside.
std::optional<Bytes> ParseSiteKey(std::string_view text);

enum class HelloStep : std::uint8_t { kChallenge = 1, kAnswer = 2, kProof = 3 };

// The seals of one proven connection, seen from one of its ends.
class LinkSeal {
 public:
  LinkSeal(ByteSpan key, ByteSpan terminal_challenge, ByteSpan server_challenge,
           bool terminal_side);

  // The seal of the next frame sent: its header and body as they travel.
  Sha256Digest Seal(ByteSpan wire);
  // Whether the seal is that of the next frame expected.
  [[nodiscard]] bool Check(ByteSpan wire, ByteSpan seal);

 private:
  HmacSha256Key sending_;
  HmacSha256Key receiving_;
  std::uint64_t sent_ = 0;
  std::uint64_t received_ = 0;
};

// The terminal's end of the hello.
class TerminalHello {
 public:
  TerminalHello(ByteSpan key, int terminal);

  // The body of the first frame.
  Bytes Challenge() const;
  // The server's answer: the body of the proof to send back, once the server proved the key.
  std::optional<Bytes> Answer(ByteSpan body);
  // After an answer: the seals of the connection.
  LinkSeal Seals() const;

 private:
  Bytes key_;
  int terminal_;
  Bytes own_;
  Bytes server_;
};

// The server's end of the hello, for one connection.
class ServerHello {
 public:
  explicit ServerHello(ByteSpan key);

  // The terminal's challenge: the body of the answer. Nothing for another frame, or a second one.
  std::optional<Bytes> Answer(ByteSpan body, int terminal);
  // The terminal's proof: the seals of the connection once it holds. The terminal must be the one
  // that sent the challenge.
  std::optional<LinkSeal> Check(ByteSpan body, int terminal);

 private:
  Bytes key_;
  std::optional<int> terminal_;
  Bytes own_;
  Bytes terminal_challenge_;
};
