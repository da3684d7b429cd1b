// The payment server's operator menu, the windows of the operations that need data, the windows
// that its answers open (the private-label payment option, the confirmation of a transaction),
// and the window that waits while an operation from the menu runs.

#include <array>
#include <utility>

#include "core/dates.h"
#include "core/error_queue.h"
#include "core/format.h"
#include "core/money.h"
#include "core/text.h"
#include "core/translation.h"
#include "payterm/ingelink_svdi/svdi.h"
#include "payterm/link/payment_terminal_menu.h"
#include "payterm/link/refund_entry_dialog.h"
#include "screen/display.h"
#include "screen/input.h"
#include "screen/keys.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "screen/window.h"
#include "shop/financial_close_methods.h"

namespace {

// Lets the operator start a payment server operation from a paged menu, and puts the questions
// that arise while one runs. ShowOperatorMenu turns the pressed button into a one-character
// operation code, refuses it while the driver is not ready or busy, and then builds the request at
// once or opens the dialog that gathers its data. Each dialog closes its window before
// SvdiBuildRequest is called, and a cancelled entry dialog sends nothing. The payment option and
// confirmation windows belong to an operation already under way, so they compare serial_ before
// and after the window to learn whether it still stands.
void ShowSvdiMenu(DeviceDriver& driver) {
  if (auto* svdi = dynamic_cast<Device0b080001*>(&driver)) svdi->ShowOperatorMenu();
}

const PaymentTerminalMenuRegistration kMenu{kSvdiType, ShowSvdiMenu};

// A page number is at once the code of its tab button and its index in the array of pages, where
// slot 0 stays unused. The numbers keep clear of the operation codes in the same window, the
// lowest of which is '?', 63.
enum Page : CommandCode { kSupervisor = 1, kClient = 2, kMaintenance = 3 };

// The corner is in window cells. The code is both the button's command code and the operation code
// of the request, and its case matters: 'S' is Purchase, 's' is Balance Inquiry.
struct MenuButton {
  Page page;
  std::string_view caption;
  CellPoint corner;
  char code;
};

// Pages reuse the same cells, as Open Period and Refund do at {2, 10}. Columns lie 12 cells apart
// and rows 8, which leaves one cell between buttons of 11 by 7. A new button needs the array size
// raised and its code placed in one of the two strings below or in a branch of ShowOperatorMenu;
// otherwise pressing it only closes the menu.
constexpr std::array<MenuButton, 28> kMenuButtons = {{
    {kSupervisor, "Open Period", {2, 10}, 'O'},
    {kSupervisor, "Close Period", {14, 10}, 'V'},
    {kSupervisor, "Automatic\\Close & Open\\Period\aTPA", {26, 10}, 'A'},
    {kSupervisor, "Repeat\\Last Receipt", {2, 18}, 'Z'},
    {kClient, "Refund", {2, 10}, 'D'},
    {kClient, "Purchase", {14, 10}, 'S'},
    {kClient, "Service\\Payment", {26, 10}, 'Q'},
    {kClient, "Print Pending\\Authorization", {2, 18}, 'u'},
    {kClient, "Delete Pending\\Authorization", {14, 18}, 'y'},
    {kClient, "Authorization", {26, 18}, 'H'},
    {kClient, "Credit\\Authorization", {2, 26}, 'B'},
    {kClient, "Purchase After\\Authorization", {14, 26}, 'K'},
    {kClient, "Cancel Credit\\Authorization", {26, 26}, 'E'},
    {kClient, "Balance\\Inquiry", {2, 34}, 's'},
    {kClient, "Statement\\Inquiry", {14, 34}, 'm'},
    {kMaintenance, "Print\\Pending\\Reversal", {2, 10}, 'G'},
    {kMaintenance, "Delete\\Pending\\Reversal", {14, 10}, 'g'},
    {kMaintenance, "Activate\\Maintenance", {26, 10}, 'z'},
    {kMaintenance, "Print\\Offline\\Records", {2, 18}, 'R'},
    {kMaintenance, "Delete\\Offline\\Records", {14, 18}, 'r'},
    {kMaintenance, "Maintenance\\Intervention", {26, 18}, 'M'},
    {kMaintenance, "Print\\Last ICC\\Transaction", {2, 26}, 'T'},
    {kMaintenance, "Print\\Local Data", {14, 26}, 'L'},
    {kMaintenance, "Software\\Update", {26, 26}, 'c'},
    {kMaintenance, "Communication\\Test", {2, 34}, 'C'},
    {kMaintenance, "Print Pinpad", {14, 34}, '?'},
    {kMaintenance, "Pinpad Test", {26, 34}, 'N'},
    {kMaintenance, "Set\\Date & Time", {14, 42}, 'Y'},
}};

// The operations of the menu that need nothing but their request.
constexpr std::string_view kPlainOperations = "?ACGMNORTVZgmrsuy";
// Those that the server offers and the menu does not run yet.
constexpr std::string_view kNotImplemented = "BEHK";

// The number is the row's code in the list and also the first digit of the request data, so it has
// to stay a single digit or the data grows longer. Zero is a real choice here.
constexpr std::array<std::pair<int, std::string_view>, 8> kLocalDataOptions = {{
    {0, "Terminal and merchant parameters\aTPA"},
    {1, "Communication parameters\aTPA"},
    {2, "Payment systems keys\aTPA"},
    {3, "Payment systems parameters\aTPA"},
    {4, "Supported applications parameters\aTPA"},
    {5, "Supported issuer programs\aTPA"},
    {6, "BIN list (private label card)\aTPA"},
    {7, "Payment codes (private label card)\aTPA"},
}};
constexpr std::array<std::pair<int, std::string_view>, 4> kSoftwareUpdateOptions = {{
    {1, "Print info ticket\aTPA"},
    {2, "Manual download\aTPA"},
    {3, "Test connection\aTPA"},
    {4, "Automatic download\aTPA"},
}};

// Apart from the codes of the list rows, which are the options' own.
enum DialogCommand : CommandCode { kOk = 1001, kCancel = 1002, kEdited = 1003 };

}  // namespace

