// The family, sub-family and product bars of the request screen, and the pages and selections
// that each employee finds again the next time.

#include "core/format.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets/botao.h"
#include "service/request/button_pages.h"
#include "service/request/product_button_face_screen.h"
#include "service/request/product_entry_dialog.h"
#include "service/request/request_commands.h"
#include "service/tables/mesa.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/shared_values.h"

namespace {

using namespace request_code;

int Stored(const std::string& name) { return GetSharedInt(name); }
void Store(const std::string& name, int value) { SetSharedInt(name, value, Broadcast::kNo); }

std::string FamilyPageKey(int employee) { return Format("PPFE%06d", employee); }
std::string FamilyPositionKey(int page, int employee) {
  return Format("PBFP%02dE%06d", page, employee);
}
std::string SubfamilyPageKey(int family, int employee) {
  return Format("PPSF%03dE%06d", family / 100, employee);
}
std::string SubfamilyPositionKey(int family, int page, int employee) {
  return Format("PBS%03d%02d%06d", family / 100, page, employee);
}
std::string ProductPageKey(int code, int employee) { return Format("PPA%05d%06d", code, employee); }

int SelectedFamily(const RequestState& state) { return state.families.SelectedCode().value_or(-1); }
int SelectedSubfamily(const RequestState& state) {
  return state.subfamilies.SelectedCode().value_or(-1);
}

// Captions in the bar: the fast pages' entry, a family, or a fast page.
void FaceBarButton(Botao& button, int code, bool fast_page) {
  if (!fast_page && code == kFastPagesEntry) {
    button.SetCaption("Fast\\Pages");
    button.SetColour(ButtonFace{});
    return;
  }
  if (fast_page) {
    button.SetCaption(FastPageCaption(code));
    button.SetColour(ButtonFace{});
    return;
  }
  const FamilyRow family = gtrlmfam.RowOrEmpty(code);
  std::string caption = family.button_name.empty() ? family.name : family.button_name;
  for (char& c : caption) {
    if (c == ' ') c = '\\';
  }
  button.SetCaption(caption);
  button.SetColour(
      {Icon::kNone, family.button_color == 0 ? colour::kDefault : family.button_color});
}

void ShowBar(std::vector<Botao*>& buttons, Botao* back, Botao* forward, const ButtonBar& bar,
             int row, bool fast_pages, int kind) {
  const bool paged = bar.Pages() > 1;
  back->SetVisible(paged);
  forward->SetVisible(paged);
  PlaceBarButtons(buttons, bar.ButtonsPerPage(), row, paged);
  for (int k = 0; k < static_cast<int>(buttons.size()); ++k) {
    Botao& button = *buttons[k];
    const std::optional<int> code = bar.CodeAt(k);
    if (!code) {
      button.SetCaption("");
      button.SetCode(kNoCommand);
      button.SetVisible(false);
      continue;
    }
    FaceBarButton(button, *code, fast_pages);
    button.SetCode(Make(k, kind));
    button.SetDown(k == bar.position);
  }
}

void StoreProductPage(const RequestScreen& screen) {
  const int sub = SelectedSubfamily(screen.state);
  if (sub >= 0) Store(ProductPageKey(sub, screen.state.employee_code), screen.state.product_page);
}

void StoreSubfamilyPositions(const RequestScreen& screen) {
  const RequestState& s = screen.state;
  const int family = SelectedFamily(s);
  if (family < 0) return;
  Store(SubfamilyPositionKey(family, s.subfamilies.page, s.employee_code), s.subfamilies.position);
  Store(SubfamilyPageKey(family, s.employee_code), s.subfamilies.page);
}

void StoreFamilyPositions(const RequestScreen& screen) {
  const RequestState& s = screen.state;
  Store(FamilyPositionKey(s.families.page, s.employee_code), s.families.position);
  Store(FamilyPageKey(s.employee_code), s.families.page);
}

void LoadSubfamilies(RequestScreen& screen) {
  RequestState& s = screen.state;
  const Mesa* table = s.table();
  const int family = SelectedFamily(s);
  s.subfamilies.codes.clear();
  if (table != nullptr && family >= 0) {
    s.subfamilies.codes = ListFamilyEntries(*table, family, BarLevel::kSubfamilies);
  }
  const int page = Stored(SubfamilyPageKey(family, s.employee_code));
  s.subfamilies.Restore(page, 0);
  s.subfamilies.Restore(s.subfamilies.page,
                        Stored(SubfamilyPositionKey(family, s.subfamilies.page, s.employee_code)));
  if (!s.modes.single_family) {
    ShowBar(screen.widgets.subfamilies, screen.widgets.subfamily_back,
            screen.widgets.subfamily_forward, s.subfamilies,
            screen.widgets.subfamily_back->place().y, family == kFastPagesEntry, kSubfamily);
  }
  if (s.subfamilies.codes.empty() && !s.modes.single_family && family >= 0) {
    ShowErrorDialog(ErrorType::kDatabase, "No defined sub-families");
    PressToolbarButton(ToolbarChoice::kEscape);
    return;
  }
  RebuildProducts(screen);
}

// Pages one bar and keeps the position selected on the new page.
void StepPage(ButtonBar& bar, int step) {
  const int pages = bar.Pages();
  if (pages < 2) return;
  bar.page = (bar.page + step + pages) % pages;
  if (!bar.CodeAt(bar.position)) bar.position = 0;
}

}  // namespace

