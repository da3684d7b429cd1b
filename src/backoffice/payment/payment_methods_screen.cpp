/*
 * Edits payment methods 1 to 99: name, symbol, group and the options of each. A group is itself a
 * method whose parent is its own code, so the group list is built from the same table that the
 * fields are saved to and is refilled when a save changes that table. The show callback copies the
 * selected method into `shown` and the fields; write_back merges the fields into the stored row
 * with the code of `shown`. Deleting marks the row and leaves it in the table.
 */
#include "backoffice/payment/payment_methods_screen.h"

#include <algorithm>

#include "backoffice/editing/record_editor_screen.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/message_dialog.h"
#include "screen/widgets.h"
#include "shop/payment_methods.h"
#include "tabledb/dictionary/cash.h"

namespace {

enum Command : CommandCode {
  kOk = 1,
  kCancel = 2,
  kHelp = 3,
  kDelete = 4,
  kSelection = 0,
  kMethod = 15,
};

constexpr HelpTopicNumber kPaymentMethodsHelp = 5023;
// Cannot clash with a group's item code, which is the code of a method and is 1 or more on this
// screen.
constexpr CommandCode kNoGroup = -1;
// Item code of the "(text)" entry, kept apart from the symbol entries, whose codes are their
// positions from 0.
constexpr CommandCode kTextSymbol = 1000;
constexpr int kLastMethod = 99;

// Lists the group heads by name, ignoring case, and puts "(none)" last. The entries are rebuilt
// from nothing, so a caller has to select one again afterwards.
void FillGroups(Lista& groups) {
  std::vector<PaymentMethodRow> heads;
  for (const PaymentMethodRow& method : paymentmethod) {
    // A row with code 0 and parent 0 would otherwise pass as the head of its own group.
    if (!method.deleted && method.code != 0 && method.parent == method.code) {
      heads.push_back(method);
    }
  }
  std::ranges::stable_sort(
      heads, [](const auto& a, const auto& b) { return CompareTextFolded(a.name, b.name) < 0; });
  groups.Clear();
  for (const PaymentMethodRow& head : heads) {
    groups.AddItem(Format("%d %s", head.code, head.name), head.code);
  }
  groups.AddItem(TranslateText("(none)\aPay method"), kNoGroup);
}

}  // namespace

