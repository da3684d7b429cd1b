#pragma once

// The bodies of the counter messages. SERIAL_NUMBER_REQUEST: u8 32, u8 increment, u16 counter,
// the series in 6 bytes, 4 zero bytes, and optionally the 312-byte fiscal record. Its reply, which
// also answers COUNTER_V2_REQUEST: u8 33, bytes 1 to 9 of the request, i32 value, and the new
// signature zero-ended when a document was signed; a value of -1 refuses a raise that the server
// could not store. COUNTER_V2_REQUEST: u8 34, 3 bytes, i32 increment, u32 minimum, the name in 116
// bytes.

#include <cstdint>
#include <optional>
#include <string>

#include "core/bytes.h"
#include "tabledb/dictionary/documents.h"

inline constexpr std::size_t kSerialRequestSize = 14;
inline constexpr std::size_t kFiscalRecordSize = 312;
inline constexpr std::size_t kCounterV2RequestSize = 128;
inline constexpr std::size_t kMaxSeriesLength = 5;
inline constexpr std::size_t kMaxCounterNameLength = 115;
// The reply's value when the server could not store the raised counter: no number was given.
inline constexpr std::int32_t kCounterRefused = -1;
// The reply's value when the document could not be signed: no number was given, and the reply's
// signature field names the server's signing key.
inline constexpr std::int32_t kCounterUnsigned = -2;

struct SerialNumberRequest {
  int increment = 0;
  int counter = 0;
  std::string series;
  std::optional<FiscalDocRef> document;
};

struct SerialNumberReply {
  Bytes request_fields;  // Bytes 1 to 9 of the request.
  std::int32_t value = 0;
  std::string signature;
};

struct CounterV2Request {
  std::int32_t increment = 0;
  std::uint32_t minimum = 0;
  std::string name;
};

Bytes EncodeFiscalRecord(const FiscalDocRef& document);
std::optional<FiscalDocRef> DecodeFiscalRecord(ByteSpan bytes);

Bytes EncodeSerialNumberRequest(const SerialNumberRequest& request);
std::optional<SerialNumberRequest> DecodeSerialNumberRequest(ByteSpan body);
Bytes EncodeSerialNumberReply(const SerialNumberReply& reply);
std::optional<SerialNumberReply> DecodeSerialNumberReply(ByteSpan body);
Bytes EncodeCounterV2Request(const CounterV2Request& request);
std::optional<CounterV2Request> DecodeCounterV2Request(ByteSpan body);
