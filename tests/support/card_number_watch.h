#pragma once

// No card number may reach a log or paper. Every test process logs every class at its most
// detailed level into a watch that fails the test on a run that may be a card number (13 digits
// or more, as `NextCardNumberRun` finds them), and the log files and print spool files that a
// test's folder holds when it is removed are read for the same. Tables, journals, exports and
// keys are not read: their packed fields, hashes and references make runs of digits of every
// length.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The first such run in the text, shown by its first and last two digits with its count of
// digits, so that the failure does not print the number either. A number that the running test
// allowed is passed over.
std::optional<std::string> FindCardNumberRun(std::string_view text);

// A number of 13 digits or more that the running test prints and knows is no card's, such as a
// wallet reference that the guest types: the watch lets it pass until the test ends.
void AllowLongNumber(std::string_view digits);

// Adds the watch to the log targets of this process, and forgets the allowed numbers at the end
// of every test.
void WatchLogForCardNumbers();

// Fails the running test for each log or spool file under the folder that holds a card number.
void CheckFilesForCardNumbers(const std::filesystem::path& folder);
