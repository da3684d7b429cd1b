/*
 * Keeps rows in memory under a schema, finds them by key or by field, and ties a stored table to
 * its file. Row stores are shared by pointer and copied on the first write, so copies of a table
 * and edit sessions are cheap snapshots. A change to a stored table outside an edit is noted
 * before the rows are touched, and Save then hands the state to SaveTable. BeginEdit diverts
 * changes to a working store; CommitEdit merges what differs from the starting rows into the live
 * ones inside a transaction.
 */
#include "tabledb/tabela.h"

#include <algorithm>
#include <map>

#include "core/error_queue.h"
#include "core/file.h"
#include "core/format.h"
#include "core/money.h"
#include "core/translation.h"
#include "tabledb/open_tables.h"
#include "tabledb/table_line.h"
#include "tabledb/table_state.h"
#include "tabledb/transaction.h"

namespace {

// Checked by BeginEdit only: ResumeEdit puts a session back without asking, so the count may pass
// it.
constexpr int kMostTablesEdited = 6;
int tables_edited = 0;

// Empty until SetNewKeySource fills it; NewKey then counts by itself.
NewKeySource& KeySource() {
  static NewKeySource source;
  return source;
}

SchemaPtr EmptySchema() {
  static const SchemaPtr schema = MakeSchema({});
  return schema;
}

}  // namespace

void ChangedRows::Add(const ChangedRows& other) {
  // For a key in both sets the row of `other` wins, so the later set must be the argument.
  all = all || other.all;
  for (const auto& [key, row] : other.keys) keys.insert_or_assign(key, row);
}

TableState::TableState(SchemaPtr schema_in, TableInfo info_in)
    : info(std::move(info_in)),
      schema(std::move(schema_in)),
      rows(std::make_shared<RowStore>(schema)) {}

// A table destroyed in the middle of an edit gives its place in the count back; otherwise
// BeginEdit would in time refuse new sessions.
TableState::~TableState() {
  if (edit) --tables_edited;
  if (listed) UnlistTable(*this);
}

// A session counts only at the work depth it was begun at. At another depth, changes go to the
// live rows although `edit` is set.
bool TableState::editing() const { return edit && edit->work_depth == WorkDepth(); }

// Copies the store first when an edit session or a copied table shares it, so that their snapshot
// stays as it was. Write to live rows through this, not through `rows`.
RowStore& TableState::MutableRows() {
  if (rows.use_count() > 1) rows = std::make_shared<RowStore>(*rows);
  return *rows;
}

// The store that changes go to: the working copy during an edit, the live rows otherwise. The
// working store starts out shared with `base`, so the first write of a session makes the copy.
RowStore& TableState::MutableVisible() {
  if (!editing()) return MutableRows();
  if (edit->working.use_count() > 1) edit->working = std::make_shared<RowStore>(*edit->working);
  return *edit->working;
}

// Works on the live rows even while an edit is open. The index stays good if MutableRows makes a
// copy, as the copy has the same order.
void TableState::EraseLive(RowView key) {
  if (const std::optional<int> index = rows->Find(key)) MutableRows().EraseAt(*index);
}

void TableState::RunCallbacks() {
  std::erase_if(watches, [](const auto& watch) { return watch.expired(); });
  // A callback may add or drop watches, which would upset a loop over the member itself. A watch
  // dropped by an earlier callback fails to lock and is skipped; a locked one stays alive during
  // its call.
  const auto alive = watches;
  for (const auto& watch : alive) {
    if (const auto callback = watch.lock()) (*callback)();
  }
  // Copied for the same reason. A callback removed during the loop is still called this once.
  for (void (*callback)() : std::vector(callbacks)) callback();
}

std::string TableState::path() const { return TableFilePath(info.name); }

tabela::tabela() : tabela(EmptySchema()) {}

tabela::tabela(std::vector<FieldDef> fields) : tabela(MakeSchema(std::move(fields))) {}

tabela::tabela(SchemaPtr schema)
    : state_(std::make_shared<TableState>(std::move(schema), TableInfo{})) {
  state_->owner = this;
}

