#include "backoffice/site/card_series_screen.h"

#include <algorithm>
#include <optional>

#include "backoffice/catalogue/selling_fields_screen.h"
#include "backoffice/editing/record_editor_screen.h"
#include "backoffice/params/param_lists_screen.h"
#include "core/format.h"
#include "core/translation.h"
#include "screen/widgets.h"
#include "shop/area_options.h"
#include "shop/param_table.h"
#include "tabledb/dictionary/site.h"

namespace {

enum Command : CommandCode {
  kOk = 1,
  kCancel = 2,
  kDelete = 3,
  kNew = 4,
  kNameOrRange = 5,
  kSeriesList = 6,
};

struct TypedRange {
  std::int64_t id = 0;
  int start = 0;
  int end = 0;
};

constexpr std::size_t kDescriptionLength = 40;
constexpr std::size_t kObservationsLength = 120;

void FillSeries(Lista& list) {
  const CommandCode selected = list.SelectedCode();
  std::vector<CardSeriesRow> series = cardseries.Rows();
  std::ranges::stable_sort(series, {}, &CardSeriesRow::start);
  list.Clear();
  for (const CardSeriesRow& row : series) {
    list.AddItem(Format("%s\t%d\t%d", row.description.c_str(), row.start, row.end), row.id);
  }
  if (!list.SelectCode(selected)) list.SelectIndex(0);
}

}  // namespace

void CardSeriesScreen() {
  Window window({6, 3, 55, 49}, "Card Series Configuration");
  Lista& series = window.Add<Lista>({1, 1, 40, 21}, "Series\tstart\tend", kSeriesList);
  series.SetStyle(ListStyle::kTabColumns);
  series.SetColumns({{0}, {190}, {250}});
  window.Add<OkButton>({43, 1}, kOk);
  window.Add<CancelButton>({43, 8}, kCancel);
  window.Add<Botao>({42, 15, 6, 6}, "", kNew, kNewButtonFace, key::kInsert);
  Botao& erase = window.Add<Botao>({48, 15, 6, 6}, "", kDelete, kDeleteButtonFace, key::kDelete);
  TextBox& description = window.Add<TextBox>(
      {1, 23, 23}, "Description", TextBoxOptions{.code = kNameOrRange, .max_length = 40});
  const TextBoxOptions range{.format = FieldFormat::kInteger, .code = kNameOrRange};
  TextBox& start = window.Add<TextBox>({25, 23, 8}, "From", range);
  TextBox& end = window.Add<TextBox>({33, 23, 8}, "To", range);
  TextBox& comission = window.Add<TextBox>({42, 23, 12}, "Comission (%)",
                                           TextBoxOptions{.format = FieldFormat::kNumber});
  CheckBox& needs_activation = window.Add<CheckBox>({1, 29, 38}, "Requires manual card activation");
  CheckBox& active = window.Add<CheckBox>({40, 29, 14}, "Active");
  TextBox& type =
      window.Add<TextBox>({1, 33, 5}, "Type\acard series", TextBoxOptions{.max_length = 3});
  Lista& discount_group = window.Add<Lista>({7, 33, 17, 6}, "Discount group");
  TextBox& discount = window.Add<TextBox>({25, 33, 9}, "Discount (%)",
                                          TextBoxOptions{.format = FieldFormat::kNumber});
  const TextBoxOptions amount{.format = FieldFormat::kAmount};
  TextBox& consumption = window.Add<TextBox>({35, 33, 9}, "Consumption", amount);
  TextBox& limit = window.Add<TextBox>({45, 33, 9}, "Limit", amount);
  const TextBoxOptions observations{.max_length = 120, .caption_width = 15};
  TextBox& request_obs = window.Add<TextBox>({1, 40, 53}, "Request observations", observations);
  TextBox& closing_obs = window.Add<TextBox>({1, 44, 53}, "Closing observations", observations);
  FillClientDiscountGroups(discount_group);
  discount_group.AddItem(TranslateText("(none)"), ListItemCode(0));

  RecordEditor editor(window,
                      {.cancel_question = "", .ok = kOk, .cancel = kCancel, .help = kNoCommand},
                      cardseries);
  FillSeries(series);
  CardSeriesRow shown;
  // A range is typed one end at a time: while the pair typed so far overlaps another series, it
  // stays in the fields, and the series keeps its stored range, until the other end is typed.
  std::optional<TypedRange> typed;
  editor.is_plain_selection = IsPlainListSelection;
  editor.show = [&] {
    shown = series.empty() ? CardSeriesRow{} : cardseries.RowOrEmpty(series.SelectedCode());
    if (typed && typed->id != shown.id) typed.reset();
    erase.SetEnabled(!series.empty());
    description.SetText(shown.description);
    start.SetInt(typed ? typed->start : shown.start);
    end.SetInt(typed ? typed->end : shown.end);
    comission.SetNumber(shown.fixed_comission);
    needs_activation.SetChecked(shown.needs_activation);
    active.SetChecked(shown.active);
    type.SetText(shown.tipo);
    if (!discount_group.SelectCode(ListItemCode(shown.discount_group))) {
      discount_group.SelectNone();
    }
    discount.SetNumber(shown.fixed_discount);
    consumption.SetNumber(shown.minvalue);
    limit.SetNumber(shown.maxvalue);
    request_obs.SetText(shown.obsreq);
    closing_obs.SetText(shown.obsclose);
  };
  editor.write_back = [&](CommandCode) {
    if (shown.id <= 0) return;
    CardSeriesRow row = shown;
    row.start = start.GetInt();
    row.end = std::max(end.GetInt(), row.start);
    typed.reset();
    if (RangeOverlapsOther(cardseries, row.id, row.start, row.end) != 0) {
      typed = TypedRange{row.id, row.start, row.end};
      row.start = shown.start;
      row.end = shown.end;
    }
    row.description = description.text().substr(0, kDescriptionLength);
    row.fixed_comission = comission.GetNumber();
    row.needs_activation = needs_activation.checked();
    row.active = active.checked();
    row.tipo = type.text().substr(0, 3);
    row.discount_group = ChosenNumber(discount_group, shown.discount_group);
    row.fixed_discount = discount.GetNumber();
    row.minvalue = consumption.GetNumber();
    row.maxvalue = limit.GetNumber();
    row.obsreq = request_obs.text().substr(0, kObservationsLength);
    row.obsclose = closing_obs.text().substr(0, kObservationsLength);
    if (row != shown) cardseries.InsertOrUpdate(row);
  };
  editor.act = [&](CommandCode pressed) {
    switch (pressed) {
      case kDelete:
        if (shown.id > 0) cardseries.Erase(shown);
        FillSeries(series);
        break;
      case kNew: {
        std::int64_t last = 0;
        for (const CardSeriesRow& row : cardseries) last = std::max(last, row.id);
        const CardSeriesRow added{.id = last + 1, .description = TranslateText("New series")};
        if (cardseries.Insert(added)) {
          FillSeries(series);
          series.SelectCode(added.id);
        }
        break;
      }
      case kNameOrRange: FillSeries(series); break;
      default: break;
    }
  };
  editor.Run();
}
