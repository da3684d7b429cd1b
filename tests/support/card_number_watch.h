#pragma once

// No card number may reach a log. Every test process logs every class at its most detailed level
// into a watch that fails the test on a run of 13 to 19 digits, and the log files a test's sites
// leave behind are read for the same before they are removed.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The first run of 13 to 19 digits in the text, shown by its first and last two digits with its
// length, so that the failure does not print the number either.
std::optional<std::string> FindCardNumberRun(std::string_view text);

// Adds the watch to the log targets of this process.
void WatchLogForCardNumbers();

// Fails the running test for each log file under the folder that holds a card number.
void CheckLogFilesForCardNumbers(const std::filesystem::path& folder);
