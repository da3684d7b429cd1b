#pragma once

// A set of (area, happy-hour number) pairs with the price level of each: the happy hours that are
// active, or were at the last look. Areas and numbers are folded into 0..99 and the price level
// 1..5 into an index 0..4, so 105 and 5 name one area and level 0 is index 4.

#include <map>
#include <utility>

// a mod b in 0..b-1, also for a negative a.
constexpr int PositiveModulo(int a, int b) { return (a % b + b) % b; }

class HappyState {
 public:
  bool Contains(int area, int number) const;
  // The pair's price index, none when the pair is not in the set.
  const int* PriceIndex(int area, int number) const;
  // The first entry of a pair wins: a later one with another price changes nothing.
  void Add(int area, int number, int price);
  int Count() const { return static_cast<int>(entries_.size()); }
  bool empty() const { return entries_.empty(); }

  bool operator==(const HappyState&) const = default;

 private:
  std::map<std::pair<int, int>, int> entries_;  // (area, number) to price index.
};
