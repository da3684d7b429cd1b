#pragma once

// What a `tabela` handle holds. Only the engine's own files include this.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tabledb/tabela.h"
#include "tabledb/table_file.h"

// The keys of the rows that changed, each with a row that holds the key.
struct ChangedRows {
  std::map<std::string, Record> keys;
  bool all = false;  // Every row, the table having been cleared or having no key.

  bool empty() const { return keys.empty() && !all; }
  void Add(const ChangedRows& other);
};

class TableState {
 public:
  TableState(SchemaPtr schema, TableInfo info);
  ~TableState();

  static TableState& Of(const tabela& table) { return *table.state_; }
  static const std::shared_ptr<TableState>& Shared(const tabela& table) { return table.state_; }

  bool stored() const { return !info.name.empty(); }
  bool editing() const;
  // The rows that readers see: the edit session's working copy while it is visible.
  const std::shared_ptr<RowStore>& visible() const { return editing() ? edit->working : rows; }
  // The live rows, copied first when they are shared.
  RowStore& MutableRows();
  RowStore& MutableVisible();
  // Applies a change that another terminal or a rollback made; nothing is recorded.
  void PutLive(RowView row) { MutableRows().Put(row); }
  void EraseLive(RowView key);
  void RunCallbacks();
  std::string path() const;

  tabela* owner = nullptr;
  TableInfo info;
  SchemaPtr schema;
  std::shared_ptr<RowStore> rows;
  struct Edit {
    std::shared_ptr<const RowStore> base;
    std::shared_ptr<RowStore> working;
    int work_depth = 0;
  };
  std::optional<Edit> edit;
  ChangedRows unsaved;  // Since the last save, outside any transaction.
  // What they changed, so that a failed save can undo them: each key's row before its first
  // change, and the rows before the first change of the whole table.
  std::map<std::string, std::optional<Record>> unsaved_before;
  std::shared_ptr<RowStore> unsaved_rows_before;
  bool save_whole = false;
  std::shared_ptr<TableFile> file;
  std::vector<std::weak_ptr<const std::function<void()>>> watches;
  std::vector<void (*)()> callbacks;
  bool listed = false;
  std::optional<Record> key_probe;
};

// Gives the table back the edit session that a failed commit ended.
void ResumeEdit(TableState& table, TableState::Edit edit);

// The engine's side of changes to stored tables (transaction.cpp).
void NoteRowChange(const std::shared_ptr<TableState>& table, RowView row_with_key);
void NoteWholeChange(const std::shared_ptr<TableState>& table);
void NoteRefusedRow();
// Whether the row with that key has changed here since it was last stored or sent.
bool HasLocalChange(const TableState& table, const std::string& key);
[[nodiscard]] bool SaveTable(const std::shared_ptr<TableState>& table, bool whole_file);
// How deep the IndependentWork nests: an edit session is seen only at the depth it began.
int WorkDepth();

// The open-table list (open_tables.cpp).
void ListTable(TableState& table);
void UnlistTable(TableState& table);
std::vector<TableState*> ListedTablesNamed(std::string_view name);