tabela::tabela(SchemaPtr schema, TableInfo info)
    : state_(std::make_shared<TableState>(std::move(schema), std::move(info))) {
  state_->owner = this;
  ListTable(*state_);
}

tabela::tabela(std::string_view name, const tabela& model)
    : tabela(model.schema(), TableInfo{.name = std::string(name)}) {
  static_cast<void>(Open());
}

// The copy has no name and is not listed. It shares the rows visible in `other`, working rows
// included, until one of the two is written to.
tabela::tabela(const tabela& other)
    : state_(std::make_shared<TableState>(other.schema(), TableInfo{})) {
  state_->owner = this;
  state_->rows = other.state_->visible();
}

tabela::tabela(tabela&& other) noexcept : state_(std::move(other.state_)) {
  state_->owner = this;
  // The source gets a fresh empty state, as the methods use state_ without a check and must still
  // work on a table that was moved from.
  other.state_ = std::make_shared<TableState>(EmptySchema(), TableInfo{});
  other.state_->owner = &other;
}

tabela& tabela::operator=(tabela other) noexcept {
  TableState& mine = *state_;
  // Nothing outside knows this state by name, so the two can change places; both owner pointers
  // must follow.
  if (!mine.stored() && !mine.listed) {
    std::swap(state_, other.state_);
    state_->owner = this;
    other.state_->owner = &other;
    return *this;
  }
  // A stored table keeps its name, file and watchers, and takes the other's rows as changes.
  if (mine.edit) CancelEdit();
  // Noted while the old schema and rows are still in place, so this must stay above the
  // assignments below.
  if (mine.stored()) NoteWholeChange(state_);
  // Rows of another layout make the file anew.
  if (!mine.schema->HasLayoutOf(*other.schema())) mine.file.reset();
  mine.schema = other.schema();
  mine.rows = other.state_->visible();
  return *this;
}

tabela::~tabela() = default;

const TableInfo& tabela::info() const { return state_->info; }
const SchemaPtr& tabela::schema() const { return state_->schema; }
const RowStore& tabela::rows() const { return *state_->visible(); }
RowIterator tabela::begin() const { return RowIterator(state_->visible()); }

std::string tabela::GetFieldShortName(int field) const {
  if (field < 0 || field >= field_count()) return {};
  const std::string& name = fields()[field].name;
  // "a.b" gives "b". Without a dot rfind returns npos, and npos + 1 wraps to 0, so the whole name
  // is returned.
  return name.substr(name.rfind('.') + 1);
}

std::int64_t tabela::FirstValueInt() const {
  return empty() || field_count() == 0 ? 0 : GetRowAt(0).Int(0);
}

namespace {

// A row that holds the given keys. It is kept from one look-up to the next, as look-ups neither
// wait nor nest; the fields after the given keys are left as they were.
const Record& KeyProbe(TableState& table, std::span<const FieldValue> leading_keys) {
  std::optional<Record>& probe = table.key_probe;
  // Compares the address of the schema, not its layout: a table that was given another schema
  // object builds a new probe.
  if (!probe || &probe->view().schema() != table.schema.get()) probe.emplace(table.schema);
  const std::span<const int> keys = table.schema->keys();
  // Keys beyond those of the schema are ignored.
  for (std::size_t k = 0; k < std::min(keys.size(), leading_keys.size()); ++k) {
    probe->SetValue(keys[k], leading_keys[k]);
  }
  return *probe;
}

// The row in this table's own layout.
Record InLayout(const SchemaPtr& schema, RowView row) {
  if (&row.schema() == schema.get() || row.schema().HasLayoutOf(*schema)) {
    return Record(schema, row);
  }
  Record record(schema);
  // Fields are paired by position, not by name. Surplus fields of the row are dropped, and fields
  // it lacks stay as a new Record has them.
  for (int field = 0; field < std::min(schema->field_count(), row.schema().field_count());
       ++field) {
    record.CopyField(field, row, field);
  }
  return record;
}

}  // namespace

