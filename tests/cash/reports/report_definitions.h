#pragma once

// The report definitions that the tests install, from the folder "definitions" beside this file:
//
//   sales.rtm     a daily report with a checklist of options, a checkbox and a list of values,
//                 its title translated to Portuguese
//   products.rtm  a listing report with a list of options
//   unlisted.rtm  tag text without properties, whose second parameter has an invalid type

#include <string>

class TemporaryFolder;

// Copies the definition into the site under `name` ("files/reports/sales.rtm").
void InstallReportDefinition(const TemporaryFolder& site, const std::string& definition,
                             const std::string& name);
