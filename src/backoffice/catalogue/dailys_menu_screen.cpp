/*
 * Lets the back office choose the current meal, put a dish on each placeholder of a slot, print
 * the plan and set its period. DailysMenu opens DailyPlanScreen, which opens
 * DailyConfigurationScreen. Plan rows and configuration rows share the table gtrldiar, and the
 * plan screen holds one EditSession on it while the configuration is written, so both kinds of
 * change wait for the same Commit. Slot and dish items carry an offset in the low four bits of
 * their code, by which a press tells its list.
 */
#include "backoffice/catalogue/dailys_menu_screen.h"

#include <algorithm>

#include "backoffice/catalogue/daily_plan.h"
#include "backoffice/editing/record_editor_screen.h"
#include "backoffice/params/param_editors_screen.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/entry_dialog.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "shop/business_day.h"
#include "shop/param_table.h"
#include "shop/product_utilities.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/edit_session.h"

namespace {

// The offsets differ from each other and from the commands 1 to 6 of these screens, because the
// plan screen tests command & 15: 12 is a press on a slot, 13 on a dish.
constexpr int kSlotOffset = 12;
constexpr int kDishOffset = 13;
constexpr int kBoxOffset = 14;
constexpr HelpTopicNumber kMealNamesHelp = 0;
constexpr int kMostMeals = 9;

// Decides what the dish list offers: deleted products, those not for sale and those of a type
// other than normal are left out.
bool ForSale(const ProductRow& product) {
  return !product.deleted && product.forsale && product.product_type == ProductType::kNormal;
}

}  // namespace

// Keeps the position, not the slot. With index 13 selected and a new period of 7 rows, min(13, 6)
// selects index 6, the last row.
void FillDailySlotList(Lista& list, int offset) {
  const int kept = list.selected_index();
  list.Clear();
  for (const DailySlotItem& item : DailySlotItems(GetDailyConfig(), GetLogicDate())) {
    list.AddItem(item.text, ListItemCode(item.slot, offset));
  }
  if (kept >= 0) list.SelectIndex(std::min(kept, list.size() - 1));
}

// Without the family row in gtrldiar the list stays empty, as no daily family is set to take
// placeholders from. Keeping the position leaves the selection on the same placeholder when its
// text is rebuilt after a dish is assigned.
void FillDailyPlanList(Lista& list, int slot) {
  const int kept = list.selected_index();
  list.Clear();
  if (!gtrldiar.ExistsByKey(kFamilyRow)) return;
  for (const ProductRow& placeholder : DailyPlaceholders(GetDailyFamily())) {
    list.AddItem(DailyPlanItemText(placeholder, slot), ListItemCode(placeholder.code));
  }
  if (kept >= 0 && !list.empty()) list.SelectIndex(std::min(kept, list.size() - 1));
}

// The fixed types write their length, 1 or 7, into the box, so OK reads the days from one place
// for all three types. The first day keeps its value while disabled and is still compared and
// stored.
void SetDailyPeriodBoxes(DailyPeriodType type, TextBox& days, TextBox& first_day) {
  if (type == DailyPeriodType::kVariable) {
    days.Enable();
    first_day.Enable();
    return;
  }
  days.SetInt(type == DailyPeriodType::kDaily ? 1 : 7);
  days.Disable();
  first_day.Disable();
}

void ShowDailyConfigSummary(TextBox& box) { box.SetText(DailyConfigSummary(GetDailyConfig())); }

