#include "tabledb/journal.h"

#include <algorithm>
#include <map>
#include <set>

#include <array>
#include "core/digest.h"
#include "core/error_queue.h"
#include "core/file.h"
#include "core/file_store.h"
#include "core/text.h"
#include "core/translation.h"
#include "tabledb/open_tables.h"
#include "tabledb/replication.h"
#include "tabledb/sealed_transaction.h"
#include "tabledb/table_line.h"
#include "tabledb/transaction_store.h"

namespace {

// The file keeps this size and is written over from the start after every checkpoint, so that a
// sync need not change what the file system knows of it.
constexpr std::int64_t kJournalCapacity = 1 << 20;
constexpr std::size_t kLargestEntry = std::size_t{1} << 30;
constexpr std::uint32_t kJournalMagic = 0x314E4A47;  // "GJN1"
constexpr std::int64_t kHeaderSize = 16;
constexpr std::size_t kEntryFrameSize = 16;
constexpr std::size_t kLongestTableName = 63;  // As a transaction carries it.

struct JournalEntry {
  Bytes sealed;
  std::vector<std::pair<std::string, LineWrite>> line_writes;
  std::vector<std::string> whole_tables;
};

// Entries of a generation carry its random number, so that those of older ones, still in the file
// beyond the last, are never taken for new.
Bytes EntryBytes(const JournalEntry& entry, std::uint64_t generation) {
  ByteWriter body;
  body.Block(entry.sealed).U32(static_cast<std::uint32_t>(entry.line_writes.size()));
  for (const auto& [path, write] : entry.line_writes) {
    body.ZeroEndedText(path).I64(write.offset).Block(AsBytes(write.bytes));
  }
  body.U32(static_cast<std::uint32_t>(entry.whole_tables.size()));
  for (const std::string& name : entry.whole_tables) body.ZeroEndedText(name);
  ByteWriter stamp;
  stamp.I64(static_cast<std::int64_t>(generation));
  ByteWriter framed;
  framed.U32(static_cast<std::uint32_t>(body.size()))
      .I64(static_cast<std::int64_t>(generation))
      .U32(Crc32OfBuffer(body.bytes(), Crc32OfBuffer(stamp.bytes())));
  framed.Append(body.bytes());
  return framed.Take();
}

Bytes HeaderBytes(std::uint64_t generation) {
  ByteWriter header;
  header.U32(kJournalMagic).I64(static_cast<std::int64_t>(generation)).Zeros(4);
  return header.Take();
}

std::uint64_t NewGeneration() {
  const Bytes random = RandomBytes(8);
  ByteReader reader(random);
  return static_cast<std::uint64_t>(reader.I64());
}

// The generation that the header names, if it is readable.
std::optional<std::uint64_t> HeaderGeneration(ByteSpan bytes) {
  ByteReader reader(bytes);
  if (reader.U32() != kJournalMagic) return std::nullopt;
  const auto generation = static_cast<std::uint64_t>(reader.I64());
  if (!reader.ok()) return std::nullopt;
  return generation;
}

// The sound entries of the header's generation, in order; reading stops at the first that is
// torn, damaged or older.
std::vector<JournalEntry> ReadEntries(ByteSpan bytes) {
  std::vector<JournalEntry> entries;
  const std::optional<std::uint64_t> generation = HeaderGeneration(bytes);
  if (!generation || bytes.size() < kHeaderSize) return entries;
  ByteReader reader(bytes.subspan(kHeaderSize));
  ByteWriter stamp;
  stamp.I64(static_cast<std::int64_t>(*generation));
  const std::uint32_t stamp_crc = Crc32OfBuffer(stamp.bytes());
  while (reader.remaining() >= kEntryFrameSize) {
    const std::uint32_t length = reader.U32();
    const auto entry_generation = static_cast<std::uint64_t>(reader.I64());
    const std::uint32_t crc = reader.U32();
    if (entry_generation != *generation || length > reader.remaining() || length > kLargestEntry) {
      break;
    }
    const ByteSpan body_bytes = reader.Take(length);
    if (Crc32OfBuffer(body_bytes, stamp_crc) != crc) break;
    ByteReader body(body_bytes);
    JournalEntry entry;
    const ByteSpan sealed = body.Block();
    entry.sealed.assign(sealed.begin(), sealed.end());
    const std::uint32_t writes = body.U32();
    for (std::uint32_t i = 0; i < writes && body.ok(); ++i) {
      std::string path = body.ZeroEndedText();
      const std::int64_t offset = body.I64();
      entry.line_writes.push_back({std::move(path), {offset, std::string(AsText(body.Block()))}});
    }
    const std::uint32_t wholes = body.U32();
    for (std::uint32_t i = 0; i < wholes && body.ok(); ++i) {
      entry.whole_tables.push_back(body.ZeroEndedText());
    }
    if (!body.ok()) break;
    entries.push_back(std::move(entry));
  }
  return entries;
}

// A table file that must be written whole before the journal may be emptied, from these rows.
struct OwedRewrite {
  std::shared_ptr<TableFile> file;
  std::shared_ptr<const RowStore> rows;
};

// Line writes that failed after the journal had them. They are made again where they were planned,
// since the journal's entries name those places: a table written whole in another order would
// have a recovery put them over other rows.
struct OwedLines {
  std::shared_ptr<TableFile> file;
  std::vector<LineWrite> writes;
};

// A whole file is written where it stands, as a write in place is: the journal keeps the bytes
// until the checkpoint syncs the file and its name, and puts them back after a power cut. It is
// written over the old bytes and cut to its length, not emptied first: emptying a file that is
// written again at once makes the file system write it out on close.
bool WriteFile(const FileWrite& write) {
  const bool whole = write.mode == WriteMode::kWholeFile;
  File file(write.path, FileMode::kUpdate);
  file.Seek(whole ? 0 : write.offset);
  if (!file.is_open() || !file.Write(write.data) || !file.Flush()) return false;
  const std::int64_t length = std::ssize(write.data);
  return !whole || file.size() == length || file.Truncate(length);
}

class Journal {
 public:
  // A failed write that could not be undone keeps the journal shut until it can be.
  [[nodiscard]] bool Append(const Bytes& entry) {
    // Without a header of its own generation, an entry could not be found again.
    if (!Open() || (!ready_ && !Restart()) || (broken_ && !Unwrite())) return false;
    file_->Seek(end_);
    if (file_->Write(entry) && file_->Commit()) {
      end_ += std::ssize(entry);
      return true;
    }
    broken_ = !Unwrite();
    return false;
  }

