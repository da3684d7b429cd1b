/*
 * Takes the payment of a whole bill, or of a part of one, as a single payment line. The window
 * loop redraws all boxes from three things on each pass: the table, the chosen method and the paid
 * amount. Commands change one of these and start the next pass, while OK and the print buttons run
 * through a row of checks, each of which can send the employee back to the window. After the loop
 * the choices go to the table and the closing record is filled. Closing the table itself is left
 * to the caller.
 */
#include "service/closing/payment_screen.h"

#include <algorithm>
#include <cmath>

#include "core/clock.h"
#include "core/country.h"
#include "core/format.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/sml.h"
#include "core/text.h"
#include "core/translation.h"
#include "payterm/wallet/wallet_settings.h"
#include "screen/card_read.h"
#include "screen/display.h"
#include "screen/entry_dialog.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "service/closing/client_credit.h"
#include "service/closing/client_picker_dialog.h"
#include "service/closing/close_confirmation.h"
#include "service/closing/closing_rights.h"
#include "service/closing/fiscal_data_dialog.h"
#include "service/closing/invoice_minimum.h"
#include "service/closing/line_transfer.h"
#include "service/closing/order_attributes_screen.h"
#include "service/closing/payment_rules.h"
#include "service/closing/table_hold.h"
#include "service/customer_display.h"
#include "service/tables/mesa.h"
#include "service/tables/simplified_invoice.h"
#include "shop/area_options.h"
#include "shop/document_types.h"
#include "shop/exclusions.h"
#include "shop/fecho_mesa.h"
#include "shop/loyalty_points.h"
#include "shop/payment_methods.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/orders.h"
#include "tabledb/dictionary/people.h"

namespace {

enum Command : CommandCode {
  kOk = 1,
  kPrint = 3,
  kAdvanced = 4,
  kClient = 6,
  kPrintWithoutDetails = 7,
  kPaid = 8,
  kPaidOther = 9,
  kClientAccount = 110,
  // Method buttons are numbered from here by position, not by method code, both on the main window
  // and in the windows of a method group. With six buttons the main window uses 120 to 125.
  kFirstMethod = 120,
};

constexpr int kMethodButtons = 6;
// 0 is a method like the others, so "none" has to be negative.
constexpr int kNoMethod = -1;
constexpr int kPointsMethod = 1;

struct ScreenSize {
  int width = 48;
  int height = 29;
};

ScreenSize PaymentWindowSize() {
  ScreenSize size;
  const std::vector<std::string> values = Split(GetConfigText("ATRIBJ"), ' ');
  // Both sizes must be present and positive; otherwise neither is taken and the default of 48 by
  // 29 stands.
  if (values.size() >= 2 && ParseInt(values[0]) > 0 && ParseInt(values[1]) > 0) {
    size = {ParseInt(values[0]), ParseInt(values[1])};
  }
  return size;
}

// The area's flag is not enough: the delivery row must exist too. Callers rely on this when they
// use the row without checking it again.
bool IsDeliveryTable(const Mesa& table) {
  return table.AreaFlags().Has(AreaOption::kDeliveryArea) &&
         gtrldlvr.FindByKey(table.opening.process).has_value();
}

// The first match wins: a wallet payment, then the method noted on the delivery, then the area's
// own.
int DefaultMethod(const Mesa& table, std::span<const MobilePayRow> wallet) {
  if (!wallet.empty()) return GetWalletPaymentMethodCode();
  if (IsDeliveryTable(table)) return gtrldlvr.FindByKey(table.opening.process)->mpag;
  return table.AreaPrintMode();
}

std::string ButtonCaption(const SMLnode& method) {
  std::string caption = method.GetText("name");
  const SMLnode* children = method.FindChild("childs");
  // The dots tell that the button opens a further choice instead of setting a method.
  if (children != nullptr && children->ChildCount() > 0) caption += "...";
  return caption;
}

bool ClientAllocation(const Mesa& table) {
  return GetAreaOptionValue(table.area(), AreaSetting::kClientAllocation, 0) != 0;
}

std::string ClientCaption(int client_code) {
  if (client_code == kNoClient) return TranslateText("Regular Client");
  const auto client = gtrlmcli.FindByKey(client_code);
  if (!client) return TranslateText("Client %d", client_code);
  return client->name;
}

}  // namespace

