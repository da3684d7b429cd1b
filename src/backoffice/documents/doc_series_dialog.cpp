#include "backoffice/documents/doc_series_dialog.h"

#include "core/translation.h"
#include "screen/message_dialog.h"
#include "screen/widgets.h"
#include "shop/document_series.h"
#include "shop/employee_identification.h"
#include "shop/store_number.h"

namespace {

enum Command : CommandCode { kInsert = 1, kCancel = 2, kOk = 3, kMask = 4, kCount = 5 };

// The area that the example stands for.
constexpr int kExampleArea = 999999;

// The translated labels of the fields, in their order, each with its letter as the item's code.
void FillSeriesFieldList(Lista& list) {
  for (const SeriesMaskField& field : SeriesMaskFields()) {
    list.AddItem(TranslateText(field.label), static_cast<unsigned char>(field.letter));
  }
}

}  // namespace

void DocSeriesDialog() {
  Window window({10, 14, 44, 29}, "Doc Series");
  Lista& fields = window.Add<Lista>({1, 1, 20, 6}, "Flag\adocseries");
  TextBox& count = window.Add<TextBox>(
      {22, 1, 10}, "Qnt", TextBoxOptions{.format = FieldFormat::kInteger, .code = kCount});
  window.Add<Botao>({33, 1, 10, 6}, "Insert", kInsert);
  TextBox& mask = window.Add<TextBox>({1, 8, 42}, "Series mask",
                                      TextBoxOptions{.code = kMask, .max_length = 5});
  TextBox& example = window.Add<TextBox>({1, 15, 42}, "Example", TextBoxOptions{.editable = false});
  window.Add<CancelButton>({22, 22}, kCancel);
  OkButton& ok = window.Add<OkButton>({33, 22}, kOk);
  FillSeriesFieldList(fields);

  if (IsDocumentSeriesMaskSet()) {
    mask.SetText(GetDocumentSeriesMask());
  } else if (!AskOkCancel(
                 "Activating document series ends the export to the back-office store program, "
                 "and it cannot be reverted.|Do you want to proceed?")) {
    return;
  }

  const auto refresh = [&] {
    const std::string text = mask.text();
    const bool acceptable = IsAcceptableSeriesMask(text);
    ok.SetEnabled(acceptable);
    mask.SetColour(acceptable ? colour::kNormalField : colour::kInvalidField);
    count.SetInt(static_cast<int>(kSeriesLength) - static_cast<int>(text.size()));
    example.SetText(FormatDocumentSeries(text, std::max(CurrentEmployee(), kNoEmployee),
                                         kExampleArea, GetStoreNumber()));
  };
  refresh();
  for (;;) {
    switch (window.Run()) {
      case kInsert:
        if (const ListItem* field = fields.SelectedItem()) {
          mask.SetText(AppendSeriesRun(FindSeriesMaskChar(static_cast<char>(field->code)),
                                       count.GetInt(), mask.text()));
          refresh();
        }
        break;
      case kMask: refresh(); break;
      case kOk:
        if (!IsAcceptableSeriesMask(mask.text())) break;
        if (SetDocumentSeriesMask(mask.text())) return;
        // The dialog stays, so that the mask can be stored once the disk takes it.
        ShowErrorDialog(ErrorType::kDatabase, "The series mask could not be stored.");
        break;
      case kCancel: return;
    }
  }
}