  // Whether an entry of this size must wait for a checkpoint.
  bool NeedsRoom(std::size_t entry_size) const {
    return end_ > kHeaderSize && end_ + static_cast<std::int64_t>(entry_size) > kJournalCapacity;
  }

  [[nodiscard]] bool Checkpoint() {
    // In the order in which they were acknowledged, so that the last one stands.
    while (!owed_writes_.empty()) {
      if (!WriteFile(owed_writes_.front())) return false;
      owed_writes_.erase(owed_writes_.begin());
    }
    while (!owed_lines_.empty()) {
      OwedLines& owed = owed_lines_.front();
      if (!owed.file->Apply(owed.writes)) return false;
      WroteInPlace(std::move(owed.file));
      owed_lines_.erase(owed_lines_.begin());
    }
    for (auto owed = owed_.begin(); owed != owed_.end();) {
      if (!owed->second.file->WriteWhole(*owed->second.rows)) return false;
      owed = owed_.erase(owed);
    }
    for (const auto& file : dirty_tables_) {
      if (!file->Sync()) return false;
    }
    dirty_tables_.clear();
    // One listing of each folder tells which files are still there: a look-up of a file that is
    // gone lists its folder anyway, to match the name's case.
    std::map<std::string, std::set<std::string>> present;
    const auto Exists = [&present](const std::string& path) {
      const std::string name = ToLower(ExtractFileName(path));
      if (name.starts_with('.')) return NetFileExists(path);  // Listings leave such names out.
      const std::string folder = ExtractFolder(path);
      auto [names, fresh] = present.try_emplace(ToLower(folder));
      if (fresh) {
        for (const std::string& listed :
             NetListDirectory(folder.empty() ? "*.*" : folder + "\\*.*",
                              {EntryKind::kFiles, EntryKind::kFolders})) {
          names->second.insert(ExtractFileName(listed));
        }
      }
      return names->second.contains(name);
    };
    for (const std::string& path : std::set(dirty_files_)) {
      // A file that is gone since, as a printed job's, has nothing left to keep.
      if (Exists(path)) {
        File file(path, FileMode::kUpdate);
        if (!file.is_open() || !file.Commit()) return false;
      }
      dirty_files_.erase(path);
    }
    if (!Open() || !Restart()) return false;
    checkpoint_owed_ = false;
    return true;
  }

