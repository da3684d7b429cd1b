#pragma once

#include <functional>
#include <map>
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

inline constexpr int kMostDetailedLogLevel = 10;

struct LogTarget {
  std::map<LogClass, int> levels;                    // The most detailed level taken of each class.
  std::function<void(std::string_view line)> write;  // UTF-8, with its line feed.
};

// Every class, with the name that log lines and log.ini give it.
const std::map<LogClass, std::string_view>& LogClassNames();
void AddLogTarget(LogTarget target);

// Whether any target takes the class at this level: 1 (always) to 10 (most detail).
bool IsLogging(LogClass log_class, int level);
void LogLine(LogClass log_class, int level, std::string_view text);
void LogHexDump(LogClass log_class, int level, ByteSpan bytes);

template <typename... Arguments>
void LogMessage(LogClass log_class, int level, std::string_view format,
                const Arguments&... arguments) {
  if (IsLogging(log_class, level)) LogLine(log_class, level, Format(format, arguments...));
}
