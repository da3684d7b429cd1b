/*
 * Turns area options into screen modes and does the page arithmetic of the button bars and the
 * product grid. A bar first gets its page count from the allowed size, then its buttons per page,
 * and CodeAt finds codes from that. Restore needs the codes loaded, since it checks against them.
 * Empty lists still count as one page, so page counts never reach 0.
 */
#include "service/request/request_state.h"

#include <algorithm>

#include "service/tables/mesa.h"

RequestModes RequestModes::ForArea(const AreaRow& area) {
  const Flags<AreaOption> autf = area.mloc_autf;
  const Flags<AreaOption2> aut2 = area.mloc_aut2;
  RequestModes modes;
  modes.delivery = autf.Has(AreaOption::kDeliveryArea);
  modes.safe_take_away = aut2.Has(AreaOption2::kSafeTakeAway);
  modes.refund = aut2.Has(AreaOption2::kRefund);
  modes.pub = aut2.Has(AreaOption2::kPub);
  modes.payment_panel =
      autf.Has(AreaOption::kTakeAway) || modes.safe_take_away || modes.refund || modes.pub;
  modes.booking = autf.Has(AreaOption::kBookingButton);
  modes.big_list = autf.Has(AreaOption::kBigRequestList);
  return modes;
}

int ButtonBar::Pages() const {
  const int count = static_cast<int>(codes.size());
  const int size = std::max(per_page, 1);
  return std::max(1, (count + size - 1) / size);
}

// With 13 codes and 6 allowed there are 3 pages, so 15 / 3 = 5 buttons each: pages of 5, 5 and 3
// instead of 6, 6 and 1.
int ButtonBar::ButtonsPerPage() const {
  const int count = static_cast<int>(codes.size());
  const int pages = Pages();
  return std::max(1, (count + pages - 1) / pages);
}

std::optional<int> ButtonBar::CodeAt(int k) const {
  const int per = ButtonsPerPage();
  if (k < 0 || k >= per) return std::nullopt;
  const std::size_t index = static_cast<std::size_t>(page * per + k);
  if (index >= codes.size()) return std::nullopt;
  return codes[index];
}

void ButtonBar::Restore(int stored_page, int stored_position) {
  page = stored_page >= 0 && stored_page < Pages() ? stored_page : 0;
  position = stored_position >= 0 && stored_position < ButtonsPerPage() ? stored_position : 0;
  // The last page may be short, so a position within the page size can still have no code.
  if (!CodeAt(position)) position = 0;
}

GridShape ChooseGridShape(int per_page, int product_count) {
  static constexpr GridShape kShapes[] = {
      {1, 1, 1},  {2, 1, 2},  {4, 2, 2},  {6, 2, 3},  {9, 3, 3},
      {12, 3, 4}, {15, 3, 5}, {18, 3, 6}, {20, 4, 5}, {24, 4, 6},
      {30, 5, 6}, {35, 5, 7}, {40, 5, 8}, {48, 6, 8}, {56, 7, 8},
  };
  const int pages = std::max(1, (product_count + per_page - 1) / std::max(per_page, 1));
  for (const GridShape& shape : kShapes) {
    // With 24 per page, 30 products make 2 pages; the 15-button shape is the first to hold them
    // all, 15 x 2 = 30.
    if (shape.buttons >= per_page || shape.buttons * pages >= product_count) return shape;
  }
  return kShapes[std::size(kShapes) - 1];
}

Mesa* RequestState::table() const { return FindMesa(table_number); }

double RequestState::TableTotal() const {
  const Mesa* shown = table();
  return shown != nullptr && shown->is_open() ? shown->total() : 0;
}

int RequestState::ProductPages() const {
  const int count = static_cast<int>(products.size());
  return std::max(1, (count + products_per_page - 1) / std::max(products_per_page, 1));
}