  std::uint64_t generation() const { return generation_; }
  bool has_entries() const { return end_ > kHeaderSize; }
  bool wants_checkpoint() const { return checkpoint_owed_; }
  void OweCheckpoint() { checkpoint_owed_ = true; }
  void WroteInPlace(std::shared_ptr<TableFile> file) {
    if (std::ranges::find(dirty_tables_, file) == dirty_tables_.end()) {
      dirty_tables_.push_back(std::move(file));
    }
  }
  void WroteFile(const std::string& path) { dirty_files_.insert(path); }
  // A file write that failed after the journal had it, and every later one to that file, are
  // written again before the journal may be emptied: syncing the file would keep what tore.
  bool OwesWriteTo(const std::string& path) const {
    return std::ranges::any_of(
        owed_writes_, [&](const FileWrite& owed) { return ToLower(owed.path) == ToLower(path); });
  }
  void OweWrite(const FileWrite& write) { owed_writes_.push_back(write); }
  // The stored bytes with the owed writes made on them, in order; empty when none is owed.
  std::optional<std::string> OwedContents(std::string_view path) const {
    std::optional<std::string> contents;
    for (const FileWrite& owed : owed_writes_) {
      if (ToLower(owed.path) != ToLower(path)) continue;
      if (!contents) contents = ReadWholeFile(path, FileFlag::kAsStored).value_or("");
      if (owed.mode == WriteMode::kWholeFile) {
        contents->assign(AsText(owed.data));
        continue;
      }
      const std::size_t end = static_cast<std::size_t>(owed.offset) + owed.data.size();
      if (contents->size() < end) contents->resize(end);
      std::ranges::copy(AsText(owed.data), contents->begin() + owed.offset);
    }
    return contents;
  }
  void OweLines(std::shared_ptr<TableFile> file, std::vector<LineWrite> writes) {
    owed_lines_.push_back({std::move(file), std::move(writes)});
  }
  void OweRewrite(std::shared_ptr<TableFile> file, std::shared_ptr<const RowStore> rows) {
    TableFile* key = file.get();
    owed_[key] = {std::move(file), std::move(rows)};
  }
  // Forgets everything, as at start-up.
  void Reset() { *this = Journal(); }

  [[nodiscard]] bool Open() {
    if (file_ && file_->is_open()) return true;
    // Entries left from before are applied before new ones go in.
    if (!started_) return RecoverJournal();
    return StartFresh();
  }

  // Opens the file and leaves it without entries.
  [[nodiscard]] bool StartFresh() {
    // The journal is always this machine's own, even where the tables are the server's.
    LocalFiles().MakeFolder("temp");
    file_.emplace(kJournalPath, FileMode::kUpdate, FileFlag::kLocal);
    if (!file_->is_open()) {
      file_.reset();
      return false;
    }
    started_ = true;
    return Restart();
  }

 private:
  // Spoils the frame of an entry that failed, so that it never comes back as a transaction
  // after a restart.
  bool Unwrite() {
    file_->Seek(end_);
    return file_->Write(Bytes(kEntryFrameSize, 0)) && file_->Commit();
  }

