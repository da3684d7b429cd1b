#include "support/paths.h"

std::string SourceFolder() { return SOURCE_FOLDER; }

std::string ProgramPath() { return BUILD_FOLDER "/gastrel"; }
