#include "interfaces/export_queries.h"

#include "core/file.h"
#include "core/format.h"
#include "core/scheduler.h"
#include "core/sml.h"
#include "shop/business_day.h"
#include "shop/store_number.h"
#include "tabledb/query/run_query.h"

namespace {

constexpr std::string_view kExportConfigPath = "files\\data\\export.cfg";

void LetTheTerminalBreathe() {
  RunScheduler({.timeout_ms = 0, .urgency = Urgency::kUrgentOnly}, "ExportQueries");
}

}  // namespace

std::string ExportQueriesPath() {
  return Format("files\\export\\q%s0.%03d", DateToYymmdd(GetLogicDate()), GetStoreNumber());
}

void ExportQueries() {
  SMLnode config;
  if (!config.LoadFile(kExportConfigPath, SmlErrors::kReport)) return;
  SMLnode output("dataset");
  const bool compress = config.GetInt("config.compress", 0) != 0;
  for (const SMLnode& entry : config) {
    if (entry.IsNamed("config")) continue;
    const SMLnode* name = entry.FindChild("name");
    const SMLnode* query = entry.FindChild("query");
    if (name != nullptr && query != nullptr) {
      const QueryResult result = RunQuery(query->Text());
      if (result.ok()) {
        SMLnode& element = output.AddElement(name->Text());
        LetTheTerminalBreathe();
        result->ExportXml(element);
      }
    }
    LetTheTerminalBreathe();
  }
  if (!NetFileExists("files\\export")) NetMakeDir("files\\export");
  Flags<SmlSave> flags(SmlSave::kCommit);
  if (compress) flags.Set(SmlSave::kGzip);
  static_cast<void>(output.SaveFile(ExportQueriesPath(), SmlForm::kXml, flags));
}