  // A new generation, which leaves the journal without entries. The file is first given its full
  // size, so that later syncs need not change it.
  bool Restart() {
    ready_ = false;
    if (file_->size() < kJournalCapacity) {
      file_->Seek(file_->size());
      if (!file_->Write(Bytes(kJournalCapacity - file_->size(), 0))) return false;
    }
    const std::uint64_t generation = NewGeneration();
    file_->Seek(0);
    if (!file_->Write(HeaderBytes(generation)) || !file_->Commit()) return false;
    generation_ = generation;
    end_ = kHeaderSize;
    ready_ = true;
    broken_ = false;  // What failed belongs to the generation left behind.
    return true;
  }

  std::optional<File> file_;
  std::uint64_t generation_ = 0;
  std::int64_t end_ = kHeaderSize;
  bool started_ = false;
  bool ready_ = false;  // The header on disk names `generation_`.
  bool broken_ = false;
  bool checkpoint_owed_ = false;
  std::vector<std::shared_ptr<TableFile>> dirty_tables_;
  std::set<std::string> dirty_files_;
  std::map<TableFile*, OwedRewrite> owed_;
  std::vector<FileWrite> owed_writes_;
  std::vector<OwedLines> owed_lines_;
};

Journal& TheJournal() {
  static Journal& journal = *new Journal;
  return journal;
}

bool IsClient() { return static_cast<bool>(Replication().send_to_server); }

void ReportStoreFailure() {
  QueueErrorDialog(ErrorType::kFile,
                   TranslateText("The changes could not be stored: the disk is full or failing."));
}

// A table record with its rows read, before anything changes.
struct TableChanges {
  const TableRecord* record;
  std::vector<std::pair<LineChange, Record>> rows;
};

std::optional<TableChanges> ReadChanges(const TableRecord& record, const SchemaPtr& schema) {
  TableChanges changes{&record};
  for (const auto& [change, line] : record.changes) {
    Record row(schema);
    if (!ParseTableLine(line, row)) return std::nullopt;
    changes.rows.emplace_back(change, std::move(row));
  }
  return changes;
}

enum class LocalChanges { kGiveWay, kStand };

// With kStand, a row that this terminal has changed and not yet sent keeps its change: the server
// will order that change after this one.
void ApplyChanges(TableState& table, const TableChanges& changes,
                  LocalChanges local = LocalChanges::kGiveWay) {
  if (changes.record->flags.Has(TableRecordFlag::kCleared)) {
    table.rows = std::make_shared<RowStore>(table.schema);
  }
  for (const auto& [change, row] : changes.rows) {
    if (local == LocalChanges::kStand && HasLocalChange(table, KeyBytes(row))) continue;
    if (change == LineChange::kPut) {
      table.PutLive(Record(table.schema, row));
    } else {
      table.EraseLive(Record(table.schema, row));
    }
  }
}

// The server's side: journal, table files, other files, then the clients.
class FileHolderCommit {
 public:
  // `authors` has, for each table record in order, the table that made it, if it is this
  // terminal's.
  FileHolderCommit(std::vector<TransactionRecord>& records, std::vector<TableState*> authors)
      : records_(records), authors_(std::move(authors)) {}

