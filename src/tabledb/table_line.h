#pragma once

// A row as a line of its table file: fixed-width fields in field order, no separators. Numbers
// stand right-aligned, logical fields read T or F, and dates take ten columns.

#include <optional>
#include <string>
#include <string_view>

#include "tabledb/record.h"

// The columns of a line, without its CR LF.
int LineWidth(const Schema& schema);

// Empty when a number does not fit its field; `unfit_field` then tells which.
std::optional<std::string> FormatTableLine(RowView row, int* unfit_field = nullptr);
// False when the line is damaged: of another width, or with a field that does not read.
[[nodiscard]] bool ParseTableLine(std::string_view line, Record& record);

// "files.data.param" is "files\data\param.000", and "files.fps_dat" is "files\fps.dat".
std::string TableFilePath(std::string_view table_name);
