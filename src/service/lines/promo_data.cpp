/*
 * Loads a menu's usable rows into flat product and price arrays, cut into positions by a list of
 * start indexes. Load must run before the queries, which take a displayed index, turn it into a
 * stored position through PositionIndex and read the slice that EntriesOf returns. An index out of
 * range gives an empty slice, so the getters answer 0.
 */
#include "service/lines/promo_data.h"

#include "service/happy_hour.h"

namespace {

constexpr int kLastPosition = 99;

bool IsSellable(int product_code) {
  const auto product = gtrlmart.FindByKey(product_code);
  return product && !product->deleted;
}

}  // namespace

int PromoData::Load(int menu_code, bool fixed_positions) {
  Clear();
  menu_code_ = menu_code;
  if (!gtrlmart.ExistsByKey(menu_code)) return 1;
  const std::vector<PromotionRow> rows = gtrlprom.RowsWithKey(menu_code);
  // Positions without a usable row are skipped and the rest close up. One product at position 1
  // and two at position 3 give starts {0, 1, 3}, stored positions 0 and 1, and one choice when
  // positions may be fixed.
  for (int position = 1; position <= kLastPosition; ++position) {
    const int start = static_cast<int>(products_.size());
    for (const PromotionRow& row : rows) {
      if (row.product_pos != position || !IsSellable(row.product_code) || !IsItemValid(row)) {
        continue;
      }
      products_.push_back(row.product_code);
      extra_prices_.push_back(row.cost);
    }
    const int taken = static_cast<int>(products_.size()) - start;
    if (taken == 0) continue;
    position_starts_.push_back(start);
    ++position_count_;
    if (taken >= 2 || !fixed_positions) ++choice_count_;
  }
  if (position_count_ == 0) {
    Clear();
    return 1;
  }
  // The closing entry lets the last position find its end like the others.
  position_starts_.push_back(static_cast<int>(products_.size()));
  return 0;
}

void PromoData::Clear() {
  products_.clear();
  extra_prices_.clear();
  position_starts_.clear();
  position_count_ = choice_count_ = menu_code_ = 0;
}

// An active code limits the row to that happy hour and an inactive code bars it during one; a row
// with both must pass both tests.
bool PromoData::IsItemValid(const PromotionRow& row) const {
  if (area <= 0) return true;
  if (row.hh_active_code > 0 && !IsAreaInHappyHour(area, row.hh_active_code)) return false;
  if (row.hh_inactive_code > 0 && IsAreaInHappyHour(area, row.hh_inactive_code)) return false;
  return true;
}

int PromoData::PositionIndex(int displayed) const {
  // When every position is a choice, displayed and stored order agree. This also covers a load
  // without fixed positions, where one-product positions count as choices and must not be moved
  // behind the others.
  if (position_count_ == choice_count_) return displayed;
  int passed = 0;
  // The first pass numbers the positions with two or more products, the second the rest. With
  // product counts 1, 2, 1, displayed 0, 1, 2 give positions 1, 0, 2.
  for (const bool choices : {true, false}) {
    for (int position = 0; position < position_count_; ++position) {
      const int count = position_starts_[position + 1] - position_starts_[position];
      if ((count >= 2) != choices) continue;
      if (passed++ == displayed) return position;
    }
  }
  return position_count_;
}

PromoData::Entries PromoData::EntriesOf(int displayed) const {
  if (displayed < 0 || displayed >= position_count_) return {};
  const int position = PositionIndex(displayed);
  if (position < 0 || position >= position_count_) return {};
  return {position_starts_[position], position_starts_[position + 1]};
}

int PromoData::FindProduct(int displayed, int product_code) const {
  if (displayed < 0 || displayed >= position_count_) return 0;
  const Entries entries = EntriesOf(displayed);
  for (int index = entries.begin; index < entries.end; ++index) {
    if (products_[index] == product_code) return index - entries.begin;
  }
  return -1;
}

double PromoData::ExtraPriceAt(int displayed, int index) const {
  const Entries entries = EntriesOf(displayed);
  return index >= 0 && entries.begin + index < entries.end ? extra_prices_[entries.begin + index]
                                                           : 0;
}

int PromoData::ProductAt(int displayed, int index) const {
  const Entries entries = EntriesOf(displayed);
  return index >= 0 && entries.begin + index < entries.end ? products_[entries.begin + index] : 0;
}

int PromoData::ProductCount(int displayed) const {
  const Entries entries = EntriesOf(displayed);
  return entries.end - entries.begin;
}

double PromoData::ProductExtraPrice(int displayed, int product_code) const {
  const int index = FindProduct(displayed, product_code);
  return index >= 0 ? ExtraPriceAt(displayed, index) : 0;
}

bool IsPromotionMenu(int product_code) {
  if (!gtrlprom.ExistsByKey(product_code)) return false;
  PromoData menu;
  // The area stays 0, so happy hours are ignored and a menu counts as one outside its hours too.
  return menu.Load(product_code, true) == 0 && menu.position_count() > 0;
}

// Rows of the product without a code are passed over, so a later position can still supply one.
// The active code goes before the inactive one.
int GetPromotionHappyHourCode(int menu_code, int product_code) {
  for (const PromotionRow& row : gtrlprom.RowsWithKey(menu_code)) {
    if (row.product_code != product_code) continue;
    if (row.hh_active_code != 0) return row.hh_active_code;
    if (row.hh_inactive_code != 0) return row.hh_inactive_code;
  }
  return 0;
}