  bool Run(ChangeOrigin origin) {
    if (!Plan()) {
      if (origin == ChangeOrigin::kThisTerminal) {
        QueueErrorDialog(ErrorType::kDatabase,
                         TranslateText("Two open tables of one name have different fields."));
      }
      return false;
    }
    Journal& journal = TheJournal();
    if (!journal.Open()) return Fail();
    entry_.sealed = SealTransaction(records_);
    Bytes entry = EntryBytes(entry_, journal.generation());
    if (journal.wants_checkpoint() || (writes_whole_ && journal.has_entries()) ||
        journal.NeedsRoom(entry.size())) {
      if (!journal.Checkpoint()) return Fail();
      entry = EntryBytes(entry_, journal.generation());
    }
    if (!journal.Append(entry)) return Fail();

    // Durable from here on: what fails now is mended from the journal.
    bool written = true;
    for (Target& target : targets_) {
      for (TableState* table : target.listed) {
        if (table != target.author) ApplyChanges(*table, target.changes);
      }
      if (target.transient) ApplyChanges(*target.transient, target.changes);
      const std::shared_ptr<RowStore>& rows = target.table().rows;
      const bool done =
          target.whole ? target.file->WriteWhole(*rows) : target.file->Apply(target.writes);
      if (!done && target.whole) {
        journal.OweRewrite(target.file, std::make_shared<const RowStore>(*rows));
      } else if (!done) {
        journal.OweLines(target.file, std::move(target.writes));
      } else if (!target.whole) {
        journal.WroteInPlace(target.file);
      }
      written = done && written;
    }
    for (const TransactionRecord& record : records_) {
      if (const FileWrite* write = std::get_if<FileWrite>(&record)) {
        const bool done = WriteFile(*write);
        if (!done || journal.OwesWriteTo(write->path)) journal.OweWrite(*write);
        written = done && written;
        journal.WroteFile(write->path);
      }
    }
    if (!written) {
      ReportStoreFailure();
      journal.OweCheckpoint();
    }
    if (writes_whole_) journal.OweCheckpoint();
    if (journal.wants_checkpoint()) static_cast<void>(journal.Checkpoint());

    if (Replication().pass_on) Replication().pass_on(entry_.sealed);
    Announce(records_, origin);
    for (Target& target : targets_) {
      for (TableState* table : target.listed) {
        if (table != target.author) table->RunCallbacks();
      }
    }
    return true;
  }

  static void Announce(const std::vector<TransactionRecord>& records, ChangeOrigin origin) {
    if (!Replication().file_written) return;
    for (const TransactionRecord& record : records) {
      if (const FileWrite* write = std::get_if<FileWrite>(&record)) {
        Replication().file_written(*write, origin);
      }
    }
  }

 private:
  struct Target {
    TableState* author = nullptr;
    std::vector<TableState*> listed;  // The author first.
    std::unique_ptr<TableState> transient;
    std::shared_ptr<TableFile> file;
    TableChanges changes;
    bool whole = false;
    std::vector<LineWrite> writes;

    TableState& table() { return transient ? *transient : *listed.front(); }
  };

  bool Plan() {
    std::map<std::string, std::int64_t> ends;
    std::size_t table_count = 0;
    for (TransactionRecord& record : records_) {
      if (FileWrite* write = std::get_if<FileWrite>(&record)) {
        // An append lands where the file ends now, so that writing it again does no harm.
        if (write->mode == WriteMode::kAppend) {
          auto [end, fresh] = ends.try_emplace(ToLower(write->path), 0);
          if (fresh) {
            File file(write->path, FileMode::kRead, FileFlag::kAsStored);
            end->second = file.is_open() ? file.size() : 0;
          }
          write->offset = static_cast<std::uint32_t>(end->second);
          write->mode = WriteMode::kInPlace;
          end->second += std::ssize(write->data);
        }
        continue;
      }
      const TableRecord& table = std::get<TableRecord>(record);
      Target target{table_count < authors_.size() ? authors_[table_count] : nullptr,
                    ListedTablesNamed(table.name)};
      ++table_count;
      if (TableState* author = target.author) {
        std::erase(target.listed, author);
        target.listed.insert(target.listed.begin(), author);
      }
      for (TableState* listed : target.listed) {
        if (!listed->schema->HasLayoutOf(*table.layout)) return false;
      }
      std::optional<TableChanges> changes = ReadChanges(table, table.layout);
      if (!changes) return false;
      target.changes = std::move(*changes);
      targets_.push_back(std::move(target));
    }

    // Nothing has changed up to here.
    for (Target& target : targets_) {
      const TableRecord& table = *target.changes.record;
      if (target.listed.empty()) {
        target.transient =
            std::make_unique<TableState>(table.layout, TableInfo{.name = table.name});
        TableFile::Loaded loaded = TableFile::Load(target.transient->path(), table.layout);
        target.transient->rows = std::make_shared<RowStore>(std::move(loaded.rows));
        target.transient->file = loaded.file;
      }
      TableState& state = target.table();
      if (!state.file) state.file = TableFile::Load(state.path(), state.schema).file;
      target.file = state.file;
      target.whole = table.flags.HasAny({TableRecordFlag::kWholeFile, TableRecordFlag::kCleared}) ||
                     !target.file->writes_in_place();
      if (target.whole) {
        writes_whole_ = true;
        entry_.whole_tables.push_back(table.name);
        continue;
      }
      for (const auto& [change, row] : target.changes.rows) {
        LineWrite write = target.file->Plan(change, row, FormatTableLine(row).value_or(""));
        if (write.offset < 0) continue;
        entry_.line_writes.emplace_back(target.file->path(), write);
        target.writes.push_back(std::move(write));
      }
    }
    return true;
  }

