/*
 * Stores and looks up the pairs through one folding function, so an entry added for area 105 is
 * found by asking for area 5.
 */
#include "service/happy_hour/happy_state.h"

namespace {

constexpr int kAreas = 100;
constexpr int kNumbers = 100;
constexpr int kPriceLevels = 5;

std::pair<int, int> KeyOf(int area, int number) {
  return {PositiveModulo(area, kAreas), PositiveModulo(number, kNumbers)};
}

}  // namespace

bool HappyState::Contains(int area, int number) const {
  return entries_.contains(KeyOf(area, number));
}

// The pointer leads into the map, so it must not outlive the state or an assignment to it.
const int* HappyState::PriceIndex(int area, int number) const {
  const auto entry = entries_.find(KeyOf(area, number));
  return entry == entries_.end() ? nullptr : &entry->second;
}

void HappyState::Add(int area, int number, int price) {
  entries_.try_emplace(KeyOf(area, number), PositiveModulo(price - 1, kPriceLevels));
}
