#pragma once

#include <string_view>

#include "core/bytes.h"
#include "core/format.h"

enum class LogClass {
  kFile = 2,
  kFlow = 3,
  kData = 4,
  kRadio = 5,
  kNet = 6,
  kDeliv = 7,
  kLurvex = 8,
  kWServer = 9,
  kDebug = 10,
  kGui = 11,
  kVnc = 12,
  kHttp = 13,
  kDevice = 14,
  kControl = 15,
};

// Whether any target takes the class at this level: 1 (always) to 10 (most detail).
bool IsLogging(LogClass log_class, int level);
void LogLine(LogClass log_class, int level, std::string_view text);
void LogHexDump(LogClass log_class, int level, ByteSpan bytes);

template <typename... Arguments>
void LogMessage(LogClass log_class, int level, std::string_view format,
                const Arguments&... arguments) {
  if (IsLogging(log_class, level)) LogLine(log_class, level, Format(format, arguments...));
}
