#pragma once

// A menu's composition for an area: its numbered positions, each filled by one of several
// products at an extra price. Positions are addressed by their displayed index: when some positions
// are fixed, the positions with a choice come first, then the fixed ones, each in position order.

#include <vector>

#include "tabledb/dictionary/catalogue.h"

class PromoData {
 public:
  // For the happy-hour test of the rows; 0 or less switches it off. Set before Load.
  int area = 0;

  // 0 when loaded; 1, with the record empty, for an unknown menu or one without valid rows. With
  // `fixed_positions` a position of one product is fixed, else every position is a choice.
  int Load(int menu_code, bool fixed_positions);
  void Clear();  // Keeps the area.
  bool IsItemValid(const PromotionRow& row) const;

  int position_count() const { return position_count_; }
  int choice_count() const { return choice_count_; }
  int menu_code() const { return menu_code_; }

  // The position behind a displayed index; the position count past the end.
  int PositionIndex(int displayed) const;
  // The product's index in the position, -1 when the position does not hold it; 0 for a position
  // out of range or an empty record.
  int FindProduct(int displayed, int product_code) const;
  // Each 0 out of range.
  double ExtraPriceAt(int displayed, int index) const;
  int ProductAt(int displayed, int index) const;
  int ProductCount(int displayed) const;
  double ProductExtraPrice(int displayed, int product_code) const;

 private:
  struct Entries {
    int begin = 0;
    int end = 0;
  };
  // Empty when the displayed index is out of range.
  Entries EntriesOf(int displayed) const;

  std::vector<int> products_;
  std::vector<double> extra_prices_;
  std::vector<int> position_starts_;  // position count + 1 entries.
  int position_count_ = 0;
  int choice_count_ = 0;
  int menu_code_ = 0;
};

// A product with at least one position of valid rows.
bool IsPromotionMenu(int product_code);
// The happy hour that a component of a menu belongs to, 0 when none.
int GetPromotionHappyHourCode(int menu_code, int product_code);