int DailyConfigurationScreen() {
  enum Command : CommandCode { kMealNames = 3, kCancel = 4, kOk = 5 };
  Window window({10, 9, 45, 24}, TranslateText("Configuration"));
  window.Add<Texto>(CellPoint{1, 1}, TranslateText("Period Configuration"));
  Lista& type = window.Add<Lista>(CellRect{1, 3, 21, 6}, TranslateText("Type"));
  type.AddItem(TranslateText("Daily"), ListItemCode(1, kBoxOffset));
  type.AddItem(TranslateText("Weekly"), ListItemCode(2, kBoxOffset));
  type.AddItem(TranslateText("Variable"), ListItemCode(3, kBoxOffset));
  TextBox& days = window.Add<TextBox>(
      CellSpan{1, 10, 6}, TranslateText("Days"),
      TextBoxOptions{
          .format = FieldFormat::kInteger, .code = ListItemCode(0, kBoxOffset), .max_length = 4});
  TextBox& first_day = window.Add<TextBox>(
      CellSpan{8, 10, 14}, TranslateText("Initial Date"),
      TextBoxOptions{.format = FieldFormat::kDate, .code = ListItemCode(0, kBoxOffset)});
  TextBox& meals =
      window.Add<TextBox>(CellSpan{1, 17, 15}, TranslateText("Meals per day"),
                          TextBoxOptions{.format = FieldFormat::kInteger, .max_length = 1});
  window.Add<Botao>(CellRect{16, 17, 6, 6}, "", kMealNames, ButtonFace{Icon::kEdit});
  Lista& family = window.Add<Lista>(CellRect{23, 1, 21, 15}, TranslateText("Daily's Family"));
  std::vector<FamilyRow> families = gtrlmfam.Rows();
  std::ranges::stable_sort(families, [](const FamilyRow& a, const FamilyRow& b) {
    return CompareTextFolded(a.name, b.name) < 0;
  });
  for (const FamilyRow& row : families) family.AddItem(row.name, ListItemCode(row.code));
  window.Add<CancelButton>(CellPoint{23, 17}, kCancel);
  window.Add<OkButton>(CellPoint{34, 17}, kOk);

  const DailyConfig stored = GetDailyConfig();
  type.SelectCode(ListItemCode(static_cast<int>(stored.type), kBoxOffset));
  days.SetInt(stored.period_days);
  first_day.SetDate(stored.first_day);
  meals.SetInt(stored.meals);
  family.SelectCode(ListItemCode(stored.family));
  for (;;) {
    // Read again on each pass, so a press in the type list matches no command and just comes round
    // to adjust the boxes. The clamp keeps the cast within the three types offered.
    const DailyPeriodType chosen =
        static_cast<DailyPeriodType>(std::clamp(ListItemNumber(type.SelectedCode()), 1, 3));
    SetDailyPeriodBoxes(chosen, days, first_day);
    const CommandCode command = window.Run();
    if (command == kMealNames) {
      // Uses the number in the box, not the stored one, so names can be edited for a meal count
      // not yet confirmed. A 0 still opens one name.
      EditParamCodeNameTable(kMealNamesHelp, TranslateText("Meal Names"), param::kMealName, 1,
                             std::clamp(meals.GetInt(), 1, kMostMeals));
      continue;
    }
    if (command == kCancel) return 0;
    if (command != kOk) continue;
    // A period without a day would leave no slot to take the dishes from.
    if (days.GetInt() < 1) {
      ShowErrorDialog(ErrorType::kDatabase, TranslateText("The period must have at least one day"));
      continue;
    }
    const int chosen_family =
        family.SelectedCode() == kNoCommand ? 0 : ListItemNumber(family.SelectedCode());
    // The type is not compared, and WriteDailyConfig does not receive it either. Going from Weekly
    // to Variable with the days left at 7 and the rest untouched counts as no change and keeps the
    // plan.
    if (chosen_family == stored.family && days.GetInt() == stored.period_days &&
        first_day.GetDate() == stored.first_day && meals.GetInt() == stored.meals) {
      return 0;
    }
    // Asked only once a change is certain, because writing replaces every row of the plan. A
    // refusal closes the screen with 0 instead of going back to the boxes.
    if (!AskOkCancel(TranslateText("By changing the configuration all the daily's will have to be "
                                   "erased. Do you want to continue?"))) {
      return 0;
    }
    return WriteDailyConfig(days.GetInt(), first_day.GetDate(), chosen_family, meals.GetInt()) ? 1
                                                                                               : 0;
  }
}