// A method without children answers its own code at once. One with children opens a window for
// them and calls this function again for the button pressed there, one level deeper and one cell
// further right and down. An index outside the tree answers no method.
int ChoosePaymentMethodFromTree(const SMLnode& tree, int button_index, int level) {
  const SMLnode* method = tree.Child(button_index);
  if (method == nullptr) return kNoMethod;
  const SMLnode* children = method->FindChild("childs");
  if (children == nullptr || children->ChildCount() == 0) return method->GetInt("code", kNoMethod);
  constexpr int kColumns = 3;
  const int count = children->ChildCount();
  // Rounds up: 5 children need (5 + 2) / 3 = 2 rows, in a window 37 wide and 22 high.
  const int rows = (count + kColumns - 1) / kColumns;
  Window window({18 + level, 14 + level, kColumns * 12 + 1, rows * 7 + 8}, "Select Method");
  for (int index = 0; index < count; ++index) {
    const SMLnode& child = *children->Child(index);
    // The fifth child, index 4, stands in column 1 of row 1, at x 13 and y 8.
    window.Add<Botao>({1 + index % kColumns * 12, 1 + index / kColumns * 7, 11, 6},
                      ButtonCaption(child), kFirstMethod + index, PaymentMethodFace(child));
  }
  // Needs a code different from kNoCommand, with which the window also comes back when it is left.
  window.Add<CancelButton>({window.width() - 11, rows * 7 + 1}, kNoCommand - 1);
  for (;;) {
    const CommandCode command = window.Run({.exitable = true});
    if (command >= kFirstMethod && command < kFirstMethod + count) {
      // A cancelled inner window answers no method through all levels, so cancelling leaves the
      // whole choice and not just one window.
      return ChoosePaymentMethodFromTree(*children, static_cast<int>(command - kFirstMethod),
                                         level + 1);
    }
    if (command == kNoCommand - 1 || ExitRequested()) {
      ClearEscape();
      return kNoMethod;
    }
  }
}