// The rows whose first keys equal the given ones, with `end` one past the last. With no keys
// given, or none in the schema, it is the whole table.
RowRange tabela::KeyRange(std::span<const FieldValue> leading_keys) const {
  const std::size_t count = std::min(leading_keys.size(), schema()->keys().size());
  if (count == 0) return {0, size()};
  return rows().Range(KeyProbe(*state_, leading_keys), count);
}

std::optional<RowView> tabela::FindByKey(std::span<const FieldValue> keys) const {
  if (schema()->keys().empty()) return std::nullopt;
  // With a value for each key the search is exact. With fewer, the first row of the matching range
  // is returned, so an empty list gives the first row of the table.
  if (keys.size() >= schema()->keys().size()) {
    const std::optional<int> index = rows().Find(KeyProbe(*state_, keys));
    return index ? std::optional(GetRowAt(*index)) : std::nullopt;
  }
  const RowRange range = KeyRange(keys);
  return range.begin < range.end ? std::optional(GetRowAt(range.begin)) : std::nullopt;
}

std::optional<RowView> tabela::FindByKeyRow(RowView key) const {
  const std::optional<int> index = rows().Find(InLayout(schema(), key));
  return index ? std::optional(GetRowAt(*index)) : std::nullopt;
}

std::vector<int> tabela::MatchingRows(std::span<const FieldMatch> matches, int limit) const {
  RowRange range{0, size()};
  // The first key, when it is a whole number among the pairs, narrows the search.
  if (!schema()->keys().empty()) {
    const int first_key = schema()->keys().front();
    for (const FieldMatch& match : matches) {
      if (match.field == first_key && schema()->kind(first_key) == ValueKind::kInteger &&
          std::holds_alternative<std::int64_t>(match.value)) {
        // Only narrows the rows to look at: each is still tested against the full list of pairs
        // below, the first key included.
        range = KeyRange(std::span(&match.value, 1));
        break;
      }
    }
  }
  std::vector<int> found;
  for (int index = range.begin; index < range.end && std::ssize(found) < limit; ++index) {
    const RowView row = GetRowAt(index);
    if (std::ranges::all_of(matches, [&](const FieldMatch& match) {
          // A pair whose field is unknown matches no row, so one such pair makes the result empty.
          return match.field != kNoField && FieldMatches(row, match.field, match.value);
        })) {
      found.push_back(index);
    }
  }
  return found;
}

std::optional<RowView> tabela::FindByFields(std::span<const FieldMatch> matches) const {
  const std::vector<int> found = MatchingRows(matches, 1);
  return found.empty() ? std::nullopt : std::optional(GetRowAt(found.front()));
}

// Follows the foreign key set on `field` into another open table. The answer is empty when the
// field has no foreign key, the other table is not open or no row has the key; it is a Record of
// its own, not a view into the other table.
std::optional<Record> tabela::FindForeignRow(RowView row, std::string_view field) const {
  const int index = FieldIndex(field);
  if (index == kNoField) return std::nullopt;
  const auto foreign = std::ranges::find_if(
      info().foreign_keys, [&](const ForeignKey& key) { return FieldIndex(key.field) == index; });
  if (foreign == info().foreign_keys.end()) return std::nullopt;
  const tabela* other = FindOpenTable(foreign->table);
  if (!other) return std::nullopt;
  std::vector<FieldValue> keys;
  if (!foreign->leading_key.empty()) keys.emplace_back(foreign->leading_key);
  keys.push_back(row.Value(index));
  std::optional<RowView> found;
  // The formatted code is tried first and the plain value after it: with a code_format of "%03d",
  // 7 is sought as "007" and then as 7.
  if (!foreign->code_format.empty()) {
    std::vector<FieldValue> formatted = keys;
    formatted.back() = Format(foreign->code_format, row.Int(index));
    found = other->FindByKey(formatted);
  }
  if (!found) found = other->FindByKey(keys);
  return found ? std::optional(Record(other->schema(), *found)) : std::nullopt;
}

