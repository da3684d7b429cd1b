#include "backoffice/site/area_configuration_screen.h"

#include <array>

#include "backoffice/catalogue/selling_fields_screen.h"
#include "backoffice/editing/record_editor_screen.h"
#include "backoffice/params/param_lists_screen.h"
#include "core/country.h"
#include "core/format.h"
#include "core/set.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "service/table_map/graphical_map.h"
#include "service/tables/table_image.h"
#include "service/tables/table_names.h"
#include "shop/area_options.h"
#include "shop/param_table.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/site.h"

namespace {

enum Command : CommandCode {
  kOk = 1,
  kCancel = 2,
  kHelp = 3,
  kNames = 4,
  kMap = 5,
  kMark = 6,
  kTables = 7,
  kServiceTax = 15,
};

enum NamesCommand : CommandCode {
  kBase = 12,
  kGenericName = 13,
  kIndividualName = 14,
};

constexpr HelpTopicNumber kAreaConfigurationHelp = 5034;
constexpr int kLastArea = 99;
constexpr int kAreaCodeOffset = 5;
constexpr int kNoPaymentItem = 0;  // "None"
constexpr int kNoFloor = 999999;   // "Print all receipts over" when the key is absent.
constexpr int kDefaultPaymentMethod = 1;
constexpr CommandCode kNoServiceTax = ListItemCode(0);
constexpr int kOptionOffset = 15;
constexpr std::string_view kSubOptionIndent = "   ";

// The screen's order of the kinds of area; the item value is the kind's place in AreaTypeList + 1.
constexpr std::array<std::string_view, 6> kTypeOrder = {
    "Pub", "Refund", "Delivery Area", "Self-consuption area", "Safe Take-Away", "Take-Away"};

std::string ShortestAmount(double amount) {
  std::string text = Format("%.8f", amount);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

bool IsListed(const AreaOptionEntry& entry) {
  return entry.code != AreaOptionCodeOf(AreaOption2::kSelectiveSubtotal) ||
         CountryMask.Has(CountryFeature::kSelectiveSubtotal);
}

void FillOptions(Lista& list) {
  const auto entries = AreaOptionList();
  for (std::size_t n = 0; n < entries.size(); ++n) {
    if (!IsListed(entries[n])) continue;
    std::string_view text = entries[n].text;
    int depth = entries[n].code == 0 ? 0 : 1;
    if (text.starts_with(kSubOptionIndent)) {
      text.remove_prefix(kSubOptionIndent.size());
      depth = 2;
    }
    list.AddIndented(depth, TranslateText(text), ListItemCode(static_cast<int>(n), kOptionOffset));
  }
}

const AreaOptionEntry& OptionOfItem(CommandCode code) {
  return AreaOptionList()[static_cast<std::size_t>(ListItemNumber(code))];
}

// The other area that holds one of the tables, with the smallest such table.
std::optional<std::pair<int, std::string>> SharedTable(const Set& tables, int area) {
  std::optional<std::pair<int, std::string>> found;
  for (const AreaRow& other : gtrltloc) {
    if (other.code == area) continue;
    const std::optional<int> common = tables.FirstCommon(Set(other.tables));
    if (common && (!found || *common < found->first)) found = {{*common, other.description}};
  }
  return found;
}

struct Refusal {
  ErrorType type;
  std::string text;
};

// Empty when the text is a set of tables no other area holds; else the refusal shown.
std::optional<Refusal> TableSetRefusal(std::string_view text, int area) {
  Set tables;
  if (!tables.Parse(text) || tables.Contains(0)) {
    return Refusal{ErrorType::kFormat, TranslateText("Invalid table group")};
  }
  if (const auto shared = SharedTable(tables, area)) {
    return Refusal{ErrorType::kDatabase, Format(TranslateText("Table %d is in use by area %s."),
                                                shared->first, shared->second)};
  }
  return std::nullopt;
}

}  // namespace

void FillAreaTableNamesList(Lista& list, std::string_view tables, int area) {
  const ListPosition position = list.SavePosition();
  list.Clear();
  for (const int table : Set(tables)) {
    list.AddItem(Format("%d\t%s", table, TableDisplayName(table, area)), ListItemCode(table));
  }
  list.RestorePosition(position);
}

void TableNamesScreen(int area) {
  const auto area_row = gtrltloc.FindByKey(area);
  if (!area_row) return;
  Window window({15, 10, 35, 22}, "Names");
  TextBox& generic = window.Add<TextBox>({1, 1, 16}, "Generic Name",
                                         TextBoxOptions{.code = kGenericName, .max_length = 31});
  TextBox& base = window.Add<TextBox>(
      {1, 7, 16}, "Base",
      TextBoxOptions{
          .format = FieldFormat::kInteger, .code = kBase, .max_length = 6, .caption_width = 10});
  TextBox& individual = window.Add<TextBox>(
      {1, 15, 16}, "Individual Name", TextBoxOptions{.code = kIndividualName, .max_length = 31});
  Lista& tables = window.Add<Lista>({18, 1, 16, 20}, "Code\tName");
  FillAreaTableNamesList(tables, area_row->tables, area);

  for (;;) {
    const int table = tables.empty() ? 0 : ListItemNumber(tables.SelectedCode());
    individual.SetText(table == 0 ? std::string() : gtrltali.RowOrEmpty(table).nome);
    const TableNameRow pattern = gtrltali.RowOrEmpty(-area);
    generic.SetText(pattern.nome);
    base.SetInt(pattern.offset);
    const CommandCode pressed = window.Run({.exitable = true});
    if (table != 0) {
      const std::string name = individual.text().substr(0, 31);
      if (!StrIsBlank(name)) {
        gtrltali.InsertOrUpdate({.local = table, .offset = 0, .nome = name});
      } else if (gtrltali.ExistsByKey(table)) {
        gtrltali.EraseByKey(table);
      }
    }
    if (!StrIsBlank(generic.text())) {
      gtrltali.InsertOrUpdate(
          {.local = -area, .offset = base.GetInt(), .nome = generic.text().substr(0, 31)});
    }
    if (ExitRequested()) break;
    if (pressed >= kBase && pressed <= kIndividualName) {
      FillAreaTableNamesList(tables, area_row->tables, area);
    }
  }
  ClearExitRequest();
}

void AreaConfigurationScreen() {
  Window window({0, 0, 63, 56}, "Area Configuration");
  Lista& areas = window.Add<Lista>({1, 1, 10, 20}, "Area");
  TextBox& name = window.Add<TextBox>({12, 1, 21}, "Name",
                                      TextBoxOptions{.code = kPlainField, .max_length = 40});
  TextBox& tables = window.Add<TextBox>({12, 8, 21}, "Tables\achair",
                                        TextBoxOptions{.code = kTables, .max_length = 32});
  Lista& type = window.Add<Lista>({12, 15, 21, 6}, "Type");
  Lista& price_type = window.Add<Lista>({1, 23, 16, 6}, "Price Type");
  Lista& payment = window.Add<Lista>({18, 23, 15, 6}, "Payment Option", 0);
  Lista& service_tax = window.Add<Lista>({1, 30, 16, 6}, "Service Tax", kServiceTax);
  TextBox& limit =
      window.Add<TextBox>({18, 30, 15}, "Table limit",
                          TextBoxOptions{.format = FieldFormat::kAmount, .code = kPlainField});
  TextBox& floor = window.Add<TextBox>(
      {1, 37, 32}, "Print all receipts over",
      TextBoxOptions{.format = FieldFormat::kAmount, .code = kPlainField, .caption_width = 22});
  Lista& options = window.Add<Lista>({34, 1, 28, 54});
  Botao& mark = window.Add<Botao>({25, 49, 9, 6}, "", kMark, ButtonFace{Icon::kLeft}, key::kSpace);
  options.AttachMarkButton(mark);
  window.Add<Botao>({1, 42, 10, 6}, "Help", kHelp, ButtonFace{}, key::kF1);
  window.Add<Botao>({12, 42, 10, 6}, "Table\\Map", kMap);
  window.Add<Botao>({23, 42, 10, 6}, "Table\\Names", kNames);
  window.Add<Botao>({1, 49, 10, 6}, "Cancel", kCancel, ButtonFace{Icon::kCancel}, key::kEscape);
  window.Add<Botao>({12, 49, 10, 6}, "OK", kOk, ButtonFace{Icon::kOk}, key::kEnter);

  for (int code = 1; code <= kLastArea; ++code) {
    areas.AddItem(Format("%d", code), ListItemCode(code, kAreaCodeOffset));
  }
  const auto kinds = AreaTypeList();
  for (const std::string_view text : kTypeOrder) {
    for (std::size_t n = 0; n < kinds.size(); ++n) {
      if (kinds[n].text == text) type.AddItem(TranslateText(text), ListItemCode(int(n) + 1));
    }
  }
  type.AddItem(TranslateText(kNormalAreaTypeText), ListItemCode(0));
  FillParamList(price_type, param::kPriceType);
  for (const PaymentMethodRow& method : paymentmethod) {
    if (method.forpay && !method.deleted) {
      payment.AddItem(Format("%d\t%s", method.code, method.name), ListItemCode(method.code, 0));
    }
  }
  payment.AddItem(TranslateText("None"), ListItemCode(kNoPaymentItem, 0));
  for (const ProductRow& product : gtrlmart) {
    if (product.product_type == ProductType::kServiceTax && !product.deleted) {
      service_tax.AddItem(product.name, ListItemCode(product.code));
    }
  }
  service_tax.SortByText();
  service_tax.AddItem(TranslateText("(none)\aservice tax"), kNoServiceTax);
  FillOptions(options);

  RecordEditor editor(window, {.help_topic = kAreaConfigurationHelp}, gtrltloc, gtrltali, gtrlsc01,
                      localsetting, gtrltmap, gtrltpoints);
  int shown = 0;
  editor.is_plain_selection = [](CommandCode pressed) {
    return pressed != kTables && IsPlainListSelection(pressed);
  };
  editor.show = [&] {
    shown = ListItemNumber(areas.SelectedCode());
    const auto area = gtrltloc.FindByKey(shown);
    const AreaRow row = area.value_or(AreaRow{.code = shown});
    name.SetText(row.description);
    tables.SetText(row.tables);
    ShowListCode(type, ListItemCode(area ? AreaTypeIndex(row) : 0));
    ShowListCode(price_type, ListItemCode(row.price_type));
    const bool no_payment =
        area && GetAreaOptionValue(shown, AreaSetting::kNoPaymentOption, 0) != 0;
    ShowListCode(payment, ListItemCode(no_payment ? kNoPaymentItem
                                       : area     ? row.payment_type
                                                  : kDefaultPaymentMethod,
                                       0));
    const auto service = FindConfigText("TXSERV", shown);
    const int service_code = service ? std::atoi(service->c_str()) : 0;
    if (!service_tax.SelectCode(ListItemCode(service_code))) service_tax.SelectCode(kNoServiceTax);
    limit.SetNumber(FindConfigNumber("LOCLIM", shown).value_or(0));
    floor.SetNumber(FindConfigNumber("MINFAC", shown).value_or(kNoFloor));
    for (int n = 0; n < options.size(); ++n) {
      const AreaOptionEntry& entry = OptionOfItem(options.ItemAt(n)->code);
      options.SetMarked(n, area && entry.code != 0 && GetAreaOptionFlag(entry.code, row) != 0);
    }
    options.SyncMarkButton();
  };
  editor.write_back = [&](CommandCode pressed) {
    if (pressed == kMark) {
      if (OptionOfItem(options.SelectedCode()).code != 0) options.MarkFromButton();
    }
    const auto stored = gtrltloc.FindByKey(shown);
    AreaRow area = stored.value_or(AreaRow{.code = shown});
    area.description = name.text().substr(0, 40);
    if (!StrIsBlank(area.description) && tables.text() != area.tables) {
      if (const auto refusal = TableSetRefusal(tables.text(), shown)) {
        ShowErrorDialog(refusal->type, refusal->text);
      } else {
        area.tables = tables.text().substr(0, 32);
      }
    }
    const CommandCode service = service_tax.SelectedCode();
    SetConfigText("TXSERV", Format("%d", service == kNoCommand ? 0 : ListItemNumber(service)),
                  shown);
    SetConfigText("LOCLIM", ShortestAmount(limit.GetNumber()), shown);
    SetConfigText("MINFAC", ShortestAmount(floor.GetNumber()), shown);
    area.mloc_aut2 = {};
    area.mloc_autf = {};
    area.mloc_cmco = false;
    area.mloc_fcom = false;
    const int kind = ChosenNumber(type, stored ? AreaTypeIndex(*stored) : 0);
    if (kind > 0) SetAreaOptionFlag(kinds[static_cast<std::size_t>(kind - 1)].code, 1, area);
    const auto entries = AreaOptionList();
    for (std::size_t n = 0; n < entries.size(); ++n) {
      if (entries[n].code == 0) continue;
      const int index = options.IndexOfCode(ListItemCode(static_cast<int>(n), kOptionOffset));
      SetAreaOptionFlag(entries[n].code, index >= 0 && options.IsMarked(index) ? 1 : 0, area);
    }
    area.price_type = ChosenNumber(price_type, area.price_type);
    const CommandCode method = payment.SelectedCode();
    const int method_code = method == kNoCommand ? area.payment_type : ListItemNumber(method);
    area.payment_type = method_code;
    SetAreaOptionFlag(AreaSettingCode(AreaSetting::kNoPaymentOption),
                      method != kNoCommand && method_code == kNoPaymentItem ? 1 : 0, area);
    if (stored) {
      gtrltloc.Update(area);
    } else if (!StrIsBlank(area.description)) {
      gtrltloc.Insert(area);
    }
  };
  editor.act = [&](CommandCode pressed) {
    switch (pressed) {
      case kMap: EditTableMapAreas(); break;
      case kNames: TableNamesScreen(shown); break;
      default: break;
    }
  };
  if (editor.Run()) BuildTableListAtStartup();
}