void DailyPlanScreen() {
  enum Command : CommandCode {
    kOk = 1,
    kCancel = 2,
    kDay = 3,
    kNothing = 4,
    kConfigure = 5,
    kAll = 6
  };
  Window window({2, 7, 58, 38}, TranslateText("Daily's"));
  Lista& slots = window.Add<Lista>(CellRect{1, 1, 13, 22}, TranslateText("Days"));
  Lista& plan = window.Add<Lista>(CellRect{15, 1, 28, 22}, TranslateText("Daily's\tProduct"));
  plan.SetStyle(ListStyle::kTabColumns);
  Lista& products = window.Add<Lista>(CellRect{43, 1, 14, 22}, TranslateText("Products"));
  std::vector<ProductRow> sold;
  for (const ProductRow& product : gtrlmart) {
    if (ForSale(product)) sold.push_back(product);
  }
  std::ranges::stable_sort(sold, [](const ProductRow& a, const ProductRow& b) {
    return CompareTextFolded(a.short_name, b.short_name) < 0;
  });
  // Added after the sort so that it stays on top; its number 0 stands for no dish.
  products.AddItem(TranslateText("(empty)"), ListItemCode(0, kDishOffset));
  for (const ProductRow& product : sold) {
    products.AddItem(product.short_name, ListItemCode(product.code, kDishOffset));
  }
  window.SetQuickSelect(&products, [](int typed) -> std::optional<CommandCode> {
    if (const int code = FindSaleProductByRequestCode(typed))
      return ListItemCode(code, kDishOffset);
    return std::nullopt;
  });
  TextBox& summary =
      window.Add<TextBox>(CellSpan{1, 24, 50}, TranslateText("Current Configuration"),
                          TextBoxOptions{.editable = false});
  window.Add<Botao>(CellRect{51, 24, 6, 6}, "", kConfigure, ButtonFace{Icon::kEdit}, key::kF4);
  window.Add<Botao>(CellRect{1, 31, 11, 6}, TranslateText("Day"), kDay, ButtonFace{}, key::kF2);
  window.Add<Botao>(CellRect{14, 31, 11, 6}, TranslateText("All"), kAll, ButtonFace{}, key::kF3);
  window.Add<Botao>(CellRect{28, 31, 6, 6}, "", kNothing, ButtonFace{Icon::kDelete});
  window.Add<CancelButton>(CellPoint{36, 31}, kCancel);
  window.Add<OkButton>(CellPoint{47, 31}, kOk);

  // Opened before the loop, so that dishes and a new configuration form one edit. Only OK commits
  // it; Cancel returns without a Commit.
  EditSession edit(gtrldiar);
  // How much the next pass rebuilds: 1 the plan and the summary, 2 also the slots at their kept
  // position, 3 also selects the slot of the current meal. At 0 the lists stay as they are.
  int refresh = 3;
  for (;;) {
    if (refresh >= 2) FillDailySlotList(slots, kSlotOffset);
    if (refresh >= 3) slots.SelectCode(ListItemCode(GetDailyMealSlot(), kSlotOffset));
    const int slot = slots.SelectedCode() == kNoCommand ? 0 : ListItemNumber(slots.SelectedCode());
    if (refresh >= 1) {
      FillDailyPlanList(plan, slot);
      ShowDailyConfigSummary(summary);
    }
    refresh = 0;
    const int placeholder =
        plan.SelectedCode() == kNoCommand ? 0 : ListItemNumber(plan.SelectedCode());
    // Moves the dish list to what the selected placeholder has. With no row for the pair, the dish
    // selection stays where it was.
    if (const std::optional<DailyPlanRow> row = gtrldiar.FindByKey(slot, placeholder)) {
      products.SelectCode(ListItemCode(row->dest_product, kDishOffset));
    }
    const CommandCode command = window.Run();
    if (command == kOk) {
      // A failed Commit leaves the screen open. The dishes are applied after the Commit, so that
      // they come from rows already stored.
      if (edit.Commit()) {
        static_cast<void>(ApplyDailyProductsForCurrentMeal());
        return;
      }
      continue;
    }
    if (command == kCancel) return;
    if (command == kConfigure) {
      if (DailyConfigurationScreen() == 1) refresh = 2;
    } else if (command == kDay) {
      const int copies = AskInteger(TranslateText("Copies"), 2);
      if (slots.selected_index() >= 0 && copies > 0) {
        PrintDailyDay(slot, slots.ItemAt(slots.selected_index())->text, copies);
      }
    } else if (command == kAll) {
      PrintAllDailySlots(DailySlotItems(GetDailyConfig(), GetLogicDate()));
    } else if ((command & 15) == kDishOffset && placeholder != 0) {
      // The key is slot and placeholder, so a second choice replaces the first. Choosing "(empty)"
      // stores dest_product 0 and does not erase the row. With no placeholder selected a press on
      // a dish is ignored.
      static_cast<void>(gtrldiar.InsertOrUpdate(
          {.days = slot, .source_product = placeholder, .dest_product = ListItemNumber(command)}));
      refresh = 1;
    } else if ((command & 15) == kSlotOffset) {
      refresh = 1;
    }
  }
}

void DailysMenu() {
  enum Command : CommandCode { kOk = 1, kEdit = 2, kReserves = 3 };
  const DailyConfig config = GetDailyConfig();
  Window window({13, 12, 30, 22}, TranslateText("Daily's"));
  Lista& meals = window.Add<Lista>(CellRect{1, 1, 17, 20}, TranslateText("Current Meal"));
  for (int meal = 0; meal < config.meals; ++meal)
    meals.AddItem(GetMealName(meal), ListItemCode(meal));
  meals.SelectCode(ListItemCode(config.current_meal));
  window.Add<Botao>(CellRect{19, 1, 10, 6}, TranslateText("OK"), kOk, ButtonFace{Icon::kOk},
                    key::kEnter);
  window.Add<Botao>(CellRect{19, 8, 10, 6}, TranslateText("Reserves"), kReserves);
  window.Add<Botao>(CellRect{19, 15, 10, 6}, TranslateText("Edit"), kEdit, ButtonFace{Icon::kEdit},
                    key::kF1);
  int current = config.current_meal;
  for (;;) {
    const CommandCode command = window.Run({.exitable = true});
    // Runs before the command is acted on, so the screens opened below find the chosen meal
    // already set, and leaving without OK keeps it too. current moves only when
    // SetCurrentDailyMeal succeeds, so a failed change is tried again after the next press.
    if (meals.SelectedCode() != kNoCommand) {
      const int chosen = ListItemNumber(meals.SelectedCode());
      if (chosen != current && SetCurrentDailyMeal(chosen)) current = chosen;
    }
    if (command == kEdit) DailyPlanScreen();
    if (command == kReserves) ProductReservationScreen();
    if (command == kOk || ExitRequested()) break;
  }
  ClearEscape();
}
