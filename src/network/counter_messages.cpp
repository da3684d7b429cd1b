#include "network/counter_messages.h"

#include "network/message_types.h"

namespace {

constexpr std::size_t kSeriesField = 6;
constexpr std::size_t kCounterNameField = 116;
constexpr std::size_t kReplyEchoSize = 9;
constexpr std::size_t kMaxReplySignature = 247;

}  // namespace

Bytes EncodeFiscalRecord(const FiscalDocRef& document) {
  ByteWriter writer;
  writer.I32(static_cast<std::int32_t>(document.doc_type))
      .I32(document.number)
      .FixedText(document.invoice_date, 17)
      .FixedText(document.system_entry_date, 25)
      .FixedText(document.invoice_type, 5)
      .FixedText(document.invoice_series, 7)
      .FixedText(document.invoice_number, 11)
      .FixedText(document.gross_total, 17)
      .FixedText(document.hash, 201)
      .Zeros(1)
      .I32(document.key_version)
      .FixedText(document.manual_series, 10)
      .Zeros(2)
      .I32(document.manual_number);
  return writer.Take();
}

std::optional<FiscalDocRef> DecodeFiscalRecord(ByteSpan bytes) {
  ByteReader reader(bytes);
  FiscalDocRef document;
  document.doc_type = static_cast<FiscalDocKind>(reader.I32());
  document.number = reader.I32();
  document.invoice_date = reader.FixedText(17);
  document.system_entry_date = reader.FixedText(25);
  document.invoice_type = reader.FixedText(5);
  document.invoice_series = reader.FixedText(7);
  document.invoice_number = reader.FixedText(11);
  document.gross_total = reader.FixedText(17);
  document.hash = reader.FixedText(201);
  reader.Skip(1);
  document.key_version = reader.I32();
  document.manual_series = reader.FixedText(10);
  reader.Skip(2);
  document.manual_number = reader.I32();
  if (!reader.ok()) return std::nullopt;
  return document;
}

Bytes EncodeSerialNumberRequest(const SerialNumberRequest& request) {
  ByteWriter writer;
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
  if (reader.remaining() >= kFiscalRecordSize) {
    request.document = DecodeFiscalRecord(reader.Take(kFiscalRecordSize));
  }
  return request;
}

Bytes EncodeSerialNumberReply(const SerialNumberReply& reply) {
  ByteWriter writer;
  writer.U8(TypeByte(NetMessageType::kSerialNumberReply));
  Bytes echo = reply.request_fields;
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
  if (reader.remaining() > 0) reply.signature = reader.FixedText(reader.remaining());
  return reply;
}

Bytes EncodeCounterV2Request(const CounterV2Request& request) {
  ByteWriter writer;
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
