#pragma once

// Where the network plugs into the database. A transaction travels as sealed bytes, which the
// network need not look into.

#include <functional>

#include "core/bytes.h"
#include "tabledb/transaction.h"

enum class ChangeOrigin { kThisTerminal, kNetwork };

struct ReplicationHooks {
  // On a client: hands a transaction to the server. It may wait; false undoes the transaction.
  std::function<bool(ByteSpan sealed)> send_to_server;
  // On the server: every transaction, its own or received, once it is durable and in that order.
  // It is for all clients, its author too: that is how they come to agree.
  std::function<void(ByteSpan sealed)> pass_on;
  // On every terminal, for each file write of a transaction that has been stored or received.
  std::function<void(const FileWrite&, ChangeOrigin)> file_written;
  // The bodies of SC_NEW_KNOWLEDGE and SC_NEW_RANKING after the type byte, for the other terminals.
  std::function<void(ByteSpan body)> send_shared_value;
  std::function<void(ByteSpan body)> send_ranking;
};

ReplicationHooks& Replication();

// Applies a received transaction to the open tables; the server first makes it durable. False when
// it is malformed or could not be stored, and then nothing has changed. A client may be given
// transactions that its files already held, as long as they come in the server's order.
[[nodiscard]] bool OnTransactionMessage(ByteSpan sealed);
