#include "core/log.h"

#include <algorithm>
#include <vector>

#include "core/card_number.h"
#include "core/clock.h"
#include "core/code_page.h"
#include "core/settings.h"

namespace {

constexpr std::size_t kBytesPerDumpLine = 16;
constexpr std::int64_t kMillisecondCounterWrap = 10'000'000;

// Never destroyed: the destructors of other globals may still log.
std::vector<LogTarget>& Targets() {
  static auto& targets = *new std::vector<LogTarget>;
  return targets;
}

// Asked at every call of LogMessage, so it is kept ready.
std::array<int, static_cast<int>(LogClass::kControl) + 1> highest_levels;

bool IsControlCharacter(unsigned char c) { return c < ' ' || c == '\x7f'; }

std::string ComposeLine(LogClass log_class, int level, std::string_view text) {
  const HmsTime time = GetNowSplit().time;
  std::string line =
      Format("%02d:%02d:%02d (%7d ms) %d %s %d %s %s", time.hour, time.minute, time.second,
             MillisecondClock() % kMillisecondCounterWrap, POSTO, LogClassNames().at(log_class),
             level, std::string(std::max(level, 0), ' '), text);
  // Text from outside must not pass for a line of its own in the audit trail.
  std::ranges::replace_if(line, IsControlCharacter, ' ');
  line.erase(line.find_last_not_of(' ') + 1);
  // Whatever a caller forgot, a card number reaches no log beyond its last four digits.
  return OwnTextToUtf8(MaskCardNumbersInText(line)) + "\n";
}

}  // namespace

const std::map<LogClass, std::string_view>& LogClassNames() {
  using enum LogClass;
  static const auto& names = *new std::map<LogClass, std::string_view>{
      {kFile, "FILE"},     {kFlow, "FLOW"},      {kData, "DATA"},     {kRadio, "RADIO"},
      {kNet, "NET"},       {kDeliv, "DELIV"},    {kLurvex, "LURVEX"}, {kWServer, "WSERVER"},
      {kDebug, "DEBUG"},   {kGui, "GUI"},        {kVnc, "VNC"},       {kHttp, "HTTP"},
      {kDevice, "DEVICE"}, {kControl, "CONTROL"}};
  return names;
}

void AddLogTarget(LogTarget target) {
  for (const auto& [log_class, level] : target.levels) {
    int& highest = highest_levels[static_cast<int>(log_class)];
    highest = std::max(highest, level);
  }
  Targets().push_back(std::move(target));
}

bool IsLogging(LogClass log_class, int level) {
  return std::max(level, 1) <= highest_levels[static_cast<int>(log_class)];
}

void LogLine(LogClass log_class, int level, std::string_view text) {
  if (!IsLogging(log_class, level)) return;
  const std::string line = ComposeLine(log_class, level, text);
  for (const LogTarget& target : Targets()) {
    const auto taken = target.levels.find(log_class);
    if (taken != target.levels.end() && std::max(level, 1) <= taken->second) target.write(line);
  }
}

void LogHexDump(LogClass log_class, int level, ByteSpan bytes) {
  if (!IsLogging(log_class, level)) return;
  for (std::size_t offset = 0; offset < bytes.size(); offset += kBytesPerDumpLine) {
    std::string numbers;
    std::string characters;
    for (const std::uint8_t byte :
         bytes.subspan(offset, std::min(kBytesPerDumpLine, bytes.size() - offset))) {
      numbers += Format("%02X ", byte);
      characters += byte >= ' ' && byte <= '~' ? static_cast<char>(byte) : '.';
    }
    numbers.resize(kBytesPerDumpLine * 3, ' ');
    LogMessage(log_class, level, "  %04X: %s %s", offset, numbers, characters);
  }
}
