/*
 * Shows a row per planned product with a box for each batch that still has units, and turns typed
 * quantities into production events. FillProductionManager() derives the boxes from the stored
 * orders and the stock; RefreshProductionManager() rebuilds them and puts back the empty ones not
 * yet ordered. A change of `prodevents` only sets a flag through `open_screen`, and the loop in
 * ShowProductionManager() acts on it when no button or box was pressed. Rebuilding destroys the
 * boxes, so a pointer to one must not be used afterwards.
 */
#include "printing/production_manager_screen.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "cash/planning/planning_model.h"
#include "cash/planning/planning_task.h"
#include "core/format.h"
#include "printing/production_planning.h"
#include "screen/widgets.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

constexpr int kRows = 9;
constexpr int kPlusX = 13;
constexpr int kBoxStep = 7;
constexpr int kMostBoxesShown = 6;
// The "+" still fits after six boxes: slot 6 starts at 13 + 7 * 6 = 55 and ends at 61.
constexpr int kRightEdge = 61;
constexpr Ticks kRefreshPatience = 210;

// A batch's box: the units left, under the time at which they expire.
struct production_t {
  std::unique_ptr<TextBox> box;
  ProductionEventRow record;
  bool unsaved = false;  // Added with "+" and not yet ordered.
};

// One product's row. `boxes` holds at most six entries, a hidden one included, while `added`
// counts every batch put in since the last clearing, also those whose box was reused. `unsaved`
// counts the boxes without an order and is left alone by ClearRows().
struct production_line_t {
  std::vector<std::unique_ptr<production_t>> boxes;
  std::unique_ptr<Texto> collapsed_label;
  bool collapsed = false;
  int added = 0;
  int unsaved = 0;
  PlannedProductRow product;
  bool used = false;
};

struct Screen {
  Window* window = nullptr;
  std::array<Botao*, kRows> plus{};
  std::array<Texto*, kRows> names{};
  std::array<Texto*, kRows> recommendations{};
  std::array<Relevo*, kRows> frames{};
  std::array<production_line_t, kRows> lines;
  int pitch = 7;
  bool refresh = false;
};

Screen* open_screen = nullptr;

void OnProductionEventsChanged() {
  if (open_screen != nullptr) open_screen->refresh = true;
}

std::string ClockText(Seconds time) {
  const int minute = static_cast<int>((time % kSecondsPerDay) / kSecondsPerMinute);
  return Format("%02d:%02d", minute / 60, minute % 60);
}

int RowTop(const Screen& screen, int row) { return row * screen.pitch; }

CellRect BoxPlace(const Screen& screen, int row, int slot) {
  return {kPlusX + kBoxStep * slot, RowTop(screen, row) + 1, 6, 6};
}

void PlacePlus(Screen& screen, int row) {
  production_line_t& line = screen.lines[row];
  const CellRect place = BoxPlace(screen, row, static_cast<int>(line.boxes.size()));
  Botao& plus = *screen.plus[row];
  plus.SetGeometry(place);
  plus.SetVisible(line.used && place.x + place.width <= kRightEdge);
}

// Hides the box before the middle under the count of the boxes left out, and gives the middle
// box's widget, moved to the end, to the new box.
production_t& Collapse(Screen& screen, int row) {
  production_line_t& line = screen.lines[row];
  // With six boxes `middle` is 3: box 2 is hidden, box 3 is reused, and boxes 0, 1, 4 and 5 stay
  // in view. A later call finds the same hidden box at index 2 and drops the batch that has moved
  // to index 3.
  const int middle = static_cast<int>(line.boxes.size()) / 2;
  production_t& hidden = *line.boxes[middle - 1];
  hidden.box->SetVisible(false);
  if (!line.collapsed_label) {
    const CellRect over = BoxPlace(screen, row, middle - 1);
    line.collapsed_label = std::make_unique<Texto>(
        *screen.window, CellPoint{over.x, over.y + 2}, "",
        TextoOptions{.font = FontSize::kSmall, .width = over.width, .justify = Justify::kCentre});
  }
  // `added` does not count the new batch yet: for the seventh it is 6, five boxes stay visible,
  // and 6 - 4 = 2 batches are left out.
  line.collapsed_label->SetText(Format("... %d ...", line.added - 4));
  line.collapsed = true;
  std::rotate(line.boxes.begin() + middle, line.boxes.begin() + middle + 1, line.boxes.end());
  for (int slot = middle; slot < static_cast<int>(line.boxes.size()); ++slot) {
    line.boxes[slot]->box->SetGeometry(BoxPlace(screen, row, slot));
  }
  return *line.boxes.back();
}

