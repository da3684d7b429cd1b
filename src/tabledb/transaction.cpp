/*
 * Keeps a stack of levels for each Work and turns the end of the outermost level into one
 * StoreTransaction call. NoteRowChange and NoteWholeChange save what a table held in the innermost
 * level, or in the table's own unsaved marks when no level is open; SaveTable later moves those
 * marks into a transaction. An inner end hands its lists to the level around it, while a cancel or
 * a failed store plays the undo list backwards. IndependentWork pushes a fresh Work, so code that
 * asks Current() leaves the older ones alone.
 */
#include "tabledb/transaction.h"

#include <algorithm>
#include <deque>
#include <set>
#include <utility>

#include "core/error_queue.h"
#include "core/path.h"
#include "core/scheduler.h"
#include "core/translation.h"
#include "tabledb/transaction_store.h"

struct CommitCompanion::Companion {
  FileWrite write;
  int work_depth = 0;
  int wait_depth = 0;
  bool reaches_within = false;
  bool stored = false;
};

namespace {

constexpr std::size_t kLongestFileName = 63;

// What puts a table back as it was when a level first touched it.
struct Undo {
  std::shared_ptr<TableState> table;
  std::optional<Record> key;     // A row that holds the key; none for the whole table.
  std::optional<Record> before;  // The row with that key, if there was one.
  // Shared with the table, not copied: while this pointer lives, MutableRows copies before it
  // writes, so the old rows stay as they were.
  std::shared_ptr<RowStore> rows;
  std::optional<ChangedRows> unsaved;
  bool save_whole = false;
};

struct Level {
  std::vector<Undo> undo;
  std::set<std::pair<const TableState*, std::string>> noted;
  std::set<const TableState*> whole;
  std::vector<FileWrite> files;
  std::vector<std::function<void()>> after_commit;
  std::vector<std::function<void()>> on_rollback;
};

// The transactions of the operator, or of one IndependentWork.
struct Work {
  std::vector<Level> levels;
  // Kept for the whole Work, not per level: after an inner cancel its tables and keys stay listed
  // until the outermost level ends.
  std::vector<TouchedTable> touched;
  bool failed = false;
};

// The companions that live, oldest first.
std::vector<std::shared_ptr<CommitCompanion::Companion>>& Companions() {
  // Never destroyed, so a CommitCompanion that dies during program exit can still erase itself
  // from the list.
  static auto& companions = *new std::vector<std::shared_ptr<CommitCompanion::Companion>>;
  return companions;
}

int companions_aside = 0;

// The companions of the code that stores now, whose writes have not been stored yet.
std::vector<std::shared_ptr<CommitCompanion::Companion>> RidingCompanions(int work_depth) {
  std::vector<std::shared_ptr<CommitCompanion::Companion>> riding;
  if (companions_aside > 0) return riding;
  for (const auto& companion : Companions()) {
    // Made at depth 0, a companion rides a transaction at depth 1 only with reaches_within; made
    // at depth 1, it never rides one at depth 0.
    const bool own_work = companion->work_depth == work_depth ||
                          (companion->reaches_within && companion->work_depth < work_depth);
    if (!companion->stored && own_work && companion->wait_depth == WaitsInProgress()) {
      riding.push_back(companion);
    }
  }
  return riding;
}

// A deque, as a wait inside a commit may add work while the commit holds its own.
std::deque<Work>& Works() {
  static std::deque<Work> works(1);
  return works;
}

Work& Current() { return Works().back(); }

TouchedTable& Touched(Work& work, const std::shared_ptr<TableState>& table) {
  const auto found = std::ranges::find(work.touched, table, &TouchedTable::table);
  if (found != work.touched.end()) return *found;
  return work.touched.emplace_back(TouchedTable{table});
}

void Restore(std::vector<Undo>& undo) {
  // Newest first, as one key can have several entries once levels merge: with 1 changed to 2
  // outside and to 3 inside, the row goes back to 2, then to 1.
  for (auto entry = undo.rbegin(); entry != undo.rend(); ++entry) {
    TableState& table = *entry->table;
    if (entry->unsaved) {
      table.unsaved = std::move(*entry->unsaved);
      table.save_whole = entry->save_whole;
    } else if (entry->rows) {
      table.rows = std::move(entry->rows);
    } else if (entry->before) {
      table.PutLive(*entry->before);
    } else {
      table.EraseLive(*entry->key);
    }
  }
  undo.clear();
}

void RunBackwards(std::vector<std::function<void()>>& actions) {
  for (auto action = actions.rbegin(); action != actions.rend(); ++action) (*action)();
}

void ForgetOutermost(Work& work) {
  work.touched.clear();
  work.failed = false;
}

std::optional<Record> RowWithKey(const TableState& table, RowView key) {
  const std::optional<int> index = table.rows->Find(key);
  if (!index) return std::nullopt;
  return Record(table.schema, (*table.rows)[*index]);
}

}  // namespace

