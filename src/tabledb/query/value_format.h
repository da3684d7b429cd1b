#pragma once

// Column formats of listings and reports: "kind[:align[.parameters]]", shown in a column of a
// given width. Kinds:
//
//   C, T  a text                      I  an integer (as is any other letter)
//   F     a number: "F:R.2" has 2 decimals, and 2 is the default
//   M     an amount of money           D  a date, dd/mm/yyyy
//   L     a label: "L:L.2.Sem.Com" shows "Sem" for the value 2 and "Com" for any other; without
//         the second text, another value is shown as it is
//   S     blanks                       N  a line break
//
// The alignment is L, R or C (centred); texts and labels go left and numbers right by default. A
// text that is too long is cut to the width, and a number is never cut. A width of 0 or less
// leaves the value as long as it is.

#include <string>
#include <string_view>

#include "tabledb/record.h"

std::string FormatValueBySpec(const FieldValue& value, std::string_view format, int width);

// What a column of that format reads from its field.
ValueKind ValueKindOfFormat(std::string_view format);
