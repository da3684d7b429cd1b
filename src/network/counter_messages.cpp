/*
 * Turns the counter requests, their shared reply and the fiscal record into bytes and back. Each
 * encoder and its decoder walk the same fields in the same order, so a change to one must be
 * matched in the other. The fiscal texts are driven by one table that both directions loop over,
 * and a whole fiscal record may follow the fixed part of a serial number request. Decoders read
 * their fixed fields first and check the reader once afterwards, giving nothing for a short body.
 */
#include "network/counter_messages.h"

#include "network/message_types.h"

namespace {

constexpr std::size_t kSeriesField = 6;
constexpr std::size_t kCounterNameField = 116;
// In a serial number request these nine bytes are exactly the increment (1), the counter (2) and
// the series (6). In a COUNTER_V2_REQUEST they are the three filler bytes, the increment and the
// first two bytes of the minimum.
constexpr std::size_t kReplyEchoSize = 9;
constexpr std::size_t kMaxReplySignature = 247;

// The texts of a fiscal record as the message carries them, in this order after its type and
// number: each is its column and a terminating zero.
struct FiscalText {
  std::string FiscalDocRef::*field;
  std::size_t size;
};
constexpr FiscalText kFiscalTexts[] = {
    {&FiscalDocRef::invoice_date, 17},   {&FiscalDocRef::system_entry_date, 25},
    {&FiscalDocRef::invoice_type, 5},    {&FiscalDocRef::invoice_series, 7},
    {&FiscalDocRef::invoice_number, 11}, {&FiscalDocRef::gross_total, 17},
    {&FiscalDocRef::hash, 201},
};
constexpr std::size_t kManualSeriesField = 10;

// The fixed fields add up to 29 bytes and the texts to 283, which gives 312. The assertion below
// catches a changed width, but not two rows that changed places.
constexpr std::size_t FiscalRecordSize() {
  std::size_t size = 4 + 4 + 1 + 4 + kManualSeriesField + 2 + 4;
  for (const FiscalText& text : kFiscalTexts) size += text.size;
  return size;
}
static_assert(FiscalRecordSize() == kFiscalRecordSize);

}  // namespace

Bytes EncodeFiscalRecord(const FiscalDocRef& document) {
  ByteWriter writer;
  writer.I32(static_cast<std::int32_t>(document.doc_type)).I32(document.number);
  for (const FiscalText& text : kFiscalTexts) writer.FixedText(document.*text.field, text.size);
  // The filler moves the key version from offset 291 to 292, and the two zeros after the manual
  // series move the last number from 306 to 308, so both integers start on a multiple of four.
  writer.Zeros(1)
      .I32(document.key_version)
      .FixedText(document.manual_series, kManualSeriesField)
      .Zeros(2)
      .I32(document.manual_number);
  return writer.Take();
}

std::optional<FiscalDocRef> DecodeFiscalRecord(ByteSpan bytes) {
  ByteReader reader(bytes);
  FiscalDocRef document;
  document.doc_type = static_cast<FiscalDocKind>(reader.I32());
  document.number = reader.I32();
  for (const FiscalText& text : kFiscalTexts) document.*text.field = reader.FixedText(text.size);
  reader.Skip(1);
  document.key_version = reader.I32();
  document.manual_series = reader.FixedText(kManualSeriesField);
  reader.Skip(2);
  document.manual_number = reader.I32();
  if (!reader.ok()) return std::nullopt;
  return document;
}

Bytes EncodeSerialNumberRequest(const SerialNumberRequest& request) {
  ByteWriter writer;
  // The increment travels in one byte, so only 0 to 255 arrive unchanged; with a document it is
  // sent as 1, whatever the request holds. The series is cut to five characters to leave a zero in
  // its six-byte field.
  writer.U8(TypeByte(NetMessageType::kSerialNumberRequest))
      .U8(static_cast<std::uint8_t>(request.document ? 1 : request.increment))
      .U16(static_cast<std::uint16_t>(request.counter))
      .FixedText(std::string_view(request.series).substr(0, kMaxSeriesLength), kSeriesField)
      .Zeros(4);
  if (request.document) writer.Append(EncodeFiscalRecord(*request.document));
  return writer.Take();
}

std::optional<SerialNumberRequest> DecodeSerialNumberRequest(ByteSpan body) {
  ByteReader reader(body);
  reader.Skip(1);
  SerialNumberRequest request;
  request.increment = reader.U8();
  request.counter = reader.U16();
  request.series = reader.FixedText(kSeriesField);
  reader.Skip(4);
  if (!reader.ok()) return std::nullopt;
  // A tail shorter than a full record is left unread, and the request then counts as one without a
  // document.
  if (reader.remaining() >= kFiscalRecordSize) {
    request.document = DecodeFiscalRecord(reader.Take(kFiscalRecordSize));
  }
  return request;
}

Bytes EncodeSerialNumberReply(const SerialNumberReply& reply) {
  ByteWriter writer;
  writer.U8(TypeByte(NetMessageType::kSerialNumberReply));
  Bytes echo = reply.request_fields;
  // Cuts or zero-fills the echo to nine bytes, so that the value starts at offset 10 whatever the
  // caller supplied.
  echo.resize(kReplyEchoSize);
  writer.Append(echo).I32(reply.value);
  if (!reply.signature.empty()) {
    writer.ZeroEndedText(std::string_view(reply.signature).substr(0, kMaxReplySignature));
  }
  return writer.Take();
}

std::optional<SerialNumberReply> DecodeSerialNumberReply(ByteSpan body) {
  ByteReader reader(body);
  reader.Skip(1);
  SerialNumberReply reply;
  const ByteSpan echo = reader.Take(kReplyEchoSize);
  reply.request_fields.assign(echo.begin(), echo.end());
  reply.value = reader.I32();
  if (!reader.ok()) return std::nullopt;
  // The signature has no length field: it takes whatever follows the value, and stays empty when
  // the body ends there.
  if (reader.remaining() > 0) reply.signature = reader.FixedText(reader.remaining());
  return reply;
}

Bytes EncodeCounterV2Request(const CounterV2Request& request) {
  ByteWriter writer;
  // Three zeros after the type put the increment at offset 4; the whole is 4 + 4 + 4 + 116 = 128
  // bytes.
  writer.U8(TypeByte(NetMessageType::kCounterV2Request))
      .Zeros(3)
      .I32(request.increment)
      .U32(request.minimum)
      .FixedText(std::string_view(request.name).substr(0, kMaxCounterNameLength),
                 kCounterNameField);
  return writer.Take();
}

std::optional<CounterV2Request> DecodeCounterV2Request(ByteSpan body) {
  ByteReader reader(body);
  reader.Skip(4);
  CounterV2Request request;
  request.increment = reader.I32();
  request.minimum = reader.U32();
  request.name = reader.FixedText(kCounterNameField);
  if (!reader.ok()) return std::nullopt;
  return request;
}
