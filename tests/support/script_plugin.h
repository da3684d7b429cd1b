#pragma once

// A plug-in folder of the site whose program is a small shell script, offered in the pop-up list
// and on the toolbar alike:
//
//   AddScriptPlugin(site, "loyalty", "echo abort=0\n");

#include <string>
#include <string_view>

#include "support/temporary_site.h"

void AddScriptPlugin(const TemporaryFolder& site, const std::string& folder,
                     std::string_view script, std::string_view parameters = "");
