/*
 * Builds the bytes of a sealed one-row transaction, with the message type byte in front.
 */
#pragma once

// A client's transaction that stores one counter row, as a NETWORK_TRANSACTION message.

#include "core/bytes.h"
#include "network/message_types.h"
#include "tabledb/dictionary/network.h"
#include "tabledb/sealed_transaction.h"
#include "tabledb/table_line.h"

inline Bytes CounterTransaction(int counter) {
  // The value follows from the counter, so counter 3 is stored with 30 and a test can tell rows
  // apart.
  const DocCounterRow row{.counter = counter, .doc_series = "001", .value = counter * 10};
  TableRecord record{doccounter.name(), doccounter.schema()};
  record.changes.emplace_back(LineChange::kPut, *FormatTableLine(ToRecord(row)));
  ByteWriter message;
  message.U8(TypeByte(NetMessageType::kNetworkTransaction)).Append(SealTransaction({record}));
  return message.Take();
}
