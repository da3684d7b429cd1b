/*
 * Lets a terminal and the server prove to each other that they hold the same site key, then seals
 * the frames that follow. The terminal sends its Challenge, ServerHello::Answer returns the
 * server's challenge and proof, TerminalHello::Answer checks that and returns the terminal's
 * proof, and ServerHello::Check accepts it. Each side then builds a LinkSeal from the key and both
 * challenges. The key itself is never put in a message.
 */
#include "network/site_link.h"

#include "core/encoding.h"
#include "core/file.h"
#include "core/text.h"
#include "network/message_types.h"

namespace {

constexpr std::string_view kServerRole = "server";
constexpr std::string_view kTerminalRole = "terminal";
constexpr std::string_view kServerFrames = "server frames";
constexpr std::string_view kTerminalFrames = "terminal frames";

Bytes Number(int terminal) {
  ByteWriter writer;
  writer.I16(static_cast<std::int16_t>(terminal));
  return writer.Take();
}

Sha256Digest Proof(ByteSpan key, std::string_view role, ByteSpan terminal_challenge,
                   ByteSpan server_challenge, int terminal) {
  // The role keeps one side's proof from passing as the other's, and the number ties the proof to
  // one terminal. Both sides must give the terminal's challenge first, or their results differ.
  return HmacSha256(key, {AsBytes(role), terminal_challenge, server_challenge, Number(terminal)});
}

Bytes HelloBody(HelloStep step, std::initializer_list<ByteSpan> fields) {
  ByteWriter writer;
  writer.U8(TypeByte(NetMessageType::kHello)).U8(static_cast<std::uint8_t>(step));
  for (const ByteSpan field : fields) writer.Append(field);
  return writer.Take();
}

// The fields of a hello of that step and size; nothing for anything else.
std::optional<ByteSpan> HelloFields(ByteSpan body, HelloStep step, std::size_t size) {
  // The size must match exactly, two bytes of header and the fields, so callers can split the
  // fields without further checks.
  if (body.size() != 2 + size || body[0] != TypeByte(NetMessageType::kHello) ||
      body[1] != static_cast<std::uint8_t>(step)) {
    return std::nullopt;
  }
  return body.subspan(2);
}

Sha256Digest FrameKey(ByteSpan key, std::string_view direction, ByteSpan terminal_challenge,
                      ByteSpan server_challenge) {
  // Each direction has a key of its own, so a frame does not check as one that came from the other
  // side. The two challenges make the keys differ from one connection to the next.
  return HmacSha256(key, {AsBytes(direction), terminal_challenge, server_challenge});
}

}  // namespace

std::optional<Bytes> ReadSiteKey() {
  const std::optional<std::string> text = ReadWholeFile(kSiteKeyFile, FileFlag::kLocal);
  return text ? ParseSiteKey(*text) : std::nullopt;
}

std::optional<Bytes> ParseSiteKey(std::string_view text) {
  std::optional<Bytes> key = ParseHexText(StrTrim(text));
  // The length is counted in bytes after decoding, so the text needs two hex digits for each. Text
  // that is not hex also gives nothing.
  if (!key || key->size() < kShortestSiteKey) return std::nullopt;
  return key;
}

LinkSeal::LinkSeal(ByteSpan key, ByteSpan terminal_challenge, ByteSpan server_challenge,
                   bool terminal_side)
    : sending_(FrameKey(key, terminal_side ? kTerminalFrames : kServerFrames, terminal_challenge,
                        server_challenge)),
      receiving_(FrameKey(key, terminal_side ? kServerFrames : kTerminalFrames, terminal_challenge,
                          server_challenge)) {}

Sha256Digest LinkSeal::Seal(ByteSpan wire) {
  ByteWriter sequence;
  // The frame's number is signed before its bytes but not sent, so both sides must count alike.
  // Seal must be called once for each frame, in the order of sending.
  sequence.I64(static_cast<std::int64_t>(sent_++));
  return sending_.Sign({sequence.bytes(), wire});
}

bool LinkSeal::Check(ByteSpan wire, ByteSpan seal) {
  ByteWriter sequence;
  // Counted even when the check fails. A frame that is lost, repeated or out of order therefore
  // fails, and the numbers no longer agree for those after it.
  sequence.I64(static_cast<std::int64_t>(received_++));
  const Sha256Digest expected = receiving_.Sign({sequence.bytes(), wire});
  return SameSecret(ByteSpan(expected), seal);
}

// The challenge is drawn once for each object, so each connection needs a new TerminalHello.
TerminalHello::TerminalHello(ByteSpan key, int terminal)
    : key_(key.begin(), key.end()), terminal_(terminal), own_(RandomBytes(kChallengeSize)) {}

Bytes TerminalHello::Challenge() const { return HelloBody(HelloStep::kChallenge, {own_}); }

std::optional<Bytes> TerminalHello::Answer(ByteSpan body) {
  const std::optional<ByteSpan> fields =
      HelloFields(body, HelloStep::kAnswer, kChallengeSize + kProofSize);
  // server_ is filled only by an answer that passed, so a second answer after that is refused.
  if (!fields || !server_.empty()) return std::nullopt;
  const ByteSpan challenge = fields->first(kChallengeSize);
  const Sha256Digest expected = Proof(key_, kServerRole, own_, challenge, terminal_);
  if (!SameSecret(ByteSpan(expected), fields->subspan(kChallengeSize))) return std::nullopt;
  // Kept only after the proof has matched, as Seals builds the frame keys from it.
  server_.assign(challenge.begin(), challenge.end());
  return HelloBody(HelloStep::kProof, {Proof(key_, kTerminalRole, own_, server_, terminal_)});
}

// To be called only after Answer has returned a proof; before that, server_ is empty and the keys
// would not match the server's.
LinkSeal TerminalHello::Seals() const { return LinkSeal(key_, own_, server_, true); }

ServerHello::ServerHello(ByteSpan key)
    : key_(key.begin(), key.end()), own_(RandomBytes(kChallengeSize)) {}

std::optional<Bytes> ServerHello::Answer(ByteSpan body, int terminal) {
  const std::optional<ByteSpan> fields = HelloFields(body, HelloStep::kChallenge, kChallengeSize);
  // A further challenge is refused while the first one still waits for its proof.
  if (!fields || terminal_) return std::nullopt;
  terminal_ = terminal;
  terminal_challenge_.assign(fields->begin(), fields->end());
  return HelloBody(HelloStep::kAnswer,
                   {own_, Proof(key_, kServerRole, terminal_challenge_, own_, terminal)});
}

std::optional<LinkSeal> ServerHello::Check(ByteSpan body, int terminal) {
  const std::optional<ByteSpan> fields = HelloFields(body, HelloStep::kProof, kProofSize);
  // The proof must come for the terminal that sent the challenge. Without a challenge before it,
  // terminal_ is empty, compares unequal and the proof is refused.
  if (!fields || terminal_ != terminal) return std::nullopt;
  const Sha256Digest expected = Proof(key_, kTerminalRole, terminal_challenge_, own_, terminal);
  // One proof a connection: whatever follows is refused.
  terminal_.reset();
  if (!SameSecret(ByteSpan(expected), *fields)) return std::nullopt;
  return LinkSeal(key_, terminal_challenge_, own_, false);
}
