// Building the table list of 10,000 tables at start-up, in areas with fast table loading and every
// table closed, against opening the starter site's own tables, which every start-up does first.
// Where the tables take no longer than that, a site of 10,000 tables starts about as quickly as
// one of 20.

#include <cstdlib>
#include <stdexcept>

#include "core/format.h"
#include "core/settings.h"
#include "figure.h"
#include "service/tables/table_image.h"
#include "shop/business_day.h"
#include "support/paths.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/open_tables.h"
#include "tabledb/transaction.h"

namespace {

constexpr int kAreas = 10;
constexpr int kTablesPerArea = 1000;

const Figure kTableStartup("table_startup", AtMost(1.0), [] {
  TemporaryFolder folder;
  const std::string site = (folder.path() / "site").string();
  const std::string command = SourceFolder() + "/scripts/new-site " + site + " >/dev/null";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("new-site");
  std::filesystem::current_path(site);
  POSTO = kServerTerminal;
  if (!OpenDictionaryTables()) throw std::runtime_error("tables");
  Transaction transaction;
  gtrltloc.Clear();
  for (int area = 1; area <= kAreas; ++area) {
    const int first = area * 5000;
    static_cast<void>(gtrltloc.Insert({.code = area,
                                       .tables = Format("%d:%d", first, first + kTablesPerArea - 1),
                                       .mloc_autf = AreaOption::kFastTableLoading,
                                       .price_type = 1}));
  }
  if (!transaction.Commit()) throw std::runtime_error("areas");
  BuildTableListAtStartup();  // Writes the summaries that the next start-ups read.
  const double ratio = TimeRatio(
      [] {
        ClearTableList();
        BuildTableListAtStartup();
      },
      [] {
        if (!OpenDictionaryTables()) throw std::runtime_error("tables");
      });
  if (TableListCount() != kAreas * kTablesPerArea) {
    throw std::runtime_error(Format("%d tables", TableListCount()));
  }
  return ratio;
});

}  // namespace
