#include "support/paths.h"

#include <filesystem>

std::string SourceFolder() { return SOURCE_FOLDER; }

std::string ProgramPath() { return BUILD_FOLDER "/gastrel"; }

std::string AuditFileSchemaFolder() {
  return (std::filesystem::path(SourceFolder()) / "tests/interfaces/saft").string();
}