namespace {

void ReportUnfit(RowView row, int field, std::string_view table) {
  QueueErrorDialog(ErrorType::kDatabase,
                   TranslateText("The value %s does not fit the field %s of the table %s.",
                                 row.Text(field), row.schema().fields()[field].name, table));
}

// A stored table holds what its file can: numbers rounded to their decimals, and none that does
// not fit its columns.
std::optional<Record> Storable(const TableState& table, RowView row, ChangedField changed) {
  Record record = InLayout(table.schema, row);
  // Only kSet raises the changed mark; kAsGiven keeps the row's own mark, which merging and
  // syncing need to carry rows over as they are.
  if (changed == ChangedField::kSet && table.schema->changed_field() != kNoField) {
    record.SetInt(table.schema->changed_field(), 1);
  }
  // Tables without a file take values as they come, with no rounding and no test of width.
  if (!table.stored()) return record;
  for (int field = 0; field < table.schema->field_count(); ++field) {
    if (table.schema->kind(field) == ValueKind::kDouble) {
      // With one decimal, 2.34 is kept as 2.3. Rounding comes before the comparisons in the
      // callers, so these see the value as it will be stored.
      record.SetDouble(field, RoundToDecimals(record.view().Double(field),
                                              table.schema->fields()[field].spec.decimals));
    }
  }
  int unfit = kNoField;
  // The line is formatted only to learn whether it can be; the text itself is thrown away. A row
  // that cannot be written is refused with a dialog before memory changes.
  if (!FormatTableLine(record, &unfit)) {
    ReportUnfit(record, unfit, table.info.name);
    NoteRefusedRow();
    return std::nullopt;
  }
  return record;
}

// Compares bytes position by position, so the same rows in another order count as different.
bool SameRows(const RowStore& a, const RowStore& b) {
  if (&a == &b) return true;
  if (a.size() != b.size()) return false;
  for (int index = 0; index < a.size(); ++index) {
    if (a[index].bytes() != b[index].bytes()) return false;
  }
  return true;
}

}  // namespace

// Fails on a key already present among the visible rows. A table without keys has no duplicates to
// check and takes equal rows more than once.
bool tabela::Insert(RowView row) {
  TableState& table = *state_;
  const std::optional<Record> record = Storable(table, row, ChangedField::kSet);
  if (!record) return false;
  if (!schema()->keys().empty() && rows().Find(*record)) {
    QueueErrorDialog(ErrorType::kDatabase,
                     TranslateText("Duplicated key for new register. Table:%s.", name()));
    return false;
  }
  if (table.stored() && !table.editing()) NoteRowChange(state_, *record);
  table.MutableVisible().Put(*record);
  return true;
}

// The counterpart of Insert: the key must exist already, so a table without keys refuses each
// update.
bool tabela::Update(RowView row) {
  TableState& table = *state_;
  const std::optional<Record> record = Storable(table, row, ChangedField::kSet);
  if (!record) return false;
  if (schema()->keys().empty() || !rows().Find(*record)) {
    QueueErrorDialog(ErrorType::kDatabase,
                     TranslateText("Inexistent key for actualization. Table:%s.", name()));
    return false;
  }
  if (table.stored() && !table.editing()) NoteRowChange(state_, *record);
  table.MutableVisible().Put(*record);
  return true;
}

// False has two meanings, a refused row and a row that was already there unchanged; in both
// nothing is noted or written.
bool tabela::InsertOrUpdate(RowView row, ChangedField changed) {
  TableState& table = *state_;
  const std::optional<Record> record = Storable(table, row, changed);
  if (!record) return false;
  if (!schema()->keys().empty()) {
    const std::optional<int> index = rows().Find(*record);
    if (index && rows()[*index] == record->view()) return false;
  }
  if (table.stored() && !table.editing()) NoteRowChange(state_, *record);
  table.MutableVisible().Put(*record);
  return true;
}

void tabela::Append(RowView row) {
  // Results are built row by row: a row of this layout goes in without a copy.
  std::optional<Record> converted;
  // `converted` is declared outside the block because `row` goes on to view its bytes. No Storable
  // check is made here, so values are neither rounded nor tested, and the changed mark stays as
  // given.
  if (&row.schema() != schema().get() && !row.schema().HasLayoutOf(*schema())) {
    row = converted.emplace(InLayout(schema(), row));
  }
  // The same bytes seen through this table's own schema object.
  const RowView own(*schema(), row.bytes().data());
  if (state_->stored() && !state_->editing()) NoteRowChange(state_, own);
  state_->MutableVisible().Put(own);
}