// The record is complete only when the answer is kClosed. The table, however, takes the client,
// the persons and the attributes from the window on the other answers too, so a caller that wants
// none of this must pass a copy.
PaymentResult PaymentScreen(Mesa& table, const EmployeeRow& employee, FechoMesa& record,
                            std::span<const MobilePayRow> wallet, bool part) {
  const double wallet_paid = WalletPaymentTotal(wallet);
  // One line can stand for one wallet payment only. Two or more, or one with no amount, go to the
  // screen with several lines before any window opens.
  if (wallet.size() >= 2 || (!wallet.empty() && wallet_paid < kQuantityEpsilon)) {
    return PaymentResult::kAdvanced;
  }
  const ClosingRights rights = ClosingRightsOf(table, employee);
  const bool delivery = IsDeliveryTable(table);
  const bool manual_invoice = IsManualInvoiceArea(table);
  const bool external = IsExternalSoftwareArea(table);
  // A part starts here even where the area always wants the advanced screen, and so do the bills
  // that need the extra fields or document types of this window.
  if (!part && rights.close && !external && !manual_invoice && !delivery &&
      GetAreaOptionValue(table.area(), AreaSetting::kAlwaysAdvancedPayment, 0) != 0) {
    return PaymentResult::kAdvanced;
  }
  const bool all_details = HasCountryFeature(CountryFeature::kHideUndocumentedClosing);
  const bool must_type_paid = table.AreaFlags().Has(AreaOption::kMustTypeValuePaid);

  const ScreenSize size = PaymentWindowSize();
  const int extra = delivery ? 7 : 0;
  Window window({0, 0, size.width, size.height + extra}, "Payment");
  window.Centre();
  SMLnode tree("methods");
  BuildPaymentMethodTree(tree);
  const int buttons_across = 4;
  const int button_width = (size.width - buttons_across + 1) / buttons_across;
  int method_buttons = 0;
  std::vector<Botao*> method_widgets;
  // Methods beyond the sixth have no button here.
  for (const SMLnode& method : tree) {
    if (method_buttons == kMethodButtons) break;
    const int slot = method_buttons++;
    const int x = slot % buttons_across * (button_width + 1);
    // The last of a row takes what the division leaves, so that it ends with the rows below.
    const int width = slot % buttons_across == buttons_across - 1 ? size.width - x : button_width;
    Botao& button =
        window.Add<Botao>({x, slot / buttons_across * 6, width, 5}, ButtonCaption(method),
                          kFirstMethod + slot, PaymentMethodFace(method), PaymentMethodKey(method));
    button.SetMode(ButtonMode::kGlyphAbove);
    method_widgets.push_back(&button);
  }
  // The client account follows the methods, as wide as the row leaves it.
  const int account_slot = method_buttons;
  // After six methods the account is slot 6, at x 24 of the second row and 24 wide. After four it
  // starts a row and fills it.
  const int account_x = account_slot % buttons_across * (button_width + 1);
  Botao& account =
      window.Add<Botao>({account_x, account_slot / buttons_across * 6, size.width - account_x, 5},
                        "Client account", kClientAccount, ButtonFace{Icon::kPerson});
  account.SetEnabled(rights.client_account);
  // With a second currency the paid amount may be typed in either.
  const bool two_currencies = Money.may_switch_shown;
  const Currency other = OtherCurrency(Money.base);
  const int boxes = two_currencies ? 4 : 3;
  // At a width of 48, three boxes are 15 wide, or four are 11 wide; the change box, placed last,
  // takes the cells left over.
  const int box = (size.width - boxes + 1) / boxes;
  TextBox& total = window.Add<TextBox>(
      {0, 11, box}, "Total", TextBoxOptions{.format = FieldFormat::kAmount, .editable = false});
  TextBox& paid = window.Add<TextBox>(
      {box + 1, 11, box}, "Paid",
      TextBoxOptions{.format = FieldFormat::kAmount, .code = kPaid, .face_values = true});
  // Stays null with a single currency, which the loop tests before it fills the box.
  TextBox* paid_other = nullptr;
  if (two_currencies) {
    paid_other =
        &window.Add<TextBox>({2 * (box + 1), 11, box},
                             Format("%s %s", TranslateText("Paid"), Money.format(other).symbol),
                             TextBoxOptions{.format = FieldFormat::kNumber,
                                            .code = kPaidOther,
                                            .decimals = Money.format(other).decimals});
  }
  const int change_x = (boxes - 1) * (box + 1);
  TextBox& change =
      window.Add<TextBox>({change_x, 11, size.width - change_x}, "Change",
                          TextBoxOptions{.format = FieldFormat::kAmount, .editable = false});
  // Either the description exists, or the series and the original number do. The payment line at
  // the end chooses by whether the description is null, so the three must be kept in step.
  TextBox* description = nullptr;
  TextBox* series = nullptr;
  TextBox* original = nullptr;
  if (manual_invoice) {
    series = &window.Add<TextBox>({0, 17, 10}, "Series", TextBoxOptions{.max_length = 6});
    original =
        &window.Add<TextBox>({11, 17, 12}, "Original number",
                             TextBoxOptions{.format = FieldFormat::kInteger, .max_length = 9});
  } else {
    description = &window.Add<TextBox>(
        {0, 17, 23}, "Description",
        TextBoxOptions{.max_length = static_cast<int>(kPaymentDescriptionSize - 1),
                       .text = PaymentTableDescription(table.number())});
  }
  // The persons end with the paid box above them and the client button starts with the change,
  // unless a narrow window leaves the persons too little room for that.
  const int persons_width = change_x - 25 >= 6 ? change_x - 25 : 8;
  TextBox& persons =
      window.Add<TextBox>({24, 17, persons_width}, "Clients\aperson",
                          TextBoxOptions{.format = FieldFormat::kInteger, .max_length = 4});
  persons.SetInt(table.opening.persons);
  const int client_x = 25 + persons_width;
  Botao& client = window.Add<Botao>({client_x, 18, size.width - client_x, 5}, "", kClient,
                                    ButtonFace{Icon::kPerson});
  TextBox* receipt = nullptr;
  if (delivery) {
    receipt =
        &window.Add<TextBox>({0, 24, size.width}, "Receipt", TextBoxOptions{.max_length = 120});
    // The row can be used unchecked because `delivery` was true only if it was found.
    receipt->SetText(gtrldlvr.FindByKey(table.opening.process)->obsf);
  }
  const int bottom = 24 + extra;
  const int quarter = (size.width - 3) / 4;
  // Two lines of caption each: no room for a picture as well.
  Botao& print = window.Add<Botao>({0, bottom, quarter, 5}, "Print", kPrint);
  Botao& print_plain =
      window.Add<Botao>({quarter + 1, bottom, quarter, 5}, "Print\\N.Desc.", kPrintWithoutDetails);
  Botao& advanced = window.Add<Botao>({2 * quarter + 2, bottom, quarter, 5}, "Advanced", kAdvanced,
                                      ButtonFace{Icon::kPayment});
  Botao& ok = window.Add<Botao>({3 * quarter + 3, bottom, size.width - 3 * quarter - 3, 5}, "OK",
                                kOk, ButtonFace{Icon::kOk}, key::kEnter);
  // An employee without the right to close can still use the window to set the client, the persons
  // and the attributes, which are saved on leaving.
  for (Botao* closing : {&print, &print_plain, &advanced, &ok}) closing->SetEnabled(rights.close);
  if (all_details) {
    ok.SetVisible(false);
    print_plain.SetVisible(false);
  }
  OrderAttributes attributes(window, table);

  // A wallet payment has already been made, so its amount goes before the rule that the paid value
  // must be typed.
  if (wallet_paid > kQuantityEpsilon) {
    paid.SetNumber(wallet_paid);
  } else {
    paid.SetNumber(must_type_paid ? 0 : table.total());
  }
  int method = DefaultMethod(table, wallet);
  int print_mode = static_cast<int>(DocPrint::kNotPrinted);
  bool points_payment = false;
  table.ApplyClientDiscounts(table.opening.client_code);
  // A card of a series shows the series' closing note under the client.
  std::string series_note;
  if (const auto series_row = table.FindCardSeries();
      series_row && !StrIsBlank(series_row->obsclose)) {
    series_note = StrTrim(series_row->obsclose);
    table.ApplyClientDiscounts(table.opening.client_code);
  }
  std::string tax_number;

  // Puts a client on the table, whether picked or read from a card. False means that an expired
  // card was refused and the table keeps the client it had.
  const auto take_client = [&](const ClientRow& row) -> bool {
    const DayAndTime now = GetNowSplit();
    if (row.code != kNoClient && ClientCardExpired(row.card_expiration, now)) {
      const PackedDate date = DayNumberToDate(row.card_expiration);
      ShowWarningDialog(TranslateText("Expired card. Expiration date: %s",
                                      Format("%02d/%02d/%04d", date.day, date.month, date.year)));
      return false;
    }
    // A paid box that still shows the bill as it was follows the client's discounts; an amount
    // typed by hand stays as typed.
    const bool paid_is_bill = !must_type_paid && wallet_paid <= kQuantityEpsilon &&
                              std::abs(paid.GetNumber() - table.total()) <= kQuantityEpsilon;
    table.opening.client_code = row.code;
    table.ApplyClientDiscounts(row.code);
    if (paid_is_bill) paid.SetNumber(table.total());
    const int needed = PointsNeededForValue(table.total());
    // A need of 0 points means that points are not an option for this bill. The question is put
    // last, so that it is asked only when the points could really be used.
    if (rights.close && row.code != kNoClient && needed != 0 && row.points >= needed &&
        !IsAccessExcluded(ExcludedAccess::kPayWithPoints, table.area(), POSTO) &&
        AskOkCancel("This client has enough points to pay this bill. Do you want to use them?")) {
      method = kPointsMethod;
      points_payment = true;
    }
    return true;
  };

  const auto shown_change = [&paid](double bill) {
    // Nothing typed yet is no payment short of the bill.
    const double handed = paid.GetNumber();
    // On a bill of 20, 15 handed over shows 5 still due and 50 shows a change of 30. An empty box
    // counts as nothing due and shows a change of 0.
    return ChangeToShow(handed - bill, handed > 0 ? bill - handed : 0);
  };
  PaymentResult result = PaymentResult::kCancelled;
  for (bool done = false; !done;) {
    const double rate = PaymentMethodRate(method);
    // The boxes show amounts in the method's own unit: a total of 50 at a rate of 2 shows as 25.
    // The payment line later uses the table's total without the rate.
    const double bill = table.total() / rate;
    total.SetNumber(bill);
    const ShownChange shown = shown_change(bill);
    change.SetCaption(shown.caption);
    change.SetNumber(shown.amount);
    const std::string client_name = ClientCaption(table.opening.client_code);
    client.SetCaption(series_note.empty() ? client_name : client_name + "\\" + series_note);
    if (paid_other != nullptr) {
      // Always derived from the paid box, so that the two cannot drift apart.
      paid_other->SetNumber(ConvertFromBaseCurrency(other, paid.GetNumber()),
                            Money.format(other).decimals);
    }
    const double paid_more = std::max(0.0, paid.GetNumber() - bill);
    CustomerDisplayShowItem(paid_more > kQuantityEpsilon ? 1 : 0, TranslateText("TOTAL"), bill,
                            true, TranslateText("CHANGE"), paid_more, true);
    for (int index = 0; index < method_buttons; ++index) {
      method_widgets[index]->SetDown(tree.Child(index)->GetInt("code", kNoMethod) == method);
    }
    account.SetDown(method == kClientAccountMethod);
    // Agreeing to pay with points ends the window without a further button. The pass is drawn
    // first so that the new method and total are shown; the result is set after the loop.
    if (points_payment) break;

    ClearCardRead();
    CommandCode command = window.Run({.exitable = true});
    // A card read ends the run without a command, just as leaving does, so it has to be tested
    // first.
    if (command == kNoCommand && CardReadReady()) {
      if (!ClientAllocation(table) && CardReadAccepts(Flags<CardKind>::FromBits(28))) {
        const std::int64_t number = CardReadNumber();
        const auto found = gtrlmcli.RowsByFields(&ClientRow::card_number, number);
        if (!found.empty()) {
          take_client(found.front());
        } else if (ProgramSettings.GetInt("EXTERNALCLIENT") != 0) {
          // A card that no client has is taken for the client's code itself when the clients are
          // kept outside.
          table.opening.client_code = static_cast<int>(number);
        }
      }
      ClearCardRead();
      continue;
    }
    if (command == kNoCommand && ExitRequested()) {
      ClearEscape();
      break;
    }
    // Attribute commands are tried before the others; Press answers false for codes that are not
    // its own, and they go on to the tests below.
    if (attributes.Press(command)) continue;
    if (command >= kFirstMethod && command < kFirstMethod + method_buttons) {
      const int chosen =
          ChoosePaymentMethodFromTree(tree, static_cast<int>(command - kFirstMethod), 0);
      // Cancelling the choice keeps the method that was set before.
      if (chosen != kNoMethod) method = chosen;
      continue;
    }
    switch (command) {
      case kClientAccount: method = kClientAccountMethod; continue;
      case kPaidOther:
        // The factor is what one unit of the base currency is worth in the other: at 1.25, a typed
        // 10 becomes 8 in the paid box. A factor of nothing would divide by zero, so the typed
        // amount is then dropped.
        if (const double factor = ConvertFromBaseCurrency(other, 1.0); factor > kQuantityEpsilon) {
          paid.SetNumber(paid_other->GetNumber() / factor);
        }
        continue;
      case kClient: {
        ClientRow row;
        // With MPDFCC on, accepting a client moves the payment to the first button's method; if
        // that has no code, the current method stays.
        if (ClientPickerDialog(row) && take_client(row) && IsConfigOn("MPDFCC") &&
            method_buttons > 0) {
          method = tree.Child(0)->GetInt("code", method);
        }
        continue;
      }
      case kAdvanced:
        result = PaymentResult::kAdvanced;
        done = true;
        continue;
      case kOk:
        // Where OK has to print, it becomes the print command here, so that it passes the same
        // checks as the Print button.
        if (PrintOfOk(table) == ClosePrint::kPrinted) command = kPrint;
        break;
      case kPrint:
      case kPrintWithoutDetails: break;
      default: continue;
    }
    // OK, or a print. A payment of no method would be a document that nothing paid.
    if (method == kNoMethod) {
      Beep();
      continue;
    }
    const ClosePrint print = command == kPrint                 ? ClosePrint::kPrinted
                             : command == kPrintWithoutDetails ? ClosePrint::kWithoutDetails
                                                               : ClosePrint::kNone;
    if (table.AreaFlags().Has(AreaOption::kPeopleCount) && persons.GetInt() == 0) {
      ShowWarningDialog("Must set the number of persons");
      continue;
    }
    // Stricter than the question below: where the paid value must be typed, a short amount is
    // refused outright. A bill of nothing needs no amount.
    if (must_type_paid && IsNonZeroAmount(table.total()) &&
        table.total() - paid.GetNumber() > kQuantityEpsilon) {
      ShowWarningDialog("Must type in the value paid by the costumer");
      continue;
    }
    // A bill is recorded as paid in full, so an amount typed short of it is a slip of the finger
    // unless the employee says otherwise.
    if (const ShownChange short_of = shown_change(bill);
        !must_type_paid && short_of.caption == std::string_view("Still due") &&
        !AskConfirmation(Format(TranslateText("The amount paid is %s short of the bill. Close "
                                              "it as paid all the same?"),
                                FormatShownMoney(short_of.amount)),
                         "OK", "Cancel", {Icon::kOk}, {Icon::kCancel}, DefaultAnswer::kCancel)) {
      continue;
    }
    if (print != ClosePrint::kNone) {
      table.opening.persons = persons.GetInt();
      // No answer means that the employee backed out, and the window goes on.
      const std::optional<int> confirmed = ConfirmPersons(table, print, persons.GetInt());
      if (!confirmed) continue;
      // The meals asked stand for the persons.
      if (*confirmed != persons.GetInt()) persons.SetInt(*confirmed);
      if (receipt != nullptr) {
        // The delivery row is written only when its text was changed. The result is ignored on
        // purpose, so a failed write does not stop the payment.
        if (auto row = gtrldlvr.FindByKey(table.opening.process);
            row && row->obsf != receipt->text()) {
          row->obsf = receipt->text();
          static_cast<void>(gtrldlvr.Update(*row));
        }
      }
      print_mode = static_cast<int>(print);
    }
    if (manual_invoice && original->GetInt() == 0) {
      ShowWarningDialog("Must fill in the original document number");
      continue;
    }
    // The tax number is asked for printed documents not charged to a client account. Backing out
    // also resets the print mode, so that a later OK does not inherit it.
    if (print_mode != 0 && method != kClientAccountMethod &&
        !AskBuyerTaxNumber(table, tax_number)) {
      print_mode = 0;
      continue;
    }
    result = PaymentResult::kClosed;
    done = true;
  }
  // The loop was left by its early break, with the result still at cancelled.
  if (points_payment) result = PaymentResult::kClosed;

  // Saved whatever the result, so that the advanced screen starts from the same persons and
  // attributes.
  table.opening.persons = persons.GetInt();
  attributes.Save(table);
  if (result != PaymentResult::kClosed) {
    table.ApplyClientDiscounts(table.opening.client_code);
    return result;
  }
  record.closing_emp = employee.code;
  record.origin = ThisTerminalOrigin();
  record.device = 0;
  // The box may show what is still due instead.
  record.change = std::max(0.0, paid.GetNumber() - table.total() / PaymentMethodRate(method));
  // The amount is the whole bill, even when less was handed over. For a manual invoice the
  // description joins series and number, as in "A/123".
  PaymentLine line{.amount = table.total(),
                   .method = method,
                   .client = table.opening.client_code,
                   .dscr = description != nullptr
                               ? description->text()
                               : Format("%s/%d", series->text(), original->GetInt()),
                   .nif = tax_number};
  // The order decides: points come before the area's special documents, and those before the
  // client account, so that an account payment in a manual invoice area is still recorded as a
  // manual invoice.
  if (points_payment) {
    record.doc_type = static_cast<int>(DocumentType::kLoyaltyPoints);
    record.doc_imp = print_mode;
    record.change = 0;
  } else if (manual_invoice) {
    record.doc_type = static_cast<int>(DocumentType::kManualInvoice);
    record.doc_imp = static_cast<int>(DocPrint::kManualInvoice);
  } else if (external) {
    record.doc_type = static_cast<int>(DocumentType::kExternalSoftware);
    record.doc_imp = static_cast<int>(DocPrint::kExternalSoftware);
  } else if (method == kClientAccountMethod) {
    PaymentLine account_line;
    // A refused credit turns the closing into a cancellation. The record is then only partly
    // filled and must not be used.
    if (!CheckClientCredit(table, table.opening.client_code, employee.code, account_line)) {
      return PaymentResult::kCancelled;
    }
    // The credit check supplies the payment line; of the one built above only the description is
    // kept.
    account_line.dscr = line.dscr;
    line = account_line;
    record.doc_type = static_cast<int>(DocumentType::kInvoice);
    record.doc_imp = static_cast<int>(DocPrint::kClientAccountInvoice);
  } else {
    record.doc_type =
        static_cast<int>(print_mode != 0 ? DocumentType::kCashSale : DocumentType::kSaleTicket);
    record.doc_imp = print_mode;
  }
  // Set last, since the client account may have replaced the line.
  record.SetPayments(std::vector<PaymentLine>{line});
  return PaymentResult::kClosed;
}
