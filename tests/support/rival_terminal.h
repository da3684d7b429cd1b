#pragma once

// Terminal 2, raising a count at the same moment as this process, the server: it holds the
// server's lock on what it counts and has read the rows; its change, the rows it raised from what
// it read, goes to the server with the lock's release as soon as the server itself asks for that
// lock, or when the test calls Finish. Without a lock on the server's side the server's own raise
// is therefore stored first and terminal 2's written over it, as two terminals that raise one count
// from the same value do.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/text.h"
#include "network/dispatch.h"
#include "network/lock_message.h"
#include "network/lock_server.h"
#include "support/scripted_terminal.h"
#include "tabledb/sealed_transaction.h"
#include "tabledb/table.h"
#include "tabledb/table_line.h"

// The changes of a transaction that puts these rows into their table.
template <typename Row>
TableRecord PutRows(const Table<Row>& table, const std::vector<Row>& rows) {
  TableRecord record{table.name(), table.schema()};
  for (const Row& row : rows) {
    record.changes.emplace_back(LineChange::kPut, FormatTableLine(ToRecord(row)).value_or(""));
  }
  return record;
}

// A client's transaction of these records, as the NETWORK_TRANSACTION message that carries it.
inline Bytes TransactionMessage(const std::vector<TransactionRecord>& records) {
  ByteWriter message;
  message.U8(TypeByte(NetMessageType::kNetworkTransaction)).Append(SealTransaction(records));
  return message.Take();
}

class RivalTerminal {
 public:
  static constexpr int kTerminal = 2;

  RivalTerminal(std::string lock, std::vector<TransactionRecord> change)
      : RivalTerminal(std::move(lock), std::function<void()>()) {
    change_ = std::move(change);
  }
  // A terminal whose change is a write of its own to the site's files, made before its release.
  RivalTerminal(std::string lock, std::function<void()> write)
      : lock_(std::move(lock)), write_(std::move(write)) {
    EXPECT_TRUE(terminal_.connected());
    terminal_.Send(kToServer, EncodeLockMessage({NetMessageType::kRequestLock, lock_, 0}));
    EXPECT_TRUE(terminal_.WaitForType(TypeByte(NetMessageType::kAcceptLock)));
    EXPECT_TRUE(SetNetHandler(NetMessageType::kTryLockAndReturn, [this](const NetMessage& asked) {
      HandleTryLockAndReturn(asked);
      const std::optional<LockMessage> request = DecodeLockMessage(asked.body);
      if (request && EqualsIgnoringCase(request->name, lock_)) Finish();
    }));
  }
  ~RivalTerminal() { SetNetHandler(NetMessageType::kTryLockAndReturn, HandleTryLockAndReturn); }

  // Sends the change and the release, once; then waits until the server has let go of both.
  void Finish() {
    if (std::exchange(finished_, true)) return;
    if (write_) {
      write_();
    } else {
      terminal_.Send(kToServer, TransactionMessage(change_));
    }
    terminal_.Send(kToServer, EncodeLockMessage({NetMessageType::kReleaseLock, lock_, 0}));
  }
  // After Finish: whether the server stored the change and the lock is no longer terminal 2's.
  bool Settled() {
    Finish();
    return WaitFor([&] {
      const std::vector<LockWaiter> queue = LockQueue(lock_);
      return (queue.empty() || queue.front().terminal != kTerminal) && QueuedNetMessageCount() == 0;
    });
  }

 private:
  std::string lock_;
  std::vector<TransactionRecord> change_;
  std::function<void()> write_;
  ScriptedTerminal terminal_{kTerminal};
  bool finished_ = false;
};
