/*
 * Decodes a request-data message: checks its leading number, reads the header fields in their
 * fixed order, then the lines if those read whole.
 */
#include "service/production/request_data.h"

#include "service/production/production_tickets.h"

std::optional<RequestData> ReadRequestData(ByteSpan bytes) {
  ByteReader in(bytes);
  if (in.U32() != kRequestDataMessage) return std::nullopt;
  RequestData data;
  data.table = in.I32();
  data.process = in.I32();
  data.kind = in.I32();
  data.title = in.FixedText(kRequestDataNameSize);
  if (!in.ok() || !data.lines.Deserialize(in)) return std::nullopt;
  return data;
}
