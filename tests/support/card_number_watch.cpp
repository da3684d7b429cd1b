/*
 * Makes a test fail when a run of digits that may be a card number turns up in a log line or in a
 * file the test leaves behind. Log lines are checked as they are written, through a log target,
 * and files by a walk over a folder; both go through `FindCardNumberRun`. The numbers a test has
 * allowed are kept in one set for the whole process, which a test listener empties after each
 * test.
 */
#include "support/card_number_watch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "core/card_number.h"
#include "core/log.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string>& AllowedNumbers() {
  // Allocated and never destroyed, so a log line written while the process shuts down can still
  // look in the set.
  static auto& allowed = *new std::set<std::string>;
  return allowed;
}

// Numbers are compared by their digits alone, so an allowed number is recognised even when it is
// printed with separators.
std::string DigitsOf(std::string_view text) {
  std::string digits;
  for (const char c : text) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits;
}

class ForgetAllowedNumbers : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override { AllowedNumbers().clear(); }
};

// The program's log files, and the print jobs spooled in "temp" ("i", the printer and the
// terminal). The database's journal, also named ".log", holds no log lines.
bool IsWatchedFile(const fs::path& path) {
  const std::string name = path.filename().string();
  const std::string folder = path.parent_path().filename().string();
  return (folder == "log" && path.extension() == ".log") ||
         (folder == "temp" && name.size() > 5 && name[0] == 'i' && path.extension() != ".prn");
}

}  // namespace

std::optional<std::string> FindCardNumberRun(std::string_view text) {
  std::size_t from = 0;
  while (const std::optional<CardNumberRun> run = NextCardNumberRun(text, from)) {
    const std::string_view found = text.substr(run->begin, run->end - run->begin);
    // Moves on before the test for allowed numbers, so the loop advances past an allowed run and
    // can still find another one after it.
    from = run->end;
    if (AllowedNumbers().contains(DigitsOf(found))) continue;
    // A run of 16 digits shows as "12...56 (16 digits)".
    return std::string(found.substr(0, 2)) + "..." + std::string(found.substr(found.size() - 2)) +
           " (" + std::to_string(run->digits) + " digits)";
  }
  return std::nullopt;
}

void AllowLongNumber(std::string_view digits) { AllowedNumbers().insert(DigitsOf(digits)); }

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
  // The listener list takes ownership of the object and deletes it.
  testing::UnitTest::GetInstance()->listeners().Append(new ForgetAllowedNumbers);
}

void CheckFilesForCardNumbers(const fs::path& folder) {
  std::error_code error;
  // Uses error codes instead of exceptions: a folder that is missing or cannot be read ends the
  // walk without failing the test.
  for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (!entry->is_regular_file(error)) continue;
    const fs::path& path = entry->path();
    if (!IsWatchedFile(path)) continue;
    std::ostringstream contents;
    // Read whole, so no run is cut in two between blocks. An empty file just gives an empty text.
    contents << std::ifstream(path, std::ios::binary).rdbuf();
    if (const std::optional<std::string> run = FindCardNumberRun(contents.str())) {
      ADD_FAILURE() << "a card number reached " << fs::relative(path, folder).string() << ": "
                    << *run;
    }
  }
}
