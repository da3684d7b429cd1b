/*
 * Answers questions about the members by hopping from run to run, not number by number. Each item
 * works out its own next run, the set takes the earliest, and counting, indexing and intersecting
 * ask again from just past it or from a later number. Sums are in 64 bits, so stepping past the
 * largest int cannot overflow.
 */
#include "core/set.h"

#include <algorithm>
#include <limits>

#include "core/text.h"

std::optional<Set::Item> Set::ParseItem(std::string_view text) {
  constexpr std::size_t kMostFields = 4;
  std::vector<std::int64_t> fields;
  for (const std::string& field : Split(text, ':')) {
    const std::string digits = StrTrim(field);
    if (digits.empty() || !StrIsAllDigits(digits)) return std::nullopt;
    fields.push_back(ParseInt64(digits));
    if (fields.back() > std::numeric_limits<int>::max()) return std::nullopt;
  }
  if (fields.size() > kMostFields) return std::nullopt;
  // "7" becomes 7:7:1:1, and "3:9" becomes 3:9:1:1, every number from 3 to 9.
  if (fields.size() == 1) fields.push_back(fields.front());
  fields.resize(kMostFields, 1);

  const Item item{fields[0], fields[1], fields[2], fields[3]};
  // RunFrom takes a remainder by the step, so 0 must be refused here.
  if (item.last < item.first || item.step == 0 || item.count == 0) return std::nullopt;
  return item;
}

bool Set::Parse(std::string_view text) {
  Clear();
  for (const std::string& piece : Split(text, ',')) {
    if (StrIsBlank(piece)) continue;
    const std::optional<Item> item = ParseItem(piece);
    if (!item) return false;
    items_.push_back(*item);
  }
  return true;
}

std::optional<Set::Run> Set::Item::RunFrom(std::int64_t number) const {
  number = std::max(number, first);
  std::int64_t start = number - (number - first) % step;
  // In 101:399:100:10, 115 falls in the block that starts at 101 and ends at 110, so the run
  // starts at the next block, 201.
  if (number >= start + count) number = start += step;
  if (number > last) return std::nullopt;
  // With count >= step the blocks touch or overlap, and one run reaches the item's end.
  return Run{number, count >= step ? last : std::min(last, start + count - 1)};
}

std::optional<Set::Run> Set::RunFrom(std::int64_t number) const {
  std::optional<Run> earliest;
  for (const Item& item : items_) {
    const std::optional<Run> run = item.RunFrom(number);
    if (!run) continue;
    if (!earliest || run->first < earliest->first) earliest = run;
    // A run that starts later but overlaps is found again from last + 1, cut to its rest, so Count
    // takes no member twice.
    if (run->first == earliest->first) earliest->last = std::max(earliest->last, run->last);
  }
  return earliest;
}

bool Set::Contains(int number) const {
  const std::optional<Run> run = RunFrom(number);
  return run && run->first == number;
}

std::int64_t Set::Count() const {
  std::int64_t count = 0;
  for (auto run = RunFrom(0); run; run = RunFrom(run->last + 1))
    count += run->last - run->first + 1;
  return count;
}

std::optional<int> Set::Next(int number) const {
  const std::optional<Run> run = RunFrom(std::int64_t{number} + 1);
  return run ? std::optional<int>(run->first) : std::nullopt;
}

std::optional<int> Set::Max() const {
  if (empty()) return std::nullopt;
  std::int64_t largest = 0;
  for (const Item& item : items_) {
    // For 101:399:100:10 the last block starts at 399 - 298 % 100 = 301, and its run ends at 310.
    const std::int64_t last_start = item.last - (item.last - item.first) % item.step;
    largest = std::max(largest, item.RunFrom(last_start)->last);
  }
  return largest;
}

std::optional<int> Set::Nth(std::int64_t index) const {
  for (auto run = RunFrom(0); run && index >= 0; run = RunFrom(run->last + 1)) {
    if (index <= run->last - run->first) return run->first + index;
    index -= run->last - run->first + 1;
  }
  return std::nullopt;
}

std::optional<int> Set::FirstCommon(const Set& other) const {
  for (auto ours = RunFrom(0); ours;) {
    const std::optional<Run> theirs = other.RunFrom(ours->first);
    if (!theirs) break;
    if (theirs->first <= ours->last) return theirs->first;
    // The other set has no member before theirs->first, so nothing is skipped.
    ours = RunFrom(theirs->first);
  }
  return std::nullopt;
}
