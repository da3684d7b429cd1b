#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// Non-negative integers, written as items between commas. An item is first[:last[:step[:count]]]:
// `count` numbers in a row at every `step`, so "101:399:100:10" is 101 to 110, 201 to 210 and 301
// to 310. Ranges stay ranges: a long one costs no more than a short one.
class Set {
 public:
  // Visits the members in ascending order.
  class Iterator {
   public:
    Iterator(const Set& set, std::optional<int> member) : set_(&set), member_(member) {}
    int operator*() const { return *member_; }
    Iterator& operator++() {
      member_ = set_->Next(*member_);
      return *this;
    }
    bool operator==(const Iterator&) const = default;

   private:
    const Set* set_;
    std::optional<int> member_;
  };

  Set() = default;
  explicit Set(std::string_view text) { Parse(text); }

  // False on a syntax error; the items before it stay.
  bool Parse(std::string_view text);
  void Clear() { items_.clear(); }

  bool empty() const { return items_.empty(); }
  bool Contains(int number) const;
  std::int64_t Count() const;
  std::optional<int> First() const { return Next(-1); }
  // The smallest member above `number`.
  std::optional<int> Next(int number) const;
  std::optional<int> Max() const;
  // Counted from 0, in ascending order.
  std::optional<int> Nth(std::int64_t index) const;
  std::optional<int> FirstCommon(const Set& other) const;

  Iterator begin() const { return {*this, First()}; }
  Iterator end() const { return {*this, std::nullopt}; }

 private:
  // Members in a row.
  struct Run {
    std::int64_t first, last;
  };
  struct Item {
    std::int64_t first, last, step, count;

    std::optional<Run> RunFrom(std::int64_t number) const;
  };

  static std::optional<Item> ParseItem(std::string_view text);
  // The run that begins at the smallest member not below `number`.
  std::optional<Run> RunFrom(std::int64_t number) const;

  std::vector<Item> items_;
};