int WorkDepth() { return static_cast<int>(Works().size()) - 1; }

// Call it before the row changes, since the row to go back to is read from the live rows here.
void NoteRowChange(const std::shared_ptr<TableState>& table, RowView row_with_key) {
  if (table->schema->keys().empty()) return NoteWholeChange(table);
  Work& work = Current();
  std::string key = KeyBytes(row_with_key);
  Record key_row(table->schema, row_with_key);
  if (work.levels.empty()) {
    // Only the first change since the last save keeps its old row, and none is needed once the
    // rows of the whole table are held.
    if (!table->unsaved_rows_before && !table->unsaved_before.contains(key)) {
      table->unsaved_before.emplace(key, RowWithKey(*table, row_with_key));
    }
    table->unsaved.keys.insert_or_assign(std::move(key), std::move(key_row));
    return;
  }
  Level& level = work.levels.back();
  // One entry per key and level: a row going from 5 to 6 to 7 is noted once, with 5. After a
  // whole-table entry the saved rows cover it already.
  if (!level.whole.contains(table.get()) && level.noted.emplace(table.get(), key).second) {
    level.undo.push_back(
        {.table = table, .key = key_row, .before = RowWithKey(*table, row_with_key)});
  }
  Touched(work, table).rows.keys.insert_or_assign(std::move(key), std::move(key_row));
}

void NoteWholeChange(const std::shared_ptr<TableState>& table) {
  Work& work = Current();
  if (work.levels.empty()) {
    if (!table->unsaved_rows_before) table->unsaved_rows_before = table->rows;
    table->unsaved.all = true;
    return;
  }
  Level& level = work.levels.back();
  if (level.whole.insert(table.get()).second) {
    level.undo.push_back({.table = table, .rows = table->rows});
  }
  Touched(work, table).rows.all = true;
}

// Looks through all Works, so changes in a transaction that an IndependentWork set aside count
// too.
bool HasLocalChange(const TableState& table, const std::string& key) {
  if (table.unsaved.all || table.unsaved.keys.contains(key)) return true;
  return std::ranges::any_of(Works(), [&](const Work& work) {
    return std::ranges::any_of(work.touched, [&](const TouchedTable& touched) {
      return touched.table.get() == &table && (touched.rows.all || touched.rows.keys.contains(key));
    });
  });
}

void NoteRefusedRow() {
  if (!Current().levels.empty()) Current().failed = true;
}

// Hands the table's unsaved marks to the open transaction, or to one of its own. In an open one,
// true means only that the changes joined it; the outermost end decides whether they are stored.
bool SaveTable(const std::shared_ptr<TableState>& table, bool whole_file) {
  Work& work = Current();
  const bool own = work.levels.empty();
  if (own) BeginTransaction();
  // Undone backwards: the unsaved marks last, the whole table before the single rows.
  std::vector<Undo>& undo = work.levels.back().undo;
  undo.push_back({.table = table, .unsaved = table->unsaved, .save_whole = table->save_whole});
  for (auto& [key, before] : table->unsaved_before) {
    const RowView key_row = table->unsaved.keys.at(key);
    undo.push_back({.table = table, .key = Record(table->schema, key_row), .before = before});
  }
  if (table->unsaved_rows_before) {
    undo.push_back({.table = table, .rows = std::move(table->unsaved_rows_before)});
  }
  TouchedTable& touched = Touched(work, table);
  touched.rows.Add(table->unsaved);
  touched.whole_file = touched.whole_file || whole_file || table->save_whole;
  table->unsaved = {};
  table->unsaved_before.clear();
  table->unsaved_rows_before.reset();
  table->save_whole = false;
  return !own || EndTransaction();
}

Transaction::Transaction() { BeginTransaction(); }

Transaction::~Transaction() {
  if (open_) CancelTransaction();
}

bool Transaction::Commit() {
  // Cleared first, so the destructor does not cancel a level that has ended, and a second Commit
  // returns false without ending somebody else's.
  if (!std::exchange(open_, false)) return false;
  return EndTransaction();
}

void BeginTransaction() { Current().levels.emplace_back(); }

