/*
 * Edits, for one area or terminal at a time, which products, employees, families and operations
 * are excluded there. RecordEditor drives three callbacks: show loads the rows of the selected
 * place as marks, act handles the four mark buttons, and write_back turns the marks into inserts
 * and erases on gtrlexcl. They share shown, stored and reshow, which tie the marks on screen to
 * the place they were loaded for. The index of a list in the arrays is also the stored entity
 * type, so the order of the lists is part of the data.
 */
#include "backoffice/catalogue/exclusions_screen.h"

#include <array>
#include <set>

#include "backoffice/catalogue/family_list_screen.h"
#include "backoffice/editing/record_editor_screen.h"
#include "core/translation.h"
#include "screen/display.h"
#include "screen/widgets.h"
#include "shop/exclusions.h"
#include "shop/product_utilities.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"

namespace {

enum Command : CommandCode {
  kPlace = 1,
  kOk = 5,
  kCancel = 6,
  kHelp = 7,
  kMarkProduct = 10,
  kMarkEmployee = 11,
  kMarkFamily = 12,
  kMarkAccess = 13,
  kListSelection = 15,
};

constexpr HelpTopicNumber kExclusionsHelp = 5076;
constexpr int kAreaItem = 1;
constexpr int kTerminalItem = 2;

struct Place {
  ExclusionKind kind = ExclusionKind::kArea;
  int code = 0;
};

// Undoes the packing of FillPlaces, code * 16 + kind, which lets an area and a terminal with the
// same number stand in one list. Area 3 is 49, giving 49 % 16 = 1 and 49 / 16 = 3; terminal 3 is
// 50.
Place PlaceOfItem(CommandCode item) {
  return {item % 16 == kAreaItem ? ExclusionKind::kArea : ExclusionKind::kTerminal,
          static_cast<int>(item / 16)};
}

void FillPlaces(Lista& places) {
  for (const AreaRow& area : gtrltloc) places.AddItem(area.description, area.code * 16 + kAreaItem);
  for (const TerminalRow& terminal : gtrltpos) {
    places.AddItem(terminal.mpos_nome, terminal.mpos_codg * 16 + kTerminalItem);
  }
}

void FillEmployees(Lista& employees) {
  for (const EmployeeRow& employee : gtrlmemp) {
    if (!employee.deleted) employees.AddItem(employee.internal_name, employee.code);
  }
  employees.SortByText();
}

void FillProducts(Lista& products) {
  for (const ProductRow& product : gtrlmart) {
    if (product.forsale && !product.deleted) products.AddItem(product.short_name, product.code);
  }
  products.SortByText();
}

void FillAccesses(Lista& accesses) {
  const std::pair<ExcludedAccess, const char*> options[] = {
      {ExcludedAccess::kSetQuantity, "Set quantity"},
      {ExcludedAccess::kTransferProducts, "Transfer products"},
      {ExcludedAccess::kCloseTables, "Close tables"},
      {ExcludedAccess::kDeleteRecords, "Delete records"},
      {ExcludedAccess::kPayWithPoints, "Pay with points"},
  };
  // The enumerator's value becomes the entity of the stored row, so the options can be reordered
  // here but their values cannot change.
  for (const auto& [option, text] : options)
    accesses.AddItem(TranslateText(text), static_cast<int>(option));
}

// Where the widgets go. The portrait grid is narrower, so the lists are too.
struct Layout {
  CellRect window;
  CellRect places;
  CellPoint buttons;
  CellRect panel;
  std::array<CellRect, 4> lists;  // Products, employees, families, accesses.
  // marks[i] works on lists[i], so both arrays keep one order in both layouts.
  std::array<CellRect, 4> marks;
};

constexpr Layout kLandscape{
    .window = {0, 4, 63, 44},
    .places = {1, 1, 15, 21},
    .buttons = {4, 23},
    .panel = {17, 1, 45, 42},
    .lists = {{{42, 2, 19, 20}, {18, 23, 17, 19}, {18, 2, 17, 20}, {42, 23, 19, 19}}},
    .marks = {{{36, 2, 6, 8}, {35, 34, 6, 8}, {35, 14, 6, 8}, {36, 23, 6, 8}}},
};

constexpr Layout kPortrait{
    .window = {0, 4, 57, 44},
    .places = {1, 1, 13, 21},
    .buttons = {2, 23},
    .panel = {15, 1, 41, 42},
    .lists = {{{37, 2, 18, 20}, {16, 23, 15, 19}, {16, 2, 15, 20}, {37, 23, 18, 19}}},
    .marks = {{{31, 2, 6, 8}, {31, 34, 6, 8}, {31, 14, 6, 8}, {31, 23, 6, 8}}},
};

}  // namespace

