#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/file.h"
#include "tabledb/record.h"
#include "tabledb/row_store.h"

struct ForeignKey {
  std::string field;
  std::string table;  // Any of the other table's names.
  // When the other table's first key is fixed and the field gives the second, as a parameter type
  // ("NACS") does for the parameter table's code.
  std::string leading_key;
  // How some writers put the field's number into that text key ("%3d"); the plain number is tried
  // next.
  std::string code_format;
};

// What the dictionary says of a table, besides its fields.
struct TableInfo {
  std::string object;  // "gtrltprm"
  std::string name;    // "files.data.param", which names the file. None: kept in memory only.
  std::vector<std::string> aliases;
  char archive_letter = 0;
  std::vector<ForeignKey> foreign_keys;
  // The fields that hold PINs, passwords or keys, which no query answers; only in the rows that
  // `secret_rows` picks, when it is set.
  std::vector<std::string> secret_fields;
  std::function<bool(RowView)> secret_rows;
};

// What a write does to the row's own field `changed`, which the day's export reads. The row is
// saved and replicated either way.
enum class ChangedField { kSet, kAsGiven };

struct FieldMatch {
  int field = kNoField;
  FieldValue value;
};

// Walks the rows as they were when it was made, whatever happens to the table meanwhile.
class RowIterator {
 public:
  explicit RowIterator(std::shared_ptr<const RowStore> rows) : rows_(std::move(rows)) {}

  RowView operator*() const { return (*rows_)[index_]; }
  void operator++() { ++index_; }
  bool operator==(std::default_sentinel_t) const { return index_ >= rows_->size(); }

 private:
  std::shared_ptr<const RowStore> rows_;
  int index_ = 0;
};

// A change callback stays for as long as this is kept.
using TableWatch = std::shared_ptr<const std::function<void()>>;

class TableState;
class SMLnode;

// A table whose fields are known at run time; see Table<Row> for the typed form.
//
// A table with a name is stored. Its changes show at once on this terminal, and reach the disk and
// the other terminals with Save or with the open Transaction. It holds only what its file can hold:
// numbers are rounded to their decimals, and a row with one that does not fit is refused. Refusals
// and failures are queued for the operator as well as returned.
//
// A copy costs nothing, has no name and lives in memory only; so does every query result.
class tabela {
 public:
  tabela();  // No fields, no rows.
  explicit tabela(std::vector<FieldDef> fields);
  explicit tabela(SchemaPtr schema);
  // A table of the dictionary. It works in memory until it is opened.
  tabela(SchemaPtr schema, TableInfo info);
  // Opens the table of that name with the model's fields. A missing file gives an empty table.
  tabela(std::string_view name, const tabela& model);

  tabela(const tabela& other);
  tabela(tabela&& other) noexcept;
  tabela& operator=(tabela other) noexcept;
  ~tabela();

  const TableInfo& info() const;
  const std::string& name() const { return info().name; }

  const SchemaPtr& schema() const;
  const std::vector<FieldDef>& fields() const { return schema()->fields(); }
  int field_count() const { return schema()->field_count(); }
  int FieldIndex(std::string_view name) const { return schema()->FieldIndex(name); }
  const FieldDef& GetFieldDef(int field) const { return fields()[field]; }
  // Without its dotted prefix; empty when there is no such field.
  std::string GetFieldShortName(int field) const;

  // Reading. Rows stand in key order, or as they were added when there is no key.
  int size() const { return rows().size(); }
  bool empty() const { return size() == 0; }
  RowView GetRowAt(int index) const { return rows()[index]; }
  RowIterator begin() const;
  std::default_sentinel_t end() const { return {}; }
  // For tight loops that neither write nor wait.
  const RowStore& rows() const;
  // The first field of the first row; 0 when there is none.
  std::int64_t FirstValueInt() const;

  // The rows whose key begins with these values.
  RowRange KeyRange(std::span<const FieldValue> leading_keys) const;
  std::optional<RowView> FindByKey(std::span<const FieldValue> keys) const;
  std::optional<RowView> FindByKeyRow(RowView key) const;
  // The stored row with that key, read in place.
  std::optional<RowView> LookupKeyRow(RowView key) const { return FindByKeyRow(key); }
  std::optional<RowView> RowPtrByKey(RowView key) const { return FindByKeyRow(key); }
  // The indexes of the first `limit` rows that match, as FieldMatches has it.
  std::vector<int> MatchingRows(std::span<const FieldMatch> matches, int limit = INT32_MAX) const;
  std::optional<RowView> FindByFields(std::span<const FieldMatch> matches) const;
  // The row of another table that this field of `row` refers to.
  std::optional<Record> FindForeignRow(RowView row, std::string_view field) const;

