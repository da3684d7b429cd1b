#pragma once

// Changes of stored tables and of files that happen together or not at all.
//
//   Transaction transaction;
//   if (!fdocheader.Insert(header)) return false;  // Leaving undoes everything.
//   RecordJournalChange({.path = image_path, .data = image});
//   AfterCommit([=] { Print(document); });
//   return transaction.Commit();

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/bytes.h"

// Transactions nest, and only the outermost stores anything. Every change made to a stored table
// meanwhile belongs to it, saved or not. An inner one that is dropped undoes only its own changes.
class Transaction {
 public:
  Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();

  // When the outermost one returns true on the server, a power cut cannot lose it; on another
  // terminal, the network has taken it. On false the operator is told and the tables are as they
  // were. It also fails when one of its rows was refused for a number that does not fit.
  [[nodiscard]] bool Commit();

 private:
  bool open_ = true;
};

// For the callers whose begin and end do not share a scope. An end without a begin does nothing.
void BeginTransaction();
[[nodiscard]] bool EndTransaction();
void CancelTransaction();
bool IsTransactionOpen();
// Whether a row was refused within the open transaction, so that its Commit fails for that.
bool TransactionRefusedARow();

enum class WriteMode : std::uint32_t {
  kInPlace = 0,
  kWholeFile = 2,
  kAppend = 3,  // At the end that the server's file has when the write reaches it.
};

struct FileWrite {
  std::string path;  // Within the site, at most 63 characters.
  WriteMode mode = WriteMode::kWholeFile;
  std::uint32_t offset = 0;
  Bytes data;
};

// Adds the write to the open transaction. Without one it is a transaction of its own, which may
// fail.
bool RecordJournalChange(FileWrite write);

// A write that goes with the work of a scope. While it lives, each outermost transaction that the
// scope's own code stores (not one of a task that a wait within it runs, nor of an IndependentWork
// within it) makes the write too, so that it is durable exactly when the first of them is.
enum class CompanionReach {
  kOwnWork,
  // Also the transactions of an IndependentWork that the scope's own code opens, as when the work
  // that the write goes with is stored on its own, apart from what the operator has open.
  kIndependentWorkWithin,
};
class CommitCompanion {
 public:
  explicit CommitCompanion(FileWrite write, CompanionReach reach = CompanionReach::kOwnWork);
  CommitCompanion(const CommitCompanion&) = delete;
  CommitCompanion& operator=(const CommitCompanion&) = delete;
  ~CommitCompanion();

  // Whether a stored transaction made the write.
  bool stored() const;
  // Unless a transaction made it already, makes the write in one of its own; true once it is
  // stored. Outside any open transaction only.
  [[nodiscard]] bool Store();

  struct Companion;

 private:
  std::shared_ptr<Companion> companion_;
};

// For work on the side of the scope's own, such as drawing a number for it: while this lives, the
// transactions stored carry no companion.
class CompanionsAside {
 public:
  CompanionsAside();
  CompanionsAside(const CompanionsAside&) = delete;
  CompanionsAside& operator=(const CompanionsAside&) = delete;
  ~CompanionsAside();
};

// Runs once the outermost transaction is stored, and never if it is not; at once when none is open.
void AfterCommit(std::function<void()> action);
// Runs if the open transaction is dropped or fails: puts back what is kept outside the tables.
void OnRollback(std::function<void()> action);

// For work that runs inside somebody else's wait, such as a message from another terminal. While
// this lives, the open transaction and the edit sessions are set aside: the work sees the live
// tables and commits by itself, so the operator's Cancel cannot take it back.
class IndependentWork {
 public:
  IndependentWork();
  IndependentWork(const IndependentWork&) = delete;
  IndependentWork& operator=(const IndependentWork&) = delete;
  ~IndependentWork();
};