bool tabela::Erase(RowView key) {
  TableState& table = *state_;
  const Record probe = InLayout(schema(), key);
  // Searched before anything is noted, so erasing an absent row leaves no trace and returns false.
  const std::optional<int> index = rows().Find(probe);
  if (!index) return false;
  if (table.stored() && !table.editing()) NoteRowChange(state_, probe);
  table.MutableVisible().EraseAt(*index);
  return true;
}

void tabela::Clear() {
  TableState& table = *state_;
  if (empty()) return;
  if (table.stored() && !table.editing()) NoteWholeChange(state_);
  if (table.editing()) {
    // A new store takes the place of the old one, which stays whole for whoever still shares it.
    table.edit->working = std::make_shared<RowStore>(schema());
  } else {
    table.rows = std::make_shared<RowStore>(schema());
  }
}

bool tabela::SyncFrom(const tabela& source) {
  if (!source.schema()->HasLayoutOf(*schema())) return false;
  // Without keys, rows cannot be paired, so any difference replaces them all.
  if (schema()->keys().empty()) {
    if (SameRows(rows(), source.rows())) return true;
    Clear();
    bool stored = true;
    // The call stands before `&& stored`, so one refused row does not keep the rest from being
    // tried.
    for (const RowView row : source) stored = InsertOrUpdate(row, ChangedField::kAsGiven) && stored;
    return stored;
  }
  bool stored = true;
  // Erasures first, from the end, so that the indexes stay good.
  for (int index = size() - 1; index >= 0; --index) {
    if (!source.rows().Find(GetRowAt(index))) Erase(Record(schema(), GetRowAt(index)));
  }
  for (const RowView row : source) {
    const std::optional<int> index = rows().Find(row);
    if (index && rows()[*index].bytes() == row.bytes()) continue;
    stored = InsertOrUpdate(row, ChangedField::kAsGiven) && stored;
  }
  return stored;
}

namespace {

// Applies to `table` what changed between the two stores, field by field where a row was edited,
// so that changes made meanwhile by others to the other fields stay.
bool MergeStores(tabela& table, const RowStore& base, const RowStore& final) {
  bool changed = false;
  const SchemaPtr& schema = table.schema();
  if (schema->keys().empty()) {
    // Without keys, equal rows are counted. From A, A, B to A, B, C one A is left over and C is
    // new, so one A is erased and C is appended. The map's keys point into `base`, which must
    // outlive it.
    std::map<std::string_view, int> left;
    for (int index = 0; index < base.size(); ++index) ++left[base[index].bytes()];
    std::vector<Record> added;
    for (int index = 0; index < final.size(); ++index) {
      const auto found = left.find(final[index].bytes());
      if (found != left.end() && found->second > 0) {
        --found->second;
      } else {
        added.emplace_back(schema, final[index]);
      }
    }
    for (const auto& [bytes, count] : left) {
      const Record erased(schema, RowView(*schema, bytes.data()));
      for (int time = 0; time < count; ++time) changed = table.Erase(erased) || changed;
    }
    for (const Record& row : added) {
      table.Append(row);
      changed = true;
    }
    return changed;
  }

  for (int index = 0; index < base.size(); ++index) {
    // A row that somebody else has erased already makes Erase return false and does not count as a
    // change.
    if (!final.Find(base[index])) changed = table.Erase(Record(schema, base[index])) || changed;
  }
  for (int index = 0; index < final.size(); ++index) {
    const RowView edited = final[index];
    const std::optional<int> before = base.Find(edited);
    if (before && base[*before].bytes() == edited.bytes()) continue;
    const std::optional<RowView> live = table.FindByKeyRow(edited);
    // A new row goes in whole. So does an edited row that has vanished from the live table: the
    // edit brings it back.
    if (!before || !live) {
      changed = table.InsertOrUpdate(edited, ChangedField::kAsGiven) || changed;
      continue;
    }
    // Starts from the live row and lays only the edited fields over it. If base is (A, 1), live is
    // (B, 1) and edited is (A, 2), the result is (B, 2).
    Record merged(schema, *live);
    for (int field = 0; field < schema->field_count(); ++field) {
      if (base[*before].FieldBytes(field) != edited.FieldBytes(field)) {
        merged.CopyField(field, edited, field);
      }
    }
    changed = table.InsertOrUpdate(merged, ChangedField::kAsGiven) || changed;
  }
  return changed;
}

}  // namespace