void Device0b080001::ShowOperatorMenu() {
  // Declared outside the block because the end of the block takes down the menu window before a
  // message or an entry dialog opens.
  CommandCode pressed = kNoCommand;
  {
    Window window({11, 4, 39, 50}, "Ingelink");
    Botao supervisor(window, {1, 1, 12, 7}, "Supervisor", kSupervisor);
    Botao client(window, {14, 1, 12, 7}, "Client", kClient);
    Botao maintenance(window, {27, 1, 11, 7}, "Maintenance", kMaintenance);
    window.Add<Relevo>(CellRect{1, 9, 37, 40});
    // Owns the buttons, while pages holds plain pointers to them. The pointers stay good as the
    // vector grows because each button is its own heap object, and the buttons are destroyed
    // before the window they were made in.
    std::vector<std::unique_ptr<Botao>> buttons;
    std::array<std::vector<Grob*>, 4> pages;
    for (const MenuButton& button : kMenuButtons) {
      // Going through unsigned char keeps the command code from turning negative where char is
      // signed.
      buttons.push_back(std::make_unique<Botao>(
          window, CellRect{button.corner.x, button.corner.y, 11, 7}, button.caption,
          static_cast<CommandCode>(static_cast<unsigned char>(button.code))));
      pages[button.page].push_back(buttons.back().get());
    }
    // Shows the buttons of one page, hides those of the other two and leaves that page's tab
    // pressed.
    const auto show = [&](Page page) {
      for (int other = kSupervisor; other <= kMaintenance; ++other) {
        for (Grob* button : pages[other]) button->SetVisible(other == page);
      }
      supervisor.SetDown(page == kSupervisor);
      client.SetDown(page == kClient);
      maintenance.SetDown(page == kMaintenance);
    };
    show(kSupervisor);
    for (;;) {
      const CommandCode code = window.Run({.exitable = true});
      if (code == kSupervisor || code == kClient || code == kMaintenance) {
        show(static_cast<Page>(code));
        continue;
      }
      // A return without a command keeps the menu open unless an exit was requested; in that case
      // kNoCommand goes on to the checks below.
      if (code == kNoCommand && !ExitRequested()) continue;
      pressed = code;
      break;
    }
  }
  // An exit request that closed the menu is cleared here, so that it does not carry over to the
  // next window.
  ClearEscape();
  // The state is tested after the choice, so a server that became busy while the menu stood open
  // is still noticed.
  if (protocol_ == Protocol::kInit) {
    QueueErrorDialog(ErrorType::kHardware, TranslateText("Server not ready. Try again later\aTPA"));
    return;
  }
  if (!Idle()) {
    QueueErrorDialog(ErrorType::kHardware, TranslateText("Server busy. Try again later\aTPA"));
    return;
  }
  // Drops a menu left without a choice, and keeps the value within one byte for the cast to char.
  if (pressed <= 0 || pressed > 0xff) return;
  const char code = static_cast<char>(pressed);
  // Started here, the outcome is shown in a window, not replied.
  front_office_ = false;
  if (kPlainOperations.find(code) != std::string_view::npos) {
    // These carry no data, so the request is built at once and the wait window follows it. Refund
    // and service payment end the same way after their input; the remaining operations build their
    // request without a wait window.
    SvdiBuildRequest(code, std::nullopt);
    SvdiShowProcessingDialog(TranslateText(SvdiOperationText(code)));
  } else if (kNotImplemented.find(code) != std::string_view::npos) {
    ShowWarningDialog("Not implemented yet");
  } else if (code == svdi::kRefund) {
    SvdiRefundDialog();
  } else if (code == svdi::kServicePayment) {
    SvdiServicePaymentDialog();
  } else if (code == svdi::kSetDateTime) {
    SvdiSetDateTimeDialog();
  } else if (code == svdi::kPrintLocalData) {
    SvdiPrintLocalDataDialog();
  } else if (code == svdi::kSoftwareUpdate) {
    SvdiSoftwareUpdateDialog();
  } else if (code == svdi::kMaintenanceMenu) {
    // The server is told the answer either way.
    const bool activate = AskOkCancel("Activate Maintenance Menu?\aTPA");
    SvdiBuildRequest(svdi::kMaintenanceMenu, std::nullopt,
                     activate ? svdi::kFlagYes : svdi::kFlagNone);
  }
  // "Purchase" starts nothing: the menu has no amount for it.
}

