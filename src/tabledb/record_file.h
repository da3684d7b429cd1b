#pragma once

// Files that are a run of records one after the other, as the program's small stores keep them.

#include <functional>
#include <string_view>

#include "core/bytes.h"

// Hands the records to `read` one by one until it returns false, which marks the file damaged
// there. A missing file is an empty one. False when the file is damaged or unreadable.
bool ReadRecordFile(std::string_view path, const std::function<bool(ByteReader&)>& read);