bool tabela::MergeEdits(const tabela& original, const tabela& final) {
  if (!original.schema()->HasLayoutOf(*schema()) || !final.schema()->HasLayoutOf(*schema())) {
    return false;
  }
  return MergeStores(*this, original.rows(), final.rows());
}

// 0 stands for a table whose key is not a single whole number. Otherwise the highest key counts,
// starting from 0: keys 3 and 7 give 8, an empty table gives 1. Nothing is reserved, so insert the
// row before asking again.
std::optional<int> tabela::NewKey() const {
  const std::span<const int> keys = schema()->keys();
  if (keys.size() != 1 || schema()->kind(keys.front()) != ValueKind::kInteger) return 0;
  std::int64_t highest = 0;
  for (int index = 0; index < size(); ++index) {
    highest = std::max(highest, GetRowAt(index).Int(keys.front()));
  }
  // The source is given the highest key in use, not the next one.
  if (KeySource()) return KeySource()(name(), static_cast<int>(highest));
  return static_cast<int>(highest + 1);
}

void tabela::CopyTo(tabela& destination, bool with_rows) const {
  if (&destination == this) return;
  tabela copy(schema());
  if (with_rows) copy.state_->rows = state_->visible();
  // Goes through the assignment operator, so a stored destination keeps its name and file and
  // notes the whole change.
  destination = std::move(copy);
}

tabela tabela::WithoutSecrets() const {
  const TableInfo& about = info();
  std::vector<int> secret;
  for (const std::string& name : about.secret_fields) {
    // Names that the layout does not have are skipped.
    if (const int field = FieldIndex(name); field != kNoField) secret.push_back(field);
  }
  if (secret.empty()) return *this;
  tabela copy(schema());
  const Record blank(schema());
  for (const RowView row : *this) {
    // When secret_rows is set, only the rows it picks are masked; without it, the secret fields of
    // each row are blanked.
    if (about.secret_rows && !about.secret_rows(row)) {
      copy.Append(row);
      continue;
    }
    Record masked(schema(), row);
    for (const int field : secret) masked.CopyField(field, blank.view(), field);
    copy.Append(masked.view());
  }
  return copy;
}

// The rows are lost, as the table is assigned from an empty one with the new fields.
void tabela::SetStructure(std::vector<FieldDef> fields) { *this = tabela(std::move(fields)); }

std::optional<std::string> tabela::FileText(std::string_view path) const {
  std::string lines;
  for (const RowView row : *this) {
    int unfit = kNoField;
    const std::optional<std::string> line = FormatTableLine(row, &unfit);
    if (!line) {
      ReportUnfit(row, unfit, path);
      return std::nullopt;
    }
    lines += *line;
    lines += "\r\n";
  }
  return lines;
}

bool tabela::SaveTo(std::string_view path, Flags<FileFlag> flags) const {
  // An empty table is kept as no file at all, so an existing one is removed, and having none is
  // success.
  if (empty()) return !NetFileExists(path) || NetRemoveFile(path);
  // The whole text is made before the file is touched, so a row that does not fit leaves the old
  // file as it was.
  const std::optional<std::string> lines = FileText(path);
  if (!lines) return false;
  if (ReplaceFile(path, *lines, flags)) return true;
  QueueErrorDialog(ErrorType::kFile, TranslateText("Writing file: %s", path));
  return false;
}

bool tabela::Save() { return !state_->stored() || SaveTable(state_, false); }

