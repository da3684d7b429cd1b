#include "tabledb/edit_session.h"

#include <algorithm>

#include "tabledb/table_state.h"
#include "tabledb/transaction.h"

void EditSession::Begin(tabela& table) {
  if (table.BeginEdit()) tables_.push_back(&table);
}

bool EditSession::Commit() {
  std::vector<std::optional<TableState::Edit>> kept;
  for (tabela* table : tables_) kept.push_back(TableState::Of(*table).edit);
  BeginTransaction();
  bool merged = true;
  for (tabela* table : tables_) merged = table->CommitEdit() && merged;
  if (merged && EndTransaction()) {
    tables_.clear();
    return true;
  }
  if (!merged) CancelTransaction();
  for (std::size_t i = 0; i < tables_.size(); ++i) {
    if (kept[i]) ResumeEdit(TableState::Of(*tables_[i]), std::move(*kept[i]));
  }
  return false;
}

void EditSession::Cancel() {
  for (tabela* table : tables_) table->CancelEdit();
  tables_.clear();
}

bool EditSession::HasUnsavedEdits() const {
  return std::ranges::any_of(tables_, [](const tabela* table) { return table->HasUnsavedEdits(); });
}
