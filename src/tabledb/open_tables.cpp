/*
 * Keeps the process-wide list of table states and answers lookups from it. Listing and unlisting
 * keep the list and each state's own flag in step. The list holds bare pointers, so a state must
 * be unlisted before it is destroyed.
 */
#include "tabledb/open_tables.h"

#include <algorithm>

#include "core/error_queue.h"
#include "core/settings.h"
#include "core/text.h"
#include "tabledb/journal.h"
#include "tabledb/table_state.h"

namespace {

std::vector<TableState*>& Listed() {
  // Allocated once and not freed, so the list still exists for static objects that are destroyed
  // at exit.
  static auto& listed = *new std::vector<TableState*>;
  return listed;
}

// Without a dot, rfind gives npos and npos + 1 wraps to 0, so the whole name comes back; "a.b"
// gives "b".
std::string_view LastWord(std::string_view name) { return name.substr(name.rfind('.') + 1); }

}  // namespace

void ListTable(TableState& table) {
  Listed().push_back(&table);
  table.listed = true;
}

void UnlistTable(TableState& table) {
  std::erase(Listed(), &table);
  table.listed = false;
}

std::vector<TableState*> ListedTablesNamed(std::string_view name) {
  std::vector<TableState*> found;
  for (TableState* table : Listed()) {
    if (table->stored() && EqualsIgnoringCase(table->info.name, name)) found.push_back(table);
  }
  return found;
}

std::vector<tabela*> OpenTableList() {
  // A copy is sorted, so the list itself keeps the order of listing, which also decides between
  // equal names.
  std::vector<TableState*> listed = Listed();
  std::ranges::stable_sort(listed, [](const TableState* a, const TableState* b) {
    return ToLower(a->info.name) < ToLower(b->info.name);
  });
  std::vector<tabela*> tables;
  for (TableState* table : listed) tables.push_back(table->owner);
  return tables;
}

tabela* FindOpenTable(std::string_view name) {
  std::vector<tabela*> tables;
  for (TableState* table : Listed()) tables.push_back(table->owner);
  // The most telling names first: an alias must not hide a table's own name.
  const auto find = [&](auto matches) -> tabela* {
    const auto found = std::ranges::find_if(tables, [&](tabela* t) { return matches(t->info()); });
    return found == tables.end() ? nullptr : *found;
  };
  // An empty name would otherwise match a table whose object name or name is empty.
  if (name.empty()) return nullptr;
  if (tabela* t = find([&](const TableInfo& i) { return EqualsIgnoringCase(i.object, name); })) {
    return t;
  }
  if (tabela* t = find([&](const TableInfo& i) { return EqualsIgnoringCase(i.name, name); })) {
    return t;
  }
  if (tabela* t = find([&](const TableInfo& i) {
        return std::ranges::any_of(i.aliases, [&](auto& a) { return EqualsIgnoringCase(a, name); });
      })) {
    return t;
  }
  return find([&](const TableInfo& i) {
    return !i.name.empty() && EqualsIgnoringCase(LastWord(i.name), name);
  });
}

bool OpenDictionaryTables() {
  bool sound = true;
  // The journal is recovered before any table is read; a failure is remembered but does not stop
  // the opening.
  if (IsServerTerminal() && !RecoverJournal()) sound = false;
  for (tabela* table : OpenTableList()) {
    if (table->info().name.empty()) continue;
    // Open() stands left of the && so that it still runs after an earlier table has failed.
    sound = table->Open() && sound;
  }
  return sound;
}
