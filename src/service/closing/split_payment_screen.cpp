// The split payment screen: the bill paid by several payment lines, or divided, or paid in part.

#include <algorithm>

#include "core/country.h"
#include "core/format.h"
#include "core/money.h"
#include "core/sml.h"
#include "core/text.h"
#include "payterm/wallet/wallet_settings.h"
#include "screen/entry_dialog.h"
#include "screen/help.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "service/closing/close_confirmation.h"
#include "service/closing/closing_rights.h"
#include "service/closing/fiscal_data_dialog.h"
#include "service/closing/invoice_minimum.h"
#include "service/closing/line_transfer.h"
#include "service/closing/payment_rules.h"
#include "service/closing/payment_screen.h"
#include "service/closing/table_hold.h"
#include "service/tables/mesa.h"
#include "service/tables/simplified_invoice.h"
#include "shop/document_types.h"
#include "shop/fecho_mesa.h"
#include "shop/payment_methods.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/people.h"

namespace {

enum Command : CommandCode {
  kOk = 1,
  kHelp = 3,
  kPrint = 4,
  kMultiple = 5,
  kPartial = 7,
  kDelete = 8,
  kWithoutDetails = 9,
  kDescription = 10,
  kPayments = 11,
};

// Three rows of three buttons is what fits beside the payment list.
constexpr int kMostMethods = 9;
constexpr int kHelpTopic = 5064;

// Gives 31 for the first method and 159 for the ninth, above all the codes of Command, so a method
// button cannot be taken for another command.
constexpr CommandCode MethodCommand(int index) { return (index + 1) * 16 + 15; }

// The methods of the tree, groups opened, but the client account.
std::vector<const SMLnode*> SplitMethods(const SMLnode& tree) {
  std::vector<const SMLnode*> methods;
  const std::function<void(const SMLnode&)> add = [&](const SMLnode& node) {
    for (const SMLnode& method : node) {
      // Leaves only the current level, but as the count stays at nine each outer level stops at
      // its next method too.
      if (static_cast<int>(methods.size()) == kMostMethods) return;
      // A node without a code reads as the client account and gets no button, yet its children are
      // still visited below.
      if (method.GetInt("code", kClientAccountMethod) != kClientAccountMethod) {
        methods.push_back(&method);
      }
      if (const SMLnode* children = method.FindChild("childs")) add(*children);
    }
  };
  add(tree);
  return methods;
}

// Keeps the selected line, or selects `wanted` when it is given.
void ShowPayments(Lista& list, const std::vector<PaymentLine>& lines, int wanted = -1) {
  // Read before Clear, which empties the list.
  const int selected = wanted >= 0 ? wanted : list.selected_index();
  list.Clear();
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const PaymentLine& line = lines[index];
    // The code is the index into `lines`, which is how deleting and describing find their payment
    // line. The list must therefore be rebuilt after each change to `lines`.
    list.AddItem({.text = Format("%s\t%s", PaymentMethodName(line.method), line.dscr),
                  .code = static_cast<CommandCode>(index),
                  .amount = line.amount});
  }
  // Falls back to the last row when the index is gone: deleting the last of three rows leaves
  // index 2 without a row, and row 1 is selected.
  if (!list.SelectIndex(selected)) list.SelectIndex(list.size() - 1);
}

}  // namespace