void PaymentMethodsScreen() {
  Window window({12, 2, 40, 49}, "Payment Methods");
  Lista& codes = window.Add<Lista>({1, 1, 10, 20}, "Code", kMethod);
  Lista& symbols = window.Add<Lista>({1, 22, 10, 19}, "Symbol", kSelection);
  TextBox& name = window.Add<TextBox>(
      {12, 1, 27}, "Name", TextBoxOptions{.code = kMethod, .max_length = 20, .caption_width = 8});
  Lista& groups = window.Add<Lista>({12, 5, 27, 6}, "Group\aPay method", kSelection);
  CheckBox& for_pay = window.Add<CheckBox>({12, 12, 27}, "Use when selling\aPay method");
  window.Add<Relevo>({12, 15, 27, 14});
  TextBox& sigla = window.Add<TextBox>({13, 16, 12}, "Sigla",
                                       TextBoxOptions{.max_length = 2, .caption_width = 6});
  TextBox& factor = window.Add<TextBox>(
      {26, 16, 12}, "Factor",
      TextBoxOptions{
          .format = FieldFormat::kNumber, .max_length = 10, .caption_width = 6, .decimals = 3});
  CheckBox& change = window.Add<CheckBox>(
      {13, 21, 25}, "Allow change\aPay method: receive difference between total and paid");
  CheckBox& autopay = window.Add<CheckBox>({13, 25, 25}, "Electronic payment system");
  CheckBox& financial_close =
      window.Add<CheckBox>({12, 30, 27}, "Use in financial close\aPay method");
  window.Add<Relevo>({12, 33, 27, 8});
  TextBox& commission = window.Add<TextBox>({13, 34, 13}, "Comission (%)",
                                            TextBoxOptions{.format = FieldFormat::kNumber});
  CheckBox& suggest = window.Add<CheckBox>({27, 35, 11}, "suggest\aPay method");
  window.Add<HelpButton>({1, 42}, kHelp);
  window.Add<Botao>({11, 42, 6, 6}, "", kDelete, kDeleteButtonFace, key::kDelete);
  window.Add<CancelButton>({18, 42}, kCancel);
  window.Add<OkButton>({29, 42}, kOk);

  for (int code = 1; code <= kLastMethod; ++code) codes.AddItem(Format("%d", code), code);
  for (int position = 0; position < kPaymentSymbolCount; ++position) {
    symbols.AddItem(GlyphMark(PaymentSymbolIcon(position)), position);
  }
  symbols.AddItem(TranslateText("(text)"), kTextSymbol);
  symbols.SetFont(FontSize::kNormal, 24);

  RecordEditor editor(
      window,
      {.help_topic = kPaymentMethodsHelp,
       .cancel_question = "Changes have been made. Do you want to clear all changes?"},
      paymentmethod);
  PaymentMethodRow shown;
  FillGroups(groups);
  // The symbol and group lists share kSelection and count as plain selections; the code list and
  // the name field send kMethod and do not.
  editor.is_plain_selection = [](CommandCode pressed) { return pressed == kSelection; };
  editor.show = [&] {
    const int code = static_cast<int>(codes.SelectedCode());
    shown = paymentmethod.FindByKey(code).value_or(PaymentMethodRow{});
    // A deleted method shows as a blank one. The code is put back right after, because write_back
    // finds its row through shown.code.
    if (shown.deleted) shown = PaymentMethodRow{};
    shown.code = code;
    name.SetText(shown.name);
    // A method that is its own parent shows "(none)", and so does one whose parent is not a listed
    // head. Example: method 3 with parent 3 shows "(none)", while method 5 with parent 3 selects
    // group 3.
    if (shown.parent == shown.code || !groups.SelectCode(shown.parent)) groups.SelectCode(kNoGroup);
    sigla.SetText(shown.sigla);
    autopay.SetChecked(shown.autopay);
    financial_close.SetChecked(shown.forfc);
    suggest.SetChecked(shown.suggest != 0);
    change.SetChecked(shown.change);
    for_pay.SetChecked(shown.forpay);
    commission.SetNumber(shown.tax);
    const char symbol = shown.psymbol.empty() ? '\0' : shown.psymbol[0];
    if (symbol == kTextPaymentSymbol) {
      symbols.SelectCode(kTextSymbol);
    } else {
      // The stored character is an offset from kFirstPaymentSymbol. A character below it would
      // give a negative index, so the clamp shows the first symbol instead.
      symbols.SelectIndex(std::max(0, symbol - kFirstPaymentSymbol));
    }
    factor.SetNumber(shown.rate, 3);
  };
  editor.write_back = [&](CommandCode pressed) {
    // The question appears for the delete button alone. When it is refused, the press goes on to
    // save the fields like any other.
    const bool deleting =
        pressed == kDelete && AskOkCancel("Are you sure you want to delete this record?");
    if (StrIsBlank(name.text())) return;
    // The fields that this screen does not show keep what is stored.
    PaymentMethodRow method = paymentmethod.FindByKey(shown.code).value_or(shown);
    method.name = name.text();
    // Reverses the mapping in show: the entry at index 2 is stored as the character
    // kFirstPaymentSymbol + 2.
    method.psymbol =
        symbols.SelectedCode() == kTextSymbol
            ? std::string(1, kTextPaymentSymbol)
            : std::string(1, static_cast<char>(kFirstPaymentSymbol + symbols.selected_index()));
    method.sigla = sigla.text();
    method.autopay = autopay.checked();
    method.suggest = suggest.checked() ? 1 : 0;
    method.change = change.checked();
    method.rate = factor.GetNumber();
    method.tax = commission.GetNumber();
    // "(none)" stores the method's own code, which makes it a head. Example: method 4 saved with
    // "(none)" gets parent 4 and is then listed by FillGroups as a group.
    method.parent =
        groups.SelectedCode() == kNoGroup ? method.code : static_cast<int>(groups.SelectedCode());
    // A deleted method also loses its use in selling and in the financial close. Saving a named
    // method again without deleting clears the deleted mark.
    method.forpay = !deleting && for_pay.checked();
    method.forfc = !deleting && financial_close.checked();
    method.deleted = deleting;
    const std::uint64_t before = paymentmethod.change_counter();
    paymentmethod.InsertOrUpdate(method);
    // A changed name, parent or deleted mark can alter the heads, so the list is refilled when the
    // table changed. The choice is kept by code, since positions may shift.
    if (paymentmethod.change_counter() != before) {
      const CommandCode group = groups.SelectedCode();
      FillGroups(groups);
      groups.SelectCode(group);
    }
  };
  editor.Run();
}
