#include "backoffice/site/sample_databases.h"

#include <algorithm>
#include <optional>

#include "core/file.h"
#include "core/format.h"
#include "core/translation.h"
#include "screen/message_dialog.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/table_line.h"
#include "tabledb/transaction.h"

namespace {

constexpr std::string_view kSamplesPattern = "databases\\*";

// The sample's table of that name, whole; nothing when its file is missing or damaged, for a
// missing file would read as an empty table and empty the site's catalogue.
template <typename Row>
std::optional<Table<Row>> SampleTable(std::string_view sample, std::string_view table) {
  const std::string name = Format("%s.%s", Format("databases.%s", sample), table);
  if (!NetFileExists(TableFilePath(name))) return std::nullopt;
  Table<Row> rows = Table<Row>::OpenByName(name);
  if (!rows.Open()) return std::nullopt;
  return rows;
}

}  // namespace

std::vector<std::string> ListSampleDatabases() {
  std::vector<std::string> names;
  for (const std::string& entry :
       NetListDirectory(kSamplesPattern, {EntryKind::kFiles, EntryKind::kFolders})) {
    names.push_back(entry.substr(entry.find_last_of("\\/") + 1));
  }
  std::ranges::sort(names);
  return names;
}

bool LoadSampleDatabase(std::string_view name) {
  const auto products = SampleTable<ProductRow>(name, "gtrlmart");
  const auto families = SampleTable<FamilyRow>(name, "gtrlmfam");
  if (!products || !families) {
    ShowErrorDialog(
        ErrorType::kDatabase,
        TranslateText("The sample %s lacks its products or its families.", std::string(name)));
    return false;
  }
  Transaction transaction;
  gtrlmart.SyncFrom(*products);
  gtrlmfam.SyncFrom(*families);
  return gtrlmart.Save() && gtrlmfam.Save() && transaction.Commit();
}
