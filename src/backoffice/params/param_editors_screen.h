#pragma once

// The generic editors of the parameter table's code lists.

#include <string_view>

#include "backoffice/editing/record_editor_screen.h"

// A numbered list of codes `first` to `last` with a name each, and the "Deferred" box when asked.
void EditParamCodeNameTable(HelpTopicNumber help, std::string_view title, std::string_view type,
                            int first, int last, int code_width = 0, bool deferred_box = false);
// The same with a value each: an amount ("Cost") or a number ("Value").
void EditParamCodeNameValues(HelpTopicNumber help, std::string_view title, std::string_view type,
                             int first, int last, bool amount);
// Entries with codes of text, such as the units.
void EditParamTextCodeTable(HelpTopicNumber help, std::string_view title, std::string_view type,
                            int code_length, int name_length);
// The values of a matrix over the entries of two other types.
void EditParamMatrix(HelpTopicNumber help, std::string_view title, std::string_view matrix_type,
                     std::string_view column_type, std::string_view row_type);