void RebuildProducts(RequestScreen& screen) {
  RequestState& s = screen.state;
  RequestWidgets& w = screen.widgets;
  const Mesa* table = s.table();
  const int sub = SelectedSubfamily(s);
  bool extras = false;
  s.products.clear();
  if (table != nullptr && sub >= 0) s.products = ListProductEntries(*table, sub, &extras);
  const int stored = Stored(ProductPageKey(sub, s.employee_code));
  s.product_page = stored >= 0 && stored < s.ProductPages() ? stored : 0;
  s.grid = ChooseGridShape(s.products_per_page, static_cast<int>(s.products.size()));
  if (extras != s.extras_shown && !s.modes.single_family) {
    s.extras_shown = extras;
    w.grid_area.width += extras ? -9 : 9;
    if (!extras) {
      s.suggestions.fill(kNoSuggestion);
      ResetSuggestions(w.suggestions, s.suggestions);
    }
    // After the reset, which leaves the first slot shown: the grid takes the column back.
    for (int k = 0; k < kSuggestionSlots; ++k) {
      w.suggestions[k]->SetVisible(extras && k == 0);
    }
    w.extras->SetVisible(extras);
  }
  PlaceProductGrid(w, s.grid);
  const int first = s.product_page * s.grid.rows * s.grid.columns;
  for (int k = 0; k < static_cast<int>(w.products.size()); ++k) {
    Botao& button = *w.products[k];
    const int index = first + k;
    if (k >= s.grid.buttons || index >= static_cast<int>(s.products.size())) {
      button.SetCaption("");
      button.SetImage(nullptr);
      button.SetVisible(false);
      continue;
    }
    SetProductButtonFace(button, gtrlmart.RowOrEmpty(s.products[index]), s.show_request_code);
    button.SetCode(Make(k, kProduct));
    button.SetVisible(true);
  }
  const bool paged = s.ProductPages() > 1;
  w.product_back->SetEnabled(paged);
  w.product_forward->SetEnabled(paged);
}

void LoadBars(RequestScreen& screen) {
  RequestState& s = screen.state;
  const Mesa* table = s.table();
  if (table == nullptr) return;
  if (s.families.codes.empty()) {
    s.families.codes = ListFamilyEntries(*table, 0, BarLevel::kFamilies);
  }
  s.families.Restore(Stored(FamilyPageKey(s.employee_code)), 0);
  s.families.Restore(s.families.page, Stored(FamilyPositionKey(s.families.page, s.employee_code)));
  if (!s.modes.single_family) {
    ShowBar(screen.widgets.families, screen.widgets.family_back, screen.widgets.family_forward,
            s.families, 0, false, kFamily);
  }
  LoadSubfamilies(screen);
}

void StoreBarPositions(const RequestScreen& screen) {
  StoreProductPage(screen);
  StoreSubfamilyPositions(screen);
  StoreFamilyPositions(screen);
}

void OnBarCommand(RequestScreen& screen, CommandCode code) {
  RequestState& s = screen.state;
  RequestWidgets& w = screen.widgets;
  const int kind = KindOf(code);
  const int index = IndexOf(code);
  switch (code) {
    case kFamilyBack:
    case kFamilyForward:
      if (s.families.Pages() < 2) return;
      StoreProductPage(screen);
      StoreSubfamilyPositions(screen);
      StoreFamilyPositions(screen);
      StepPage(s.families, code == kFamilyBack ? -1 : 1);
      Store(FamilyPositionKey(s.families.page, s.employee_code), s.families.position);
      LoadBars(screen);
      return;
    case kSubfamilyBack:
    case kSubfamilyForward:
      if (s.subfamilies.Pages() < 2) return;
      StoreProductPage(screen);
      StoreSubfamilyPositions(screen);
      StepPage(s.subfamilies, code == kSubfamilyBack ? -1 : 1);
      Store(SubfamilyPositionKey(SelectedFamily(s), s.subfamilies.page, s.employee_code),
            s.subfamilies.position);
      Store(SubfamilyPageKey(SelectedFamily(s), s.employee_code), s.subfamilies.page);
      LoadSubfamilies(screen);
      return;
    case kProductBack:
    case kProductForward: {
      const int pages = s.ProductPages();
      if (pages < 2) return;
      s.product_page = (s.product_page + (code == kProductBack ? -1 : 1) + pages) % pages;
      StoreProductPage(screen);
      RebuildProducts(screen);
      return;
    }
    default: break;
  }
  if (kind == kFamily) {
    if (!s.families.CodeAt(index)) return;
    if (index == s.families.position) {
      w.families[index]->SetDown(true);
      return;
    }
    StoreProductPage(screen);
    StoreSubfamilyPositions(screen);
    s.families.position = index;
    StoreFamilyPositions(screen);
    LoadBars(screen);
  } else if (kind == kSubfamily) {
    if (!s.subfamilies.CodeAt(index)) return;
    if (index == s.subfamilies.position) {
      w.subfamilies[index]->SetDown(true);
      return;
    }
    StoreProductPage(screen);
    s.subfamilies.position = index;
    StoreSubfamilyPositions(screen);
    LoadSubfamilies(screen);
  }
}
