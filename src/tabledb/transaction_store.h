#pragma once

// Between the transactions and the journal. Only the engine's own files include this.

#include <memory>
#include <vector>

#include "tabledb/table_state.h"
#include "tabledb/transaction.h"

struct TouchedTable {
  std::shared_ptr<TableState> table;
  ChangedRows rows;
  bool whole_file = false;
};

struct PendingTransaction {
  std::vector<TouchedTable> tables;
  std::vector<FileWrite> files;

  bool empty() const { return tables.empty() && files.empty(); }
};

// Seals the transaction, makes it durable on the server or hands it to the server, and writes the
// files. False when nothing was stored: the caller undoes the changes. The failure has been
// queued for the operator.
[[nodiscard]] bool StoreTransaction(const PendingTransaction& transaction);