  bool Fail() {
    for (Target& target : targets_) target.file->MarkStale();
    ReportStoreFailure();
    return false;
  }

  std::vector<TransactionRecord>& records_;
  std::vector<TableState*> authors_;
  std::vector<Target> targets_;
  JournalEntry entry_;
  bool writes_whole_ = false;
};

Record KeyOnly(const SchemaPtr& schema, RowView row) {
  Record key(schema);
  for (const int field : schema->keys()) key.CopyField(field, row, field);
  return key;
}

TableRecord RecordOf(const TouchedTable& touched) {
  const TableState& table = *touched.table;
  TableRecord record{table.info.name, table.schema};
  const RowStore& rows = *table.rows;
  if (touched.rows.all) {
    record.flags.Set(TableRecordFlag::kCleared);
    for (int index = 0; index < rows.size(); ++index) {
      record.changes.emplace_back(LineChange::kPut, FormatTableLine(rows[index]).value_or(""));
    }
  } else {
    for (const auto& [key, row] : touched.rows.keys) {
      const std::optional<int> index = rows.Find(row);
      if (index) {
        record.changes.emplace_back(LineChange::kPut, FormatTableLine(rows[*index]).value_or(""));
      } else {
        record.changes.emplace_back(LineChange::kErase,
                                    FormatTableLine(KeyOnly(table.schema, row)).value_or(""));
      }
    }
  }
  if (touched.whole_file) record.flags.Set(TableRecordFlag::kWholeFile);
  return record;
}

}  // namespace

bool StoreTransaction(const PendingTransaction& transaction) {
  std::vector<TransactionRecord> records;
  std::vector<TableState*> authors;
  for (const TouchedTable& touched : transaction.tables) {
    if (touched.rows.empty() && !touched.whole_file) continue;
    if (touched.table->info.name.size() > kLongestTableName) {
      QueueErrorDialog(ErrorType::kDatabase,
                       TranslateText("The table name %s is too long.", touched.table->info.name));
      return false;
    }
    records.emplace_back(RecordOf(touched));
    authors.push_back(touched.table.get());
  }
  for (const FileWrite& write : transaction.files) records.emplace_back(write);
  if (records.empty()) return true;

  if (IsClient()) {
    if (!Replication().send_to_server(SealTransaction(records))) {
      QueueErrorDialog(ErrorType::kNetwork, TranslateText("The server did not take the changes."));
      return false;
    }
    FileHolderCommit::Announce(records, ChangeOrigin::kThisTerminal);
    return true;
  }

  FileHolderCommit commit(records, std::move(authors));
  return commit.Run(ChangeOrigin::kThisTerminal);
}

ReplicationHooks& Replication() {
  static ReplicationHooks& hooks = *new ReplicationHooks;
  return hooks;
}