void Device0b080001::SvdiShowProcessingDialog(std::string_view text) {
  ShowTerminalWaitWindow(*this, processing_, text, "Processing electronic operation\aTPA");
}

void Device0b080001::SvdiRefundDialog() {
  const std::optional<RefundEntry> refund = AskRefundEntry({{18, 11, 25, 24}, "Refund", 7});
  if (!refund) return;
  // The data is the pinpad number in eight digits and the date and time of the refund entry in
  // fourteen. Pinpad 12 on 5 March 2024 at 14:07:09 gives 0000001220240305140709. The amount
  // travels apart from it, in cents.
  SvdiBuildRequest(svdi::kRefund,
                   Format("%08d%04d%02d%02d%02d%02d%02d", refund->pinpad, refund->year,
                          refund->month, refund->day, refund->hour, refund->minute, refund->second),
                   svdi::kFlagNone, refund->cents);
  SvdiShowProcessingDialog(TranslateText("Refund...\aTPA"));
}

void Device0b080001::SvdiServicePaymentDialog() {
  // Stays empty on a cancel; otherwise holds the amount in cents and the request data.
  std::optional<std::pair<int, std::string>> payment;
  {
    Window window({18, 13, 25, 19}, "Service Payment");
    // The fields share kEdited, which falls to the default case of the loop, so that an edit leads
    // to the Ok button being enabled or disabled anew.
    TextBox amount(
        window, {1, 1, 23}, "Amount",
        {.format = FieldFormat::kAmount, .code = kEdited, .max_length = 9, .caption_width = 8});
    // The limits of 5 and 9 digits match the %05d and %09d of the request, and nine digits still
    // fit a 32-bit int.
    TextBox entity(window, {1, 5, 11}, "Receiving Entity",
                   {.format = FieldFormat::kInteger, .code = kEdited, .max_length = 5});
    TextBox reference(window, {13, 5, 11}, "Reference",
                      {.format = FieldFormat::kInteger, .code = kEdited, .max_length = 9});
    Botao ok(window, {13, 11, 11, 7}, "Ok", kOk, {Icon::kOk});
    Botao cancel(window, {1, 11, 11, 7}, "Cancel", kCancel, {Icon::kCancel}, key::kEscape);
    const auto complete = [&] {
      return amount.GetNumber() > 0 && entity.GetInt() > 0 && reference.GetInt() > 0;
    };
    ok.SetEnabled(false);
    for (bool done = false; !done;) {
      switch (window.Run()) {
        case kOk:
          // Tested again because the button's state dates from the previous pass. The break leaves
          // only the switch, so the window stays open.
          if (!complete()) break;
          // Rounding matters because 19.99 * 100 falls just below 1999 in binary and truncation
          // would lose a cent. Entity 123 and reference 4567 give 00123000004567, then zeros up to
          // the cut at kDataSize.
          payment.emplace(RoundToInt(amount.GetNumber() * 100),
                          Format("%05d%09d0000000000", entity.GetInt(), reference.GetInt())
                              .substr(0, svdi::kDataSize));
          done = true;
          break;
        case kCancel: done = true; break;
        default: break;
      }
      ok.SetEnabled(complete());
    }
  }
  if (!payment) return;
  SvdiBuildRequest(svdi::kServicePayment, payment->second, svdi::kFlagNone, payment->first);
  SvdiShowProcessingDialog(TranslateText("Service Payment...\aTPA"));
}

