#pragma once

#include <vector>

#include "tabledb/tabela.h"

// While this lives, the tables are read and written through working copies, which are dropped
// unless committed. A table that is already being edited stays with the session that began it: that
// one commits or drops its changes.
class EditSession {
 public:
  template <typename... Tables>
  explicit EditSession(tabela& first, Tables&... others) {
    Begin(first);
    (Begin(others), ...);
  }
  EditSession(const EditSession&) = delete;
  EditSession& operator=(const EditSession&) = delete;
  ~EditSession() { Cancel(); }

  // Merges the edits, field by field, into whatever the tables hold by now, and stores them as one
  // transaction. That ends the session. On failure the operator is told, nothing is stored and the
  // session goes on.
  bool Commit();
  void Cancel();
  bool HasUnsavedEdits() const;

 private:
  void Begin(tabela& table);

  std::vector<tabela*> tables_;
};
