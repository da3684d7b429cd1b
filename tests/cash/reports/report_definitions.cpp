/*
 * Copies a definition byte for byte from the source tree into a test's site.
 */
#include "report_definitions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/paths.h"
#include "support/temporary_site.h"

void InstallReportDefinition(const TemporaryFolder& site, const std::string& definition,
                             const std::string& name) {
  std::ifstream file(SourceFolder() + "/tests/cash/reports/definitions/" + definition,
                     std::ios::binary);
  // A fatal failure leaves only this function, so the calling test runs on without the file.
  ASSERT_TRUE(file) << definition;
  std::ostringstream contents;
  contents << file.rdbuf();
  site.Write(name, contents.str());
}