void Device0b080001::SvdiSetDateTimeDialog() {
  std::optional<std::string> data;
  {
    Window window({17, 18, 27, 15}, "Set Date and Time");
    TextBox date(window, {1, 1, 12}, "Date", {.format = FieldFormat::kDate, .max_length = 8});
    TextBox time(window, {14, 1, 12}, "Time", {.format = FieldFormat::kTime, .max_length = 6});
    Botao ok(window, {14, 8, 12, 6}, "Ok", kOk, {Icon::kOk});
    Botao cancel(window, {1, 8, 12, 6}, "Cancel", kCancel, {Icon::kCancel}, key::kEscape);
    for (bool done = false; !done;) {
      switch (window.Run()) {
        case kOk: {
          const PackedDate day = DayNumberToDate(date.GetDate());
          const std::string hour = time.text();
          // Reads two digits at an offset, 0, 3 and 6 skipping one separator each: 14:05:30 gives
          // 14, 5 and 30. A part beyond the end of the text reads 0, which also keeps substr from
          // throwing.
          const auto digits = [&](std::size_t at) {
            return at < hour.size() ? ParseInt(std::string_view(hour).substr(at, 2)) : 0;
          };
          data = Format("%04d%02d%02d%02d%02d%02d000000000", day.year, day.month, day.day,
                        digits(0), digits(3), digits(6))
                     .substr(0, svdi::kDataSize);
          done = true;
          break;
        }
        case kCancel: done = true; break;
        default: break;
      }
    }
  }
  if (data) SvdiBuildRequest(svdi::kSetDateTime, *data);
}

void Device0b080001::SvdiPrintLocalDataDialog() {
  ChooseOptionDialog("Print local data", svdi::kPrintLocalData, kLocalDataOptions);
}

void Device0b080001::SvdiSoftwareUpdateDialog() {
  ChooseOptionDialog("Software Update", svdi::kSoftwareUpdate, kSoftwareUpdateOptions);
}

// Sends the chosen value as the first digit of the data, with zeros behind it: option 7 becomes a
// 7 and then zeros. The optional tells a cancel apart from option 0.
void Device0b080001::ChooseOptionDialog(std::string_view title, char code,
                                        std::span<const std::pair<int, std::string_view>> options) {
  std::optional<int> chosen;
  {
    Window window({12, 11, 39, 30}, title);
    Lista list(window, {1, 1, 37, 20}, "Choose an option");
    for (const auto& [value, text] : options) list.AddItem(TranslateText(text), value);
    list.SelectIndex(0);
    Botao ok(window, {27, 22, 11, 7}, "Ok", kOk, {Icon::kOk});
    Botao cancel(window, {15, 22, 11, 7}, "Cancel", kCancel, {Icon::kCancel}, key::kEscape);
    for (bool done = false; !done;) {
      switch (window.Run()) {
        case kOk:
          if (list.empty()) break;
          chosen = static_cast<int>(list.SelectedCode());
          done = true;
          break;
        case kCancel: done = true; break;
        default: break;
      }
    }
  }
  if (chosen) SvdiBuildRequest(code, Format("%01d000000000000000000000", *chosen));
}

