#pragma once

// The print format of a sub-report's result: the levels of its `format` element, the outermost
// first, each printing one record a group of rows (a group ends where one of the level's break
// fields changes), with the group's summaries in place of values, a header above the level's run
// of records within the enclosing group and a footer with totals below it.

#include <string>
#include <vector>

#include "core/ini.h"
#include "core/sml.h"
#include "tabledb/tabela.h"

// Appends the printed lines of the result to `lines`, for a document `width` columns wide. A
// result without rows prints nothing. False, after saying why where the definition has a message
// for it, when the format cannot be printed: the whole report must then print nothing.
[[nodiscard]] bool PrintReportFormat(const SMLnode& sub_report, const Ini& parameters,
                                     const tabela& result, std::vector<std::string>& lines,
                                     int width);