bool EndTransaction() {
  Work& work = Current();
  if (work.levels.empty()) return true;
  // Popped before anything runs, so that the callbacks and actions below find this level closed
  // and can begin transactions of their own.
  Level level = std::move(work.levels.back());
  work.levels.pop_back();
  if (!work.levels.empty()) {
    Level& outer = work.levels.back();
    // Appended behind the outer entries, which keeps the undo list in order of time for Restore. A
    // refused row does not show here: it fails the outermost end.
    std::ranges::move(level.undo, std::back_inserter(outer.undo));
    std::ranges::move(level.files, std::back_inserter(outer.files));
    std::ranges::move(level.after_commit, std::back_inserter(outer.after_commit));
    std::ranges::move(level.on_rollback, std::back_inserter(outer.on_rollback));
    return true;
  }

  const std::vector<std::shared_ptr<CommitCompanion::Companion>> riding =
      RidingCompanions(WorkDepth());
  // Copied, not moved: if the store fails, the companion still needs its write for the next
  // transaction.
  for (const auto& companion : riding) level.files.push_back(companion->write);
  PendingTransaction transaction{std::move(work.touched), std::move(level.files)};
  const bool refused = work.failed;
  // Done before StoreTransaction, so that a transaction begun in this Work during a wait in the
  // commit starts with no tables and no refusal.
  ForgetOutermost(work);
  if (refused || !StoreTransaction(transaction)) {
    if (refused) {
      QueueErrorDialog(ErrorType::kDatabase,
                       TranslateText("The changes were not stored: a value did not fit."));
    }
    Restore(level.undo);
    RunBackwards(level.on_rollback);
    return false;
  }
  // Marked before the callbacks, as a transaction that one of them stores would otherwise make the
  // write again.
  for (const auto& companion : riding) companion->stored = true;
  for (const TouchedTable& touched : transaction.tables) touched.table->RunCallbacks();
  for (const auto& action : level.after_commit) action();
  return true;
}

void CancelTransaction() {
  Work& work = Current();
  if (work.levels.empty()) return;
  Level level = std::move(work.levels.back());
  work.levels.pop_back();
  if (work.levels.empty()) ForgetOutermost(work);
  Restore(level.undo);
  RunBackwards(level.on_rollback);
}

bool IsTransactionOpen() { return !Current().levels.empty(); }

bool TransactionRefusedARow() { return IsTransactionOpen() && Current().failed; }

bool RecordJournalChange(FileWrite write) {
  if (write.path.empty() || write.path.size() > kLongestFileName || !IsPathInsideSite(write.path)) {
    QueueErrorDialog(ErrorType::kFile, TranslateText("Invalid file name: %s", write.path));
    NoteRefusedRow();
    return false;
  }
  if (!IsTransactionOpen()) {
    BeginTransaction();
    Current().levels.back().files.push_back(std::move(write));
    return EndTransaction();
  }
  Current().levels.back().files.push_back(std::move(write));
  return true;
}

void AfterCommit(std::function<void()> action) {
  if (!IsTransactionOpen()) return action();
  Current().levels.back().after_commit.push_back(std::move(action));
}

void OnRollback(std::function<void()> action) {
  if (IsTransactionOpen()) Current().levels.back().on_rollback.push_back(std::move(action));
}

CommitCompanion::CommitCompanion(FileWrite write, CompanionReach reach)
    : companion_(std::make_shared<Companion>(
          Companion{.write = std::move(write),
                    .work_depth = WorkDepth(),
                    .wait_depth = WaitsInProgress(),
                    .reaches_within = reach == CompanionReach::kIndependentWorkWithin})) {
  Companions().push_back(companion_);
}

CommitCompanion::~CommitCompanion() { std::erase(Companions(), companion_); }

bool CommitCompanion::stored() const { return companion_->stored; }

bool CommitCompanion::Store() {
  if (companion_->stored) return true;
  if (IsTransactionOpen()) return false;
  // A transaction of nothing but the companion's write.
  BeginTransaction();
  // The write joins through RidingCompanions, which passes it over while a CompanionsAside lives
  // or under another wait depth; so a successful end alone does not prove it stored.
  return EndTransaction() && companion_->stored;
}

CompanionsAside::CompanionsAside() { ++companions_aside; }
CompanionsAside::~CompanionsAside() { --companions_aside; }

IndependentWork::IndependentWork() { Works().emplace_back(); }

IndependentWork::~IndependentWork() {
  while (IsTransactionOpen()) CancelTransaction();
  // Takes the newest Work whoever made it, so IndependentWork objects must die in reverse order of
  // their making.
  Works().pop_back();
}
