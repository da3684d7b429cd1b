#include "support/card_number_watch.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "core/log.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kShortestCardNumber = 13;
constexpr std::size_t kLongestCardNumber = 19;

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::optional<std::string> FindCardNumberRun(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    if (!IsDigit(text[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && IsDigit(text[end])) ++end;
    const std::size_t length = end - at;
    if (length >= kShortestCardNumber && length <= kLongestCardNumber) {
      return std::string(text.substr(at, 2)) + "..." + std::string(text.substr(end - 2, 2)) + " (" +
             std::to_string(length) + " digits)";
    }
    at = end;
  }
  return std::nullopt;
}

void WatchLogForCardNumbers() {
  LogTarget watch{.write = [](std::string_view line) {
    if (const std::optional<std::string> run = FindCardNumberRun(line)) {
      ADD_FAILURE() << "a card number reached the log: " << *run;
    }
  }};
  for (const auto& [log_class, name] : LogClassNames()) {
    watch.levels[log_class] = kMostDetailedLogLevel;
  }
  AddLogTarget(std::move(watch));
}

void CheckLogFilesForCardNumbers(const fs::path& folder) {
  std::error_code error;
  for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    // The program's log files; the database's journal, also named ".log", holds no log lines.
    if (!entry->is_regular_file(error) || entry->path().extension() != ".log" ||
        entry->path().parent_path().filename() != "log") {
      continue;
    }
    std::ostringstream contents;
    contents << std::ifstream(entry->path(), std::ios::binary).rdbuf();
    if (const std::optional<std::string> run = FindCardNumberRun(contents.str())) {
      ADD_FAILURE() << "a card number reached " << entry->path().filename().string() << ": "
                    << *run;
    }
  }
}