// Appends a batch to a row or, with a null `batch`, an empty box to type in. A full row reuses a
// box through Collapse() instead of growing. `shelf_life` matters only with a batch.
void AddOrderBox(Screen& screen, int row, const ProductionEventRow* batch, int shelf_life) {
  production_line_t& line = screen.lines[row];
  production_t* target = nullptr;
  if (line.collapsed || static_cast<int>(line.boxes.size()) >= kMostBoxesShown) {
    target = &Collapse(screen, row);
  } else {
    const int slot = static_cast<int>(line.boxes.size());
    const CellRect place = BoxPlace(screen, row, slot);
    auto added = std::make_unique<production_t>();
    // The code packs slot and row: slot 0 of row 0 gives 17, slot 5 of row 8 gives 105. That stays
    // clear of the codes 1 to 9 of the "+" buttons, and code % 16 - 1 gives the row back.
    added->box = std::make_unique<TextBox>(
        *screen.window, CellSpan{place.x, place.y, place.width}, "-",
        TextBoxOptions{.format = FieldFormat::kInteger, .code = 16 * (slot + 1) + row + 1});
    line.boxes.push_back(std::move(added));
    target = line.boxes.back().get();
    PlacePlus(screen, row);
  }
  if (batch != nullptr) {
    target->record = *batch;
    target->unsaved = false;
    target->box->SetText(Format("%d", batch->quantity));
    const Seconds expiry = batch->stamp + GetProductionTime(batch->product) + shelf_life;
    target->box->SetCaption(ClockText(expiry));
    // The expiry is cut to its minute, as the caption shows it, so a batch that expires at
    // 10:00:40 changes colour from 10:00:01.
    target->box->SetColour(expiry - expiry % 60 < PlanningNow() ? 180 : 215);
  } else {
    target->record = {};
    target->unsaved = true;
    target->box->SetCaption("-");
    target->box->SetText("");
    target->box->SetColour(215);
  }
  target->box->SetVisible(true);
  ++line.added;
  if (batch == nullptr) ++line.unsaved;
}

void ClearRows(Screen& screen) {
  for (production_line_t& line : screen.lines) {
    line.boxes.clear();
    line.collapsed_label.reset();
    line.collapsed = false;
    line.added = 0;
  }
}

void FillProductionManager(Screen& screen, const std::vector<int>& planned) {
  screen.refresh = false;
  // What was taken from the stock, oldest batch first.
  std::map<int, int> consumed;
  for (const auto& [product, stock] : PlannedStock(false)) consumed[product] = -stock;
  int row = 0;
  for (const int code : planned) {
    // `row` moves on only for products found in the table, so there are no gaps; planned products
    // beyond the ninth row are not shown.
    if (row == kRows) break;
    const std::optional<ProductRow> product = gtrlmart.FindByKey(code);
    if (!product) continue;
    production_line_t& line = screen.lines[row];
    line.used = true;
    line.product = prodproduct.RowOrEmpty(code);
    screen.frames[row]->SetVisible(true);
    screen.names[row]->SetText(product->name);
    const std::optional<ProductionEventRow> recommendation =
        prodevents.FindByFields(&ProductionEventRow::ev_type, ProductionEventType::kRecommendation,
                                &ProductionEventRow::product, code);
    screen.recommendations[row]->SetText(recommendation && recommendation->quantity != 0
                                             ? Format("%d ", recommendation->quantity) +
                                                   ClockText(recommendation->stamp)
                                             : std::string());
    int consumption = consumed[code];
    for (const ProductionEventRow& order : prodevents.RowsByFields(
             &ProductionEventRow::ev_type, ProductionEventType::kProductionOrder,
             &ProductionEventRow::product, code, &ProductionEventRow::theoretical, false)) {
      if (IsPlanningSimulation() && order.stamp > PlanningNow()) continue;
      // With 12 units taken and orders of 10 and 8, the first order is used up and gets no box,
      // and the second shows 6. An order taken exactly to its end gets no box either.
      if (consumption < order.quantity) {
        ProductionEventRow left = order;
        left.quantity = order.quantity - consumption;
        consumption = 0;
        AddOrderBox(screen, row, &left, line.product.expire);
      } else {
        consumption -= order.quantity;
      }
    }
    PlacePlus(screen, row);
    ++row;
  }
  for (; row < kRows; ++row) {
    screen.lines[row].used = false;
    screen.frames[row]->SetVisible(false);
    screen.plus[row]->SetVisible(false);
    screen.names[row]->SetText("");
    screen.recommendations[row]->SetText("");
  }
}

// New boxes added just before the refresh stay, empty, so that a quantity can still be typed.
void RefreshProductionManager(Screen& screen, const std::vector<int>& planned) {
  // The counts are saved and zeroed first, because AddOrderBox() counts each empty box again as it
  // is put back.
  std::array<int, kRows> unsaved{};
  for (int row = 0; row < kRows; ++row) {
    unsaved[row] = screen.lines[row].unsaved;
    screen.lines[row].unsaved = 0;
  }
  ClearRows(screen);
  FillProductionManager(screen, planned);
  for (int row = 0; row < kRows; ++row) {
    if (!screen.lines[row].used) continue;
    for (int box = 0; box < unsaved[row]; ++box) {
      AddOrderBox(screen, row, nullptr, screen.lines[row].product.expire);
    }
  }
}