void ExclusionsScreen() {
  const Layout& layout = PortraitScreen() ? kPortrait : kLandscape;
  Window window(layout.window, "Exclusions");
  Lista& places = window.Add<Lista>(layout.places, "Locals/Terminals", kPlace);
  window.Add<OkButton>(layout.buttons, kOk);
  window.Add<CancelButton>({layout.buttons.x, layout.buttons.y + 7}, kCancel);
  window.Add<HelpButton>({layout.buttons.x, layout.buttons.y + 14}, kHelp);
  window.Add<Relevo>(layout.panel);
  // In the order of the entity types: products, employees, families, access options.
  std::array<Lista*, 4> lists = {
      &window.Add<Lista>(layout.lists[0], "Products", kListSelection),
      &window.Add<Lista>(layout.lists[1], "Employees", kListSelection),
      &window.Add<Lista>(layout.lists[2], "Families", kListSelection),
      &window.Add<Lista>(layout.lists[3], "Accesses", kListSelection),
  };
  const std::array<Botao*, 4> marks = {
      &window.Add<Botao>(layout.marks[0], "", kMarkProduct, ButtonFace{Icon::kAllWell}),
      &window.Add<Botao>(layout.marks[1], "", kMarkEmployee, ButtonFace{Icon::kAllWell}),
      &window.Add<Botao>(layout.marks[2], "", kMarkFamily, ButtonFace{Icon::kAllWell}),
      &window.Add<Botao>(layout.marks[3], "", kMarkAccess, ButtonFace{Icon::kAllWell}),
  };
  RecordEditor editor(window,
                      {.help_topic = kExclusionsHelp, .ok = kOk, .cancel = kCancel, .help = kHelp},
                      gtrlexcl);
  FillPlaces(places);
  FillProducts(*lists[0]);
  FillEmployees(*lists[1]);
  FillFamilyList(*lists[2], DeletedFamilies::kLeftOut);
  FillAccesses(*lists[3]);
  for (std::size_t i = 0; i < lists.size(); ++i) lists[i]->AttachMarkButton(*marks[i]);
  window.SetQuickSelect(lists[0], [](int typed) -> std::optional<CommandCode> {
    if (const int product = FindSaleProductByRequestCode(typed)) return product;
    return std::nullopt;
  });

  // The place whose marks are on screen. When another place is pressed, the list selection is
  // already the new one, so write_back must use this and not the selection.
  Place shown;
  std::array<std::set<int>, 4> stored;
  bool reshow = true;
  editor.is_plain_selection = [](CommandCode pressed) { return pressed == kListSelection; };
  editor.show = [&] {
    // Reloads only after write_back has run. On other passes, marks not yet written would be
    // replaced by what the table holds.
    if (!reshow || places.empty()) return;
    reshow = false;
    shown = PlaceOfItem(places.SelectedCode());
    for (std::size_t i = 0; i < lists.size(); ++i) {
      lists[i]->MarkAll(false);
      stored[i].clear();
    }
    for (const ExclusionRow& row : gtrlexcl.RowsWithKey(shown.code, shown.kind)) {
      const auto type = static_cast<std::size_t>(row.entity_type);
      // Such a type would index past lists and stored. A negative one becomes a huge size_t in the
      // cast and is skipped here too.
      if (type >= lists.size()) continue;
      lists[type]->SetMarkedByCode(row.entity, true);
      stored[type].insert(row.entity);
    }
    for (Lista* list : lists) list->SyncMarkButton();
  };
  editor.write_back = [&](CommandCode pressed) {
    // After other presses, such as a mark button or help, the marks stay on screen only, and
    // reshow stays false so that show leaves them alone.
    if (pressed != kPlace && pressed != kOk && pressed != kCancel) return;
    for (std::size_t type = 0; type < lists.size(); ++type) {
      // Writes only the differences: with 4 and 7 stored and 7 and 9 marked, 9 is inserted, 4 is
      // erased and 7 is left alone. Rows of entities that are not listed, such as a deleted
      // employee, match no item and stay as they are.
      for (const ListItem& item : lists[type]->items()) {
        const int entity = static_cast<int>(item.code);
        const ExclusionRow row{shown.code, shown.kind, entity, static_cast<ExcludedEntity>(type)};
        if (item.marked && !stored[type].contains(entity)) gtrlexcl.Insert(row);
        if (!item.marked && stored[type].contains(entity)) gtrlexcl.Erase(row);
      }
    }
    reshow = true;
  };
  editor.act = [&](CommandCode pressed) {
    for (std::size_t i = 0; i < marks.size(); ++i) {
      if (marks[i]->code() == pressed) lists[i]->MarkFromButton();
    }
  };
  editor.Run();
}