  // Writing. A row must have this table's layout.
  Record NewRecord() const { return Record(schema()); }
  bool Insert(RowView row);
  bool Update(RowView row);
  bool InsertOrUpdate(RowView row, ChangedField changed = ChangedField::kSet);
  // The quick way to build a result: the row as it is, replacing one that has its key.
  void Append(RowView row);
  // False when no row has that key; without a key, when no row is equal.
  bool Erase(RowView key);
  void Clear();
  // Makes the rows equal to those of a table of the same layout.
  bool SyncFrom(const tabela& source);
  // Gives the destination these fields and, if asked, these rows.
  void CopyTo(tabela& destination, bool with_rows) const;
  // A copy with the secret fields of the dictionary's table blank.
  tabela WithoutSecrets() const;
  // The fields of a table that has no rows yet.
  void SetStructure(std::vector<FieldDef> fields);
  // Applies the rows erased and added, and the fields changed, between two copies. Returns whether
  // anything changed.
  bool MergeEdits(const tabela& original, const tabela& final);
  // A key that no terminal has used, for a table with one numeric key (0 for any other table).
  // May wait for the server; nothing, already told, when the server could not keep it.
  [[nodiscard]] std::optional<int> NewKey() const;

  // Stores the changes as one transaction, or adds them to the open one. On failure they are
  // undone. The changes made in an edit session wait for that session's commit.
  [[nodiscard]] bool Save();
  // The same, and the file is written anew in key order.
  [[nodiscard]] bool SaveWholeFile();
  // Every row as the lines of a table file at that path, durable on return, compressed with
  // FileFlag::kGzip. Without rows the file is removed.
  [[nodiscard]] bool SaveTo(std::string_view path, Flags<FileFlag> flags = {}) const;
  // Every row as the lines of its table file; none, the row told, when a number does not fit.
  // `path` names the file in that message.
  std::optional<std::string> FileText(std::string_view path) const;
  // Reads the file again, dropping unsaved changes. False when it is unreadable or damaged; the
  // sound rows are loaded all the same.
  bool Open();

  // Prefer EditSession. BeginEdit does nothing and returns false when a session is open.
  bool BeginEdit();
  [[nodiscard]] bool CommitEdit();
  void CancelEdit();
  bool HasUnsavedEdits() const;

  // A header, then the rows by comma-separated column formats "width:kind[:align[.parameters]]"
  // such as "6:C:L, 1:S, 9:M:R" (see query/value_format.h). Each column but S and N shows the
  // next field, and a T column translates it. Lines are given without their trailing blanks.
  std::vector<std::string> PrintListing(std::string_view header, std::string_view columns) const;

  // The XML table document: "metadata" with a type text per field, and "rowset" with one "row"
  // per row, fields as child elements. Exporting empties the element but keeps its name.
  void ExportXml(SMLnode& element) const;
  // Replaces the structure and rows by the document's; false, and the table empty, when it has
  // no "metadata", an unknown type, or, when checked, no partner "signature" or a hash that does
  // not match. With `consume` what was read is removed from the document.
  [[nodiscard]] bool ImportXml(SMLnode& document, bool check_signature, bool consume);
  // One leaf per field, named by the field, with its text.
  void RowToXml(RowView row, SMLnode& element) const;
  // Fields from the children of `structure`, each named by its field and holding its type as the
  // document's metadata writes it ("STRING(20)", "INTEGER", "FLOAT", "DATE"), with " KEY" after the
  // type of a key field; then the stored table of that name is opened with them. False, and the
  // table as it was, for an unknown type, no fields, or a name that is not a table's: letters,
  // digits, '_' and single dots between them.
  bool CreateFromXmlFields(std::string_view name, const SMLnode& structure);

  // Differs whenever the rows do.
  std::uint64_t change_counter() const { return rows().version(); }
  // The callback runs now, and after every save or applied replication.
  [[nodiscard]] TableWatch Watch(std::function<void()> callback);
  void SetChangeCallback(void (*callback)());
  void RemoveChangeCallback(void (*callback)());

 private:
  friend class TableState;

  std::shared_ptr<TableState> state_;
};

// Gives the next value, above `highest_key`, of the server's counter of that name. Without it
// NewKey counts on from the highest key.
using NewKeySource =
    std::function<std::optional<int>(std::string_view table_name, int highest_key)>;
void SetNewKeySource(NewKeySource source);