// A new quantity for a box: an order, a correction or, with 0, waste; and at once a new
// optimisation of the real run.
void ChangeBox(Screen& screen, int row, production_t& box, int quantity) {
  production_line_t& line = screen.lines[row];
  // Off while the events are written here, so that this change does not ask for a refresh of its
  // own.
  prodevents.RemoveChangeCallback(OnProductionEventsChanged);
  const int product = line.product.code;
  if (box.unsaved) {
    // The stamp is set back by the production time, so the batch counts as ready now. Stamp,
    // production time and shelf life added up, as AddOrderBox() does it, then agree with the
    // caption set here.
    box.record = {.ev_type = ProductionEventType::kProductionOrder,
                  .stamp = PlanningNow() - GetProductionTime(product),
                  .product = product};
    box.box->SetCaption(ClockText(PlanningNow() + line.product.expire));
    box.unsaved = false;
    --line.unsaved;
  }
  UpdatePrintEvent(box.record, quantity);
  OptimiseRealRunNow();
  prodevents.SetChangeCallback(OnProductionEventsChanged);
}

}  // namespace

void ShowProductionManager() {
  const std::vector<int> planned = PlannedProducts();
  Screen screen;
  Window window({0, 0, 63, 56}, "Production Manager");
  screen.window = &window;
  // A ninth row at pitch 7 would end at 8 * 7 + 7 = 63, past the window's height of 56; at pitch 6
  // it ends at 55.
  screen.pitch = planned.size() < kRows ? 7 : 6;
  for (int row = 0; row < kRows; ++row) {
    const int y = RowTop(screen, row);
    screen.frames[row] = &window.Add<Relevo>(CellRect{1, y + 1, 61, 6});
    screen.names[row] = &window.Add<Texto>(CellPoint{2, y + 1}, "",
                                           TextoOptions{.font = FontSize::kSmall, .width = 10});
    screen.recommendations[row] = &window.Add<Texto>(
        CellPoint{2, y + 3}, "", TextoOptions{.font = FontSize::kNormal, .width = 10});
    screen.plus[row] =
        &window.Add<Botao>(CellRect{kPlusX, y + 1, 6, 6}, "+", row + 1, ButtonFace::FromValue(255));
  }
  FillProductionManager(screen, planned);
  open_screen = &screen;
  prodevents.SetChangeCallback(OnProductionEventsChanged);

  for (;;) {
    const CommandCode pressed = window.Run({.exitable = true, .timeout = kRefreshPatience});
    if (ExitRequested()) break;
    if (pressed >= 1 && pressed <= 15) {
      const int row = static_cast<int>(pressed) - 1;
      if (row < kRows && screen.lines[row].used) {
        AddOrderBox(screen, row, nullptr, screen.lines[row].product.expire);
      }
      continue;
    }
    if (pressed <= 15) {
      if (screen.refresh) RefreshProductionManager(screen, planned);
      continue;
    }
    const int row = static_cast<int>(pressed % 16) - 1;
    if (row < 0 || row >= kRows) continue;
    production_line_t& line = screen.lines[row];
    production_t* box = nullptr;
    // Searched by code and not by slot, since Collapse() moves boxes while they keep their codes.
    // A hidden box keeps its code too and is passed over.
    for (const auto& candidate : line.boxes) {
      if (candidate->box->code() == pressed && candidate->box->visible()) box = candidate.get();
    }
    if (box == nullptr) continue;
    int quantity = box->box->GetInt();
    // A negative entry is turned back to the recorded quantity. In a new box that is 0, so the box
    // is then removed below.
    if (quantity < 0) {
      quantity = box->record.quantity;
      box->box->SetText(Format("%d", quantity));
    }
    // A new box left at 0 goes.
    if (quantity == 0 && box->unsaved) {
      // The count must drop before the refresh, which would otherwise put the empty box back.
      box->unsaved = false;
      --line.unsaved;
      RefreshProductionManager(screen, planned);
      continue;
    }
    if (quantity == box->record.quantity) continue;
    ChangeBox(screen, row, *box, quantity);
    if (quantity == 0) RefreshProductionManager(screen, planned);
  }
  prodevents.RemoveChangeCallback(OnProductionEventsChanged);
  open_screen = nullptr;
  // The window was declared after `screen` and so is destroyed before it; the boxes have to go
  // here, while their window still exists.
  ClearRows(screen);
  ClearEscape();
}