// The chosen user code goes out as three digits, so 5 becomes 005 and then zeros, and a cancel
// puts CAN in their place. With no rows to choose from Ok does nothing, which leaves Cancel as the
// way out.
void Device0b080001::SvdiChoosePaymentOption() {
  EnterInternal(Internal::kDialogOpen);
  // Marks the operation being asked about, since the driver can move on to another state while the
  // window is open.
  const std::uint64_t asked_for = serial_;
  std::optional<std::string> user_code;
  {
    Window window({12, 11, 39, 30}, "Choose a payment option");
    Lista list(window, {1, 1, 37, 20}, "Code\tDescription");
    std::vector<std::string> codes;
    for (const PaymentMethodRow& method : GetFinancialClosePayMethods()) {
      // Keeps the methods placed under the private label, without the label itself. With the label
      // 70, a row 71 whose parent is 70 is listed, and row 70 is not even if it is its own parent.
      if (method.parent != private_label_ || method.code == private_label_) continue;
      // The row's code is the index its user code is about to take in codes, so the two must be
      // added together.
      list.AddItem(Format("%s\t%s", method.user_code, method.name),
                   static_cast<CommandCode>(codes.size()));
      codes.push_back(method.user_code);
    }
    list.SelectIndex(0);
    Botao ok(window, {27, 22, 11, 7}, "Ok", kOk, {Icon::kOk});
    Botao cancel(window, {15, 22, 11, 7}, "Cancel", kCancel, {Icon::kCancel});
    for (bool done = false; !done;) {
      switch (window.Run()) {
        case kOk:
          if (list.empty()) break;
          user_code = codes[static_cast<std::size_t>(list.SelectedCode())];
          done = true;
          break;
        case kCancel: done = true; break;
        default: break;
      }
    }
  }
  // A lost line or a cancel ended the operation meanwhile.
  if (asked_for != serial_) return;
  // The server is told of a cancel too, and ends the operation itself.
  SvdiBuildRequest(svdi::kPrivateLabel,
                   user_code ? Format("%03d0000000000000000000", ParseInt(StrTrim(*user_code)))
                             : std::string("CAN0000000000000000000"));
  EnterInternal(Internal::kInit);
}

// Confirming and refusing both reply and then reset, which settles the operation. A reprint does
// neither: it sends a new request and leaves the question open.
void Device0b080001::SvdiConfirmTransactionDialog() {
  enum Command : CommandCode { kConfirm = 1, kRefuse = 2, kReprint = 3 };
  // Taken before the window opens, so that the reply carries the amount the question was asked
  // about.
  const double amount = OperationAmount();
  EnterInternal(Internal::kDialogOpen);
  const std::uint64_t asked_for = serial_;
  CommandCode pressed = kNoCommand;
  {
    Window window({8, 16, 50, 14}, "Confirmation");
    Texto question(window, {1, 1}, "Please confirm that the transaction terminated successfully.",
                   {.font = FontSize::kNormal});
    Texto advice(window, {1, 3}, "Advise to reprint the last transaction's receipt.");
    Botao ok(window, {38, 7, 11, 6}, "Ok", kConfirm, {Icon::kOk});
    Botao cancel(window, {26, 7, 11, 6}, "Cancel", kRefuse, {Icon::kCancel});
    Botao reprint(window, {1, 7, 10, 6}, "Print\\Last Receipt", kReprint);
    Beep();
    // Other returns of Run are ignored, so the window can be left only by one of its three
    // buttons.
    while (pressed != kConfirm && pressed != kRefuse && pressed != kReprint) {
      pressed = window.Run();
    }
  }
  if (asked_for != serial_) return;
  switch (pressed) {
    case kConfirm:
      SvdiReplyAnswer(true, amount, TranslateText("Transaction was confirmed by operator\aTPA"));
      SvdiReset();
      break;
    case kReprint:
      // The operation stays the one it began as, so that the reprint's answer asks again.
      previous_ = current_;
      SvdiBuildRequest(svdi::kRepeatLastReceipt, std::nullopt);
      // Discards what had already arrived, so that old bytes are not read as the answer to the
      // reprint.
      if (const DeviceLink* port = input(0)) port->incoming().Clear();
      EnterInternal(Internal::kInit);
      break;
    // Reached by Cancel alone, since the loop above lets no other code through.
    default:
      SvdiReplyAnswer(false, amount,
                      TranslateText("Transaction was not confirmed by operator\aTPA"));
      SvdiReset();
      break;
  }
}
