#include "printing/request_origins.h"

#include <string_view>

#include "core/set.h"
#include "tabledb/config_keys.h"

namespace {

constexpr std::string_view kOriginName = "ORIGNM";
constexpr std::string_view kOriginTerminals = "ORIGPC";
constexpr std::string_view kOriginRemotes = "ORIGRM";
constexpr int kLastOrigin = 99;

std::string OriginText(int code, std::string_view kind) {
  const std::optional<ConfigKeyRow> row = gtrlsc01.FindByKey(code, std::string(kind));
  return row ? row->dscr : std::string();
}

}  // namespace

int FindOriginForTerminal(bool remote, int number) {
  const std::string_view kind = remote ? kOriginRemotes : kOriginTerminals;
  // The table is in key order, so the first origin found has the lowest code.
  for (const ConfigKeyRow& row : gtrlsc01) {
    if (row.codigo < 1 || row.codigo > kLastOrigin || row.tipo != kind) continue;
    if (Set(row.dscr).Contains(number)) return row.codigo;
  }
  return kOthersOrigin;
}

std::optional<RequestOrigin> FindRequestOrigin(int code) {
  const std::optional<ConfigKeyRow> name = gtrlsc01.FindByKey(code, std::string(kOriginName));
  if (!name) return std::nullopt;
  return RequestOrigin{.code = code,
                       .name = name->dscr,
                       .terminals = OriginText(code, kOriginTerminals),
                       .remotes = OriginText(code, kOriginRemotes)};
}

bool StoreRequestOrigin(const RequestOrigin& origin) {
  bool stored = true;
  for (const auto& [kind, text] :
       {std::pair{kOriginName, &origin.name}, std::pair{kOriginTerminals, &origin.terminals},
        std::pair{kOriginRemotes, &origin.remotes}}) {
    stored = gtrlsc01.InsertOrUpdate({origin.code, std::string(kind), *text, 0}) && stored;
  }
  return stored;
}

bool EraseRequestOrigin(int code) {
  if (!FindRequestOrigin(code)) return false;
  for (const std::string_view kind : {kOriginName, kOriginTerminals, kOriginRemotes}) {
    gtrlsc01.Erase({code, std::string(kind), "", 0});
  }
  return true;
}