bool tabela::SaveWholeFile() { return !state_->stored() || SaveTable(state_, true); }

bool tabela::Open() {
  TableState& table = *state_;
  if (!table.stored()) return true;
  // The session's base comes from the rows about to be replaced.
  if (table.edit) CancelEdit();
  const std::string path = table.path();
  TableFile::Loaded loaded = TableFile::Load(path, schema());
  bool sound = loaded.sound;
  // A save that was cut short between writing the new file and renaming it.
  if (!loaded.found && NetFileExists(path + "~")) {
    TableFile::Loaded saved = TableFile::Load(path + "~", schema());
    sound = saved.sound;
    loaded.rows = std::move(saved.rows);
    // The "~" file goes only after its rows are written under the proper name; if that fails, it
    // stays for the next Open.
    if (loaded.file->WriteWhole(loaded.rows)) NetRemoveFile(path + "~");
  }
  table.rows = std::make_shared<RowStore>(std::move(loaded.rows));
  table.file = std::move(loaded.file);
  // The rows now come from the file, so changes noted against the former rows no longer apply.
  table.unsaved = {};
  table.unsaved_before.clear();
  table.unsaved_rows_before.reset();
  table.save_whole = false;
  return sound;
}

bool tabela::BeginEdit() {
  TableState& table = *state_;
  if (table.edit) return false;
  if (tables_edited >= kMostTablesEdited) {
    QueueErrorDialog(ErrorType::kInternal,
                     TranslateText("Too many tables are being edited at once. Table:%s.", name()));
    return false;
  }
  // Base and working begin as the live store itself; nothing is copied until a write.
  table.edit = TableState::Edit{table.rows, table.rows, WorkDepth()};
  ++tables_edited;
  return true;
}

bool tabela::CommitEdit() {
  TableState& table = *state_;
  if (!table.edit) return true;
  if (!table.editing()) return false;
  // The session is taken out and ended first, so that the merge below writes to the live rows and
  // is noted there. Left open, it would send the merge into its own working store.
  TableState::Edit edit = std::move(*table.edit);
  CancelEdit();
  // Still the same store, so nothing was written during the session and no transaction is needed.
  if (edit.working == edit.base) return true;
  BeginTransaction();
  // Save's result is dropped because EndTransaction decides whether the commit succeeded.
  if (MergeStores(*this, *edit.base, *edit.working)) static_cast<void>(Save());
  if (EndTransaction()) return true;
  // The session goes on, so that the operator can try again.
  ResumeEdit(table, std::move(edit));
  return false;
}

void ResumeEdit(TableState& table, TableState::Edit edit) {
  // A session begun in the meantime is kept, and the one handed in is dropped.
  if (table.edit) return;
  table.edit = std::move(edit);
  ++tables_edited;
}

void tabela::CancelEdit() {
  if (!state_->edit) return;
  state_->edit.reset();
  --tables_edited;
}

bool tabela::HasUnsavedEdits() const {
  const TableState& table = *state_;
  // The stores are compared by their rows, so a working copy that ends up equal to its base has
  // nothing unsaved.
  return table.edit && !SameRows(*table.edit->base, *table.edit->working);
}

// The table holds only a weak reference: the caller must keep the returned watch, and dropping it
// ends the calls. The callback also runs once right away, before the caller has the watch.
TableWatch tabela::Watch(std::function<void()> callback) {
  auto watch = std::make_shared<const std::function<void()>>(std::move(callback));
  state_->watches.push_back(watch);
  (*watch)();
  return watch;
}

void tabela::SetChangeCallback(void (*callback)()) {
  // Setting the same function twice keeps one entry, but it is still called at once each time.
  if (std::ranges::find(state_->callbacks, callback) == state_->callbacks.end()) {
    state_->callbacks.push_back(callback);
  }
  callback();
}

void tabela::RemoveChangeCallback(void (*callback)()) { std::erase(state_->callbacks, callback); }

// An empty source makes NewKey count by itself again.
void SetNewKeySource(NewKeySource source) { KeySource() = std::move(source); }