// Each pass of the loop recomputes the totals from `lines`, refreshes the widgets and runs the
// window for one command. Only a confirmed closing button breaks out of the loop, and `record` is
// filled after it, so cancelling or choosing Multiple or Partial returns with the record untouched
// and the entered payment lines dropped.
SplitPaymentResult SplitPaymentScreen(Mesa& table, const EmployeeRow& employee, FechoMesa& record,
                                      std::span<const MobilePayRow> wallet, bool part) {
  // Reached also straight from a table's wallet payments: it asks the rights itself.
  const bool may_close = ClosingRightsOf(table, employee).close;
  Window window({9, 6, 61, 42}, "Payment");
  window.Centre();
  TextBox& value = window.Add<TextBox>(
      {1, 0, 13}, "Value", TextBoxOptions{.format = FieldFormat::kAmount, .face_values = true});
  TextBox& table_total =
      window.Add<TextBox>({15, 0, 13}, "Table Total",
                          TextBoxOptions{.format = FieldFormat::kAmount, .editable = false});
  TextBox& total_paid = window.Add<TextBox>(
      {29, 0, 13}, "Total paid", TextBoxOptions{.format = FieldFormat::kAmount, .editable = false});
  TextBox& change = window.Add<TextBox>(
      {43, 0, 17}, "Change", TextBoxOptions{.format = FieldFormat::kAmount, .editable = false});
  Lista& payments = window.Add<Lista>({1, 7, 35, 20}, "Payments", kPayments);
  payments.SetStyle(ListStyle::kAmounts);
  // The selected payment line goes; the word says so beside the bin.
  window.Add<Botao>({37, 21, 12, 6}, "Delete", kDelete, ButtonFace{Icon::kDelete});
  window.Add<HelpButton>({50, 21}, kHelp);
  TextBox& description = window.Add<TextBox>(
      {1, 28, 35}, "Description",
      TextBoxOptions{.code = kDescription,
                     .max_length = static_cast<int>(kPaymentDescriptionSize - 1)});
  TextBox& persons =
      window.Add<TextBox>({37, 28, 23}, "Clients\aperson",
                          TextBoxOptions{.format = FieldFormat::kInteger, .max_length = 4});
  persons.SetInt(table.opening.persons);
  Texto& division = window.Add<Texto>({1, 35}, "Division");
  Botao& partial =
      window.Add<Botao>({1, 37, 12, 5}, "Partial", kPartial, ButtonFace{Icon::kTransfer});
  Botao& multiple =
      window.Add<Botao>({14, 37, 12, 5}, "Multiple", kMultiple, ButtonFace{Icon::kStatistics});
  // A part being paid is not divided again, so the division controls are both hidden and disabled.
  if (part) {
    for (Grob* hidden : {static_cast<Grob*>(&division), static_cast<Grob*>(&partial),
                         static_cast<Grob*>(&multiple)}) {
      hidden->SetVisible(false);
      hidden->Disable();
    }
  }
  // Dividing the bill or paying a part closes documents as well.
  if (!may_close) {
    partial.Disable();
    multiple.Disable();
  }
  window.Add<Texto>({27, 35}, "Close");
  Botao& print = window.Add<Botao>({27, 37, 10, 5}, "Print", kPrint, ButtonFace{Icon::kPrint});
  Botao& plain =
      window.Add<Botao>({38, 37, 10, 5}, "No det.", kWithoutDetails, ButtonFace{Icon::kPrint});
  Botao& ok = window.Add<Botao>({49, 37, 11, 5}, "OK", kOk, ButtonFace{Icon::kOk}, key::kEnter);
  // Leaves Print as the only closing button on view.
  if (HasCountryFeature(CountryFeature::kHideUndocumentedClosing)) {
    ok.SetVisible(false);
    plain.SetVisible(false);
  }
  SMLnode tree("methods");
  BuildPaymentMethodTree(tree);
  const std::vector<const SMLnode*> methods = SplitMethods(tree);
  std::vector<Botao*> method_buttons;
  // Up to three rows of three beside the list, above the delete and help buttons: a third row
  // makes every row one cell lower, so that it ends before them.
  const int count = static_cast<int>(methods.size());
  // With seven methods the rows start at 7, 12 and 17, and the last ends at 21, where the delete
  // button begins. At height 5 the third row would run from 19 to 24, over it.
  const int row_height = count > 6 ? 4 : 5;
  for (int index = 0; index < count; ++index) {
    const SMLnode& method = *methods[index];
    // Columns start at 37, 45 and 53, each button 7 wide, so the last ends at 60 inside the
    // window's 61.
    Botao& button =
        window.Add<Botao>({37 + index % 3 * 8, 7 + index / 3 * (row_height + 1), 7, row_height},
                          method.GetText("name"), MethodCommand(index), PaymentMethodFace(method),
                          PaymentMethodKey(method));
    button.SetMode(ButtonMode::kGlyphAbove);
    method_buttons.push_back(&button);
  }
  const bool must_type_paid = table.AreaFlags().Has(AreaOption::kMustTypeValuePaid);

  // Wallet payments enter as ordinary lines: they count towards the total paid and can be deleted
  // or described like typed ones.
  std::vector<PaymentLine> lines;
  for (const MobilePayRow& row : wallet) {
    lines.push_back({.amount = row.amount,
                     .method = GetWalletPaymentMethodCode(),
                     .dscr = PaymentTableDescription(table.number())});
  }
  int print_mode = 0;
  std::string tax_number;
  int added = -1;  // The line just added, to select.
  for (;;) {
    const SplitTotals totals = SumSplitPayments(table.total(), lines);
    // Settled means that nothing remains to be paid. It switches the screen over: method buttons
    // and the value box go off, and the closing buttons come on if the employee may close.
    const bool settled = !IsNonZeroAmount(totals.remaining);
    for (Botao* button : method_buttons) button->SetEnabled(!settled);
    for (std::size_t index = 0; index < methods.size(); ++index) {
      // A method with a rate other than 1 stays off even while something remains. This must come
      // after the loop above, which would enable it again.
      if (PaymentMethodRate(methods[index]->GetInt("code")) != 1) {
        method_buttons[index]->Disable();
      }
    }
    value.SetEnabled(!settled);
    for (Botao* closing : {&ok, &print, &plain}) closing->SetEnabled(settled && may_close);
    table_total.SetNumber(table.total());
    total_paid.SetNumber(totals.paid);
    const ShownChange shown = ChangeToShow(totals.change, totals.remaining);
    change.SetCaption(shown.caption);
    change.SetNumber(shown.amount);
    ShowPayments(payments, lines, added);
    added = -1;
    // The box follows the selected row at each redraw, so selecting another line shows that line's
    // text.
    if (const auto selected = payments.SelectedItem()) {
      description.SetText(lines[static_cast<std::size_t>(selected->code)].dscr);
    }

    CommandCode command = window.Run({.exitable = true});
    if (command == kNoCommand && ExitRequested()) {
      // The exit request is used up here, so that the window underneath does not leave as well.
      ClearEscape();
      return SplitPaymentResult::kCancelled;
    }
    const auto method = std::ranges::find_if(
        method_buttons, [&](const Botao* button) { return button->code() == command; });
    if (method != method_buttons.end()) {
      const int index = static_cast<int>(method - method_buttons.begin());
      double amount = value.GetNumber();
      // An empty or zero box stands for the whole remainder: with 10 still to pay, pressing a
      // method adds a line of 10. Where the area demands a typed value, a positive remainder gives
      // 0 instead and no line is added.
      if (!IsNonZeroAmount(amount)) {
        amount = must_type_paid && totals.remaining > 0 ? 0 : totals.remaining;
      }
      if (IsNonZeroAmount(amount)) {
        lines.push_back({.amount = RoundMoneyAmount(amount),
                         .method = methods[index]->GetInt("code"),
                         .dscr = PaymentTableDescription(table.number())});
        // Makes the next redraw select the new line instead of keeping the old selection.
        added = static_cast<int>(lines.size()) - 1;
      }
      value.SetText("");
      continue;
    }
    switch (command) {
      case kDelete:
        if (const auto selected = payments.SelectedItem()) {
          // The code is still a valid index because `lines` has not changed since the list was
          // filled; `continue` then rebuilds the list.
          lines.erase(lines.begin() + selected->code);
        }
        continue;
      case kDescription:
        if (const auto selected = payments.SelectedItem()) {
          // Cut to the same length the box allows, one less than the size of the description
          // field.
          lines[static_cast<std::size_t>(selected->code)].dscr =
              description.text().substr(0, kPaymentDescriptionSize - 1);
        }
        continue;
      case kHelp: ShowHelp(kHelpTopic); continue;
      case kMultiple: return SplitPaymentResult::kMultiple;
      case kPartial: return SplitPaymentResult::kPartial;
      case kOk:
        // OK may stand for a printed close. The command is turned into kPrint here, so that the
        // confirmation, the tax number and the document type below all follow the printed path.
        if (PrintOfOk(table) == ClosePrint::kPrinted) command = kPrint;
        break;
      case kPrint:
      case kWithoutDetails: break;
      default: continue;
    }
    const ClosePrint print = command == kPrint            ? ClosePrint::kPrinted
                             : command == kWithoutDetails ? ClosePrint::kWithoutDetails
                                                          : ClosePrint::kNone;
    const std::optional<int> confirmed = ConfirmPersons(table, print, persons.GetInt());
    // Declining goes back to the window with the payment lines kept.
    if (!confirmed) continue;
    // The meals asked stand for the persons.
    if (*confirmed != persons.GetInt()) persons.SetInt(*confirmed);
    print_mode = static_cast<int>(print);
    // The tax number is asked only when something is printed. Giving up returns to the window,
    // with the print mode reset so that it does not outlast the attempt.
    if (print_mode != 0 && !AskBuyerTaxNumber(table, tax_number)) {
      print_mode = 0;
      continue;
    }
    break;
  }
  // The totals of the loop end with their pass. `lines` has not changed since, so these are the
  // figures that were shown as settled.
  const SplitTotals totals = SumSplitPayments(table.total(), lines);
  record.closing_emp = employee.code;
  record.origin = ThisTerminalOrigin();
  record.device = 0;
  // Printed with or without details, the document is a cash sale; without printing it is a sale
  // ticket.
  record.doc_type =
      static_cast<int>(print_mode != 0 ? DocumentType::kCashSale : DocumentType::kSaleTicket);
  record.doc_imp = print_mode;
  record.change = totals.change_given;
  table.opening.persons = persons.GetInt();
  std::vector<PaymentLine> kept;
  for (PaymentLine& line : lines) {
    // Lines of zero amount are left out of the record, and the buyer's tax number goes on each
    // line that is kept.
    if (!IsNonZeroAmount(line.amount)) continue;
    line.nif = tax_number;
    kept.push_back(line);
  }
  record.SetPayments(kept);
  return SplitPaymentResult::kClosed;
}
