#include "support/paths.h"

#include <filesystem>

std::string SourceFolder() { return SOURCE_FOLDER; }

std::string ProgramPath() { return BUILD_FOLDER "/gastrel"; }

std::string AuditFileSchemaFolder() {
  for (const char* candidate : {"../shared/saft", "../../shared/saft"}) {
    const std::filesystem::path path = std::filesystem::path(SourceFolder()) / candidate;
    if (std::filesystem::exists(path / "SAFTPT1.03_01.xsd")) return path.lexically_normal();
  }
  return {};
}
