#include <cstdio>
#include <optional>
#include <string>

#include "printing/production_planning.h"
#include "tabledb/config_keys.h"

int GetProductionBufferTable() {
  const std::optional<std::string> text = FindConfigText("PPBUFT");
  int table = 0;
  if (!text || std::sscanf(text->c_str(), "%d", &table) != 1) return 0;
  return table;
}
