/*
 * Edits the tax rates with codes 1 to 99 and the exemption reason that goes with each code. Both
 * are rows of gtrltprm under two param types, kTaxRate and kTaxExemption, which share the code
 * written as text. The show callback loads the fields and notes their code in `shown`; write_back
 * stores the fields under that noted code, so it depends on show having run.
 */
#include "backoffice/params/tax_rates_screen.h"

#include "backoffice/editing/record_editor_screen.h"
#include "core/format.h"
#include "core/text.h"
#include "screen/widgets.h"
#include "shop/param_table.h"

namespace {

enum Command : CommandCode {
  kOk = 1,
  kCancel = 2,
  kHelp = 4,
  kField = 3,
  kReasonText = 5,
  kReasonCode = 6,
};

constexpr HelpTopicNumber kTaxRatesHelp = 5022;
constexpr int kLastTaxCode = 99;

}  // namespace

void TaxRatesScreen() {
  Window window({7, 11, 34, 27}, "Tax Rate");
  Lista& codes = window.Add<Lista>({1, 1, 7, 18}, "Code");
  TextBox& name = window.Add<TextBox>(
      {9, 1, 24}, "Name", TextBoxOptions{.code = kField, .max_length = kParamDescriptionLength});
  TextBox& value = window.Add<TextBox>(
      {9, 7, 10}, "Value",
      TextBoxOptions{.format = FieldFormat::kNumber, .code = kField, .max_length = 10});
  TextBox& reason_code =
      window.Add<TextBox>({20, 7, 13}, "Reason Code",
                          TextBoxOptions{.code = kReasonCode, .max_length = kParamTextLength});
  TextBox& reason_text = window.Add<TextBox>(
      {9, 13, 24}, "Reason Description",
      TextBoxOptions{.code = kReasonText, .max_length = kParamDescriptionLength});
  window.Add<HelpButton>({1, 20}, kHelp);
  window.Add<CancelButton>({12, 20}, kCancel);
  window.Add<OkButton>({23, 20}, kOk);
  for (int code = 1; code <= kLastTaxCode; ++code)
    codes.AddItem(Format("%d", code), ListItemCode(code));

  RecordEditor editor(window, {.help_topic = kTaxRatesHelp, .help = kHelp}, gtrltprm);
  // Code whose values are in the fields; write_back uses it and not the list's selection, which
  // may already be on another code.
  int shown = 0;
  editor.show = [&] {
    shown = ListItemNumber(codes.SelectedCode());
    const auto rate = gtrltprm.FindByKey(param::kTaxRate, Format("%d", shown));
    const auto reason = gtrltprm.FindByKey(param::kTaxExemption, Format("%d", shown));
    // A deleted rate looks like an unused code: its reason stays hidden too, even when a reason
    // row exists.
    if (!rate || rate->deleted) {
      for (TextBox* box : {&name, &value, &reason_code, &reason_text}) box->SetText("");
      return;
    }
    name.SetText(rate->description);
    value.SetNumber(rate->param_value);
    reason_text.SetText(reason ? reason->description : "");
    reason_code.SetText(reason ? reason->text : "");
  };
  editor.write_back = [&](CommandCode) {
    // With a blank name nothing is written, so moving through unused codes creates no empty rows.
    if (StrIsBlank(name.text())) return;
    const std::string code = Format("%d", shown);
    // Starting from the stored row keeps the columns this window does not edit; type and code are
    // set again because the row may be new.
    ParamRow rate = gtrltprm.RowOrEmpty(param::kTaxRate, code);
    rate.param_type = param::kTaxRate;
    rate.code = code;
    rate.description = name.text().substr(0, kParamDescriptionLength);
    rate.param_value = value.GetNumber();
    // A rate typed over a deleted code brings it back, or it would vanish again from every list.
    rate.deleted = false;
    rate.deleted_date = 0;
    gtrltprm.InsertOrUpdate(rate);
    // One filled reason field is enough to write the exemption row; a rate without a reason gets
    // none.
    if (StrIsBlank(reason_text.text()) && StrIsBlank(reason_code.text())) return;
    ParamRow reason = gtrltprm.RowOrEmpty(param::kTaxExemption, code);
    reason.param_type = param::kTaxExemption;
    reason.code = code;
    reason.description = reason_text.text().substr(0, kParamDescriptionLength);
    reason.text = reason_code.text().substr(0, kParamTextLength);
    gtrltprm.InsertOrUpdate(reason);
  };
  editor.Run();
}