bool OnTransactionMessage(ByteSpan sealed) {
  std::optional<std::vector<TransactionRecord>> records = UnsealTransaction(sealed);
  if (!records) return false;
  if (!IsClient()) return FileHolderCommit(*records, {}).Run(ChangeOrigin::kNetwork);

  std::vector<std::pair<std::vector<TableState*>, TableChanges>> tables;
  for (const TransactionRecord& record : *records) {
    const TableRecord* table = std::get_if<TableRecord>(&record);
    if (!table) continue;
    std::vector<TableState*> listed = ListedTablesNamed(table->name);
    for (TableState* state : listed) {
      if (!state->schema->HasLayoutOf(*table->layout)) return false;
    }
    std::optional<TableChanges> changes = ReadChanges(*table, table->layout);
    if (!changes) return false;
    tables.emplace_back(std::move(listed), std::move(*changes));
  }
  for (const auto& [listed, changes] : tables) {
    for (TableState* state : listed) ApplyChanges(*state, changes, LocalChanges::kStand);
  }
  FileHolderCommit::Announce(*records, ChangeOrigin::kNetwork);
  for (const auto& [listed, changes] : tables) {
    for (TableState* state : listed) state->RunCallbacks();
  }
  return true;
}

bool RecoverJournal() {
  TheJournal().Reset();
  const std::optional<std::string> contents =
      ReadWholeFile(kJournalPath, {FileFlag::kAsStored, FileFlag::kLocal});
  if (!contents || contents->empty()) return TheJournal().StartFresh();

  bool written = true;
  std::map<std::string, File> line_files;
  std::set<std::string> written_files;
  struct WholeTable {
    std::unique_ptr<TableState> table;
  };
  std::map<std::string, WholeTable> wholes;
  for (const JournalEntry& entry : ReadEntries(AsBytes(*contents))) {
    const std::optional<std::vector<TransactionRecord>> records = UnsealTransaction(entry.sealed);
    if (!records) break;
    for (const auto& [path, write] : entry.line_writes) {
      auto [file, fresh] = line_files.try_emplace(ToLower(path), path, FileMode::kUpdate);
      file->second.Seek(write.offset);
      written = file->second.is_open() && file->second.Write(AsBytes(write.bytes)) && written;
    }
    for (auto& [path, file] : line_files) written = file.Flush() && written;
    for (const TransactionRecord& record : *records) {
      if (const FileWrite* write = std::get_if<FileWrite>(&record)) {
        written = WriteFile(*write) && written;
        written_files.insert(write->path);
      }
    }
    for (const std::string& name : entry.whole_tables) {
      const auto table = std::ranges::find_if(*records, [&](const TransactionRecord& record) {
        const TableRecord* found = std::get_if<TableRecord>(&record);
        return found && found->name == name;
      });
      if (table == records->end()) continue;
      const TableRecord& record = std::get<TableRecord>(*table);
      WholeTable& whole = wholes[ToLower(name)];
      if (!whole.table) {
        whole.table = std::make_unique<TableState>(record.layout, TableInfo{.name = name});
        TableFile::Loaded loaded = TableFile::Load(whole.table->path(), record.layout);
        whole.table->rows = std::make_shared<RowStore>(std::move(loaded.rows));
        whole.table->file = loaded.file;
      }
      if (const std::optional<TableChanges> changes = ReadChanges(record, whole.table->schema)) {
        ApplyChanges(*whole.table, *changes);
      }
    }
  }
  for (auto& [path, file] : line_files) written = file.Commit() && written;
  for (const std::string& path : written_files) {
    File file(path, FileMode::kUpdate);
    written = file.is_open() && file.Commit() && written;
  }
  for (auto& [name, whole] : wholes) {
    written = whole.table->file->WriteWhole(*whole.table->rows) && written;
  }
  if (!written) {
    ReportStoreFailure();
    return false;
  }
  // The entries are done with: a new generation leaves them behind.
  TheJournal().Reset();
  return TheJournal().StartFresh();
}

bool CheckpointJournal() { return TheJournal().Checkpoint(); }

std::optional<std::string> OwedFileContents(std::string_view path) {
  return TheJournal().OwedContents(path);
}

std::optional<std::string> ReadAcknowledgedFile(std::string_view path) {
  if (std::optional<std::string> owed = OwedFileContents(path)) return owed;
  return ReadWholeFile(path);
}
