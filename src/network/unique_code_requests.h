#pragma once

// The server's side of unique codes: the counter of each day-and-meal key, the register of the
// codes already used (a bitmap file per day-and-meal and issuer) and the codes reserved, reached
// by UID_REQUEST. The message has 36 bytes of little-endian 32-bit fields: type 67, flags (1 check,
// 2 mark used, 4 reserve, 8 release; 0 a reply), kind (16 a counter request), result, and the
// counter request's day-and-meal key or a code's 20-byte key; a counter reply carries the new
// value at offset 28. A request takes only the reply that answers it: the same kind and key.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/bytes.h"
#include "network/dispatch.h"
#include "shop/unique_codes.h"

inline constexpr std::size_t kUidRequestSize = 36;

enum UidRequestFlag : std::int32_t {
  kUidReply = 0,
  kUidCheck = 1,
  kUidMark = 2,
  kUidReserve = 4,
  kUidRelease = 8,
};
inline constexpr std::int32_t kUidCounterKind = 16;

// What a reader asks of the server about a code: decode only (nothing is asked), check, mark.
enum class UidOperation : std::int32_t {
  kDecodeOnly = 0,
  kCheck = kUidCheck,
  kMark = kUidMark,
  kReserve = kUidReserve,
  kRelease = kUidRelease,
};

struct UidRequest {
  std::int32_t flags = 0;
  std::int32_t kind = 0;
  std::int32_t result = 0;
  UidCodeKey key;  // A counter request's day-and-meal key is key.day_meal; its reply's value is
                   // key.sequence.
};

Bytes EncodeUidRequest(const UidRequest& request);
std::optional<UidRequest> DecodeUidRequest(ByteSpan body);

// The immediate handler of UID_REQUEST on every terminal: a reply is kept for the waiting
// request; on the server a request is answered to its sender.
void HandleUidRequest(const NetMessage& message);

// The code as a decimal text of the layout's digits, with a sequence from the server; none when
// the layout is invalid or the server gave no number.
std::optional<std::string> ComposeUidCode(const UidFields& fields, std::string_view layout);

// 0 valid, or a result of DecodeUidCode or of the server (6 used, 7 reserved, 8 no register,
// 9 no answer). Fills the key once the code decodes.
int VerifyUidCode(UidOperation operation, std::string_view text, const UidReaderSettings& settings,
                  UidCodeKey& key);

// On the server: 0 free, 6 used, 8 when the register of the key cannot be opened. Marking sets the
// code's bit when it was free.
int UidUsedBit(const UidCodeKey& key, bool mark);
// The register of a key's day-and-meal and issuer: "temp/uid%05d.%03d".
std::string UidUsedCodesPath(const UidCodeKey& key);
// Forgets the reserved codes, as a restart does.
void ClearReservedUidCodes();

// The day close's export of meal reservations calls this; it has nothing to do.
void UidNoOp(int argument);
