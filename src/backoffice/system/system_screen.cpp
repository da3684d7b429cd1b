#include "backoffice/system/system_screen.h"

#include <algorithm>
#include <map>

#include "backoffice/system/hardware_list.h"
#include "backoffice/system/printer_redirection.h"
#include "core/bytes.h"
#include "core/clock.h"
#include "core/company.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/translation.h"
#include "devices/device_config.h"
#include "devices/device_lists_screen.h"
#include "devices/device_message.h"
#include "devices/driver_info.h"
#include "devices/driver_type.h"
#include "network/message_types.h"
#include "network/terminal_network.h"
#include "printing/print_job.h"
#include "printing/system_printer.h"
#include "screen/help.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "shop/access_rights.h"
#include "shop/employee_identification.h"
#include "tabledb/config_keys.h"
#include "tabledb/transaction.h"

namespace {

std::uint32_t PrinterId(int number) { return kPrinterKind | static_cast<std::uint32_t>(number); }

// Device message 2: print the driver's test page.
constexpr std::uint8_t kPrintTestMessage = 2;
constexpr CommandCode kAllPrinters = 9999;

}  // namespace

// ---- Printing Test ----

void PrintingTestScreen() {
  enum Command : CommandCode { kOk = 1 };
  Window window({14, 17, 30, 22}, "Printing Test");
  Lista& printers = window.Add<Lista>(CellRect{1, 1, 17, 20}, "Printers");
  ListDeviceInstances(kPrinterKind, printers);
  printers.AddItem(TranslateText("All"), kAllPrinters);
  window.Add<OkButton>(CellPoint{19, 1}, kOk);

  for (;;) {
    const CommandCode answer = window.Run({.exitable = true});
    if (ExitRequested()) {
      ClearEscape();
      return;
    }
    if (answer != kOk) continue;
    const std::uint8_t message[] = {kPrintTestMessage};
    const CommandCode chosen = printers.SelectedCode();
    for (const ListItem& item : printers.items()) {
      if (item.code == kAllPrinters) continue;
      if (chosen == kAllPrinters || chosen == item.code) {
        (void)SendDeviceMessage(PrinterId(item.code), message);
      }
    }
    return;
  }
}

// ---- Error Messages ----

void ErrorMessagesScreen() {
  enum Command : CommandCode { kOk = 1, kCancel = 2 };
  Window window({16, 12, 36, 21}, "Error Messages");
  CheckBox& operation = window.Add<CheckBox>(CellSpan{1, 1, 22}, "Operation");
  Lista& operation_printer = window.Add<Lista>(CellRect{1, 4, 22, 6}, "Printer");
  CheckBox& session = window.Add<CheckBox>(CellSpan{1, 11, 22}, "Session");
  Lista& session_printer = window.Add<Lista>(CellRect{1, 14, 22, 6}, "Printer");
  window.Add<OkButton>(CellPoint{25, 1}, kOk);
  window.Add<CancelButton>(CellPoint{25, 8}, kCancel);

  ListDevicePrinters(operation_printer, PrinterListing::kTicketPrinters);
  ListDevicePrinters(session_printer, PrinterListing::kTicketPrinters);
  operation.SetChecked(IsConfigOn("ERRCHM"));
  session.SetChecked(IsConfigOn("ERRCHS"));
  operation_printer.SelectCode(GetConfigInt("ERRIMM"));
  session_printer.SelectCode(GetConfigInt("ERRIMS"));

  for (;;) {
    const CommandCode answer = window.Run();
    if (answer == kCancel) return;
    if (answer != kOk) continue;
    const auto chosen = [](const Lista& list) {
      return list.empty() ? -1 : static_cast<int>(list.SelectedCode());
    };
    Transaction transaction;
    const bool stored = SetConfigInt("ERRCHM", operation.checked() ? 1 : 0) &&
                        SetConfigInt("ERRIMM", chosen(operation_printer)) &&
                        SetConfigInt("ERRCHS", session.checked() ? 1 : 0) &&
                        SetConfigInt("ERRIMS", chosen(session_printer));
    if (stored && transaction.Commit()) return;
  }
}

// ---- Set Clock ----

void SetClockScreen() {
  enum Command : CommandCode { kOk = 1, kCancel = 2 };
  Window window({25, 10, 23, 22}, "Set Clock");
  const DayAndTime now = GetNowSplit();
  TextBox& date =
      window.Add<TextBox>(CellSpan{1, 1, 21}, "Date", TextBoxOptions{.format = FieldFormat::kDate});
  date.SetDate(now.day);
  const TextBoxOptions two_digits{.format = FieldFormat::kInteger, .max_length = 2};
  TextBox& hours = window.Add<TextBox>(CellSpan{1, 8, 7}, "Hours(24)", two_digits);
  TextBox& minutes = window.Add<TextBox>(CellSpan{8, 8, 7}, "Minutes", two_digits);
  TextBox& seconds = window.Add<TextBox>(CellSpan{15, 8, 7}, "Seconds", two_digits);
  hours.SetInt(now.time.hour);
  minutes.SetInt(now.time.minute);
  seconds.SetInt(now.time.second);
  window.Add<OkButton>(CellPoint{1, 15}, kOk);
  window.Add<CancelButton>(CellPoint{12, 15}, kCancel);

  for (;;) {
    const CommandCode answer = window.Run();
    if (answer == kCancel) return;
    if (answer != kOk) continue;
    // Every terminal takes this time, so a typing error must not reach them.
    const std::optional<DayNumber> day = ParseDmyDate(date.text());
    const HmsTime time{hours.GetInt(), minutes.GetInt(), seconds.GetInt()};
    if (!day || time.hour < 0 || time.hour > 23 || time.minute < 0 || time.minute > 59 ||
        time.second < 0 || time.second > 59) {
      ShowErrorDialog(ErrorType::kGeneral, "Invalid date or time.");
      continue;
    }
    ByteWriter writer;
    writer.U8(TypeByte(NetMessageType::kServerTime))
        .Zeros(3)
        .I32(static_cast<std::int32_t>(MakeSeconds(*day, time)));
    NetSendMessage(0, writer.bytes());
    return;
  }
}

// ---- Hardware list ----

namespace {

void PrintHardwareList(Lista& list) {
  list.NumberCodes(16, 15);
  const CommandCode selected = list.SelectedCode();
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  job.AddCentredLine(Company.name);
  job.AddCode(PrintJobCode::kLineFeed);
  const DayAndTime now = GetNowSplit();
  job.AddCentredLine(
      TranslateText("Date %s %02d:%02d", DateToText(now.day), now.time.hour, now.time.minute));
  job.AddCode(PrintJobCode::kLineFeed);
  for (const ListItem& item : list.items()) job.AddLine(item.text);
  job.AddCode(PrintJobCode::kEndDocument);
  job.Send(GetSystemPrinter(), nullptr);
  list.SelectCode(selected);
}

}  // namespace

void HardwareListScreen() {
  enum Command : CommandCode { kOk = 1, kPrint = 2 };
  Window window({5, 5, 40, 40}, "Hardware");
  Lista& list = window.Add<Lista>(CellRect{1, 1, 38, 31}, "Hardware List");
  window.Add<OkButton>(CellPoint{1, 33}, kOk);
  window.Add<Botao>(CellRect{12, 33, 10, 6}, "Print", kPrint, ButtonFace{Icon::kPrint},
                    key::kPrintScreen);
  // The lines are not chosen, so they share one code.
  constexpr CommandCode kHardwareItemCode = 15;
  for (const std::string& line : GetNetworkHardwareList()) list.AddItem(line, kHardwareItemCode);

  for (;;) {
    const CommandCode answer = window.Run({.exitable = true});
    if (ExitRequested()) {
      ClearEscape();
      return;
    }
    if (answer == kOk) return;
    if (answer == kPrint) PrintHardwareList(list);
  }
}

// ---- Printer Redirection ----

namespace {

constexpr CommandCode kNoRedirect = 7;

PrinterStatus StatusOf(const DriverInfo& info) {
  const int state = info.GetInt("STATUS");
  return {
      .state = state >= 0 && state <= 3 ? static_cast<PrinterState>(state) : PrinterState::kNormal,
      .redirect = info.GetInt("REDIREC")};
}

}  // namespace

void PrinterRedirectionScreen() {
  enum Command : CommandCode {
    kNormal = 1,
    kHold = 2,
    kIgnore = 3,
    kOk = 4,
    kCancel = 5,
    kHelp = 6,
    kPrinters = 8,
    kPrintLatest = 9,
  };
  constexpr int kHelpTopic = 5061;

  Lista names;
  ListDeviceInstances(kPrinterKind, names);
  if (names.empty()) return;
  std::map<int, DriverInfo> settings;
  for (const ListItem& item : names.items()) {
    DriverInfo info;
    GetDeviceInfoCopy(PrinterId(item.code), info);
    settings.emplace(item.code, std::move(info));
  }

  Window window({10, 7, 48, 34}, "Printer Redirection");
  Lista& printers = window.Add<Lista>(CellRect{1, 1, 17, 25}, "Printers", kPrinters);
  names.CopyItemsTo(printers);
  Botao& normal =
      window.Add<Botao>(CellRect{19, 1, 9, 5}, "Normal", kNormal, ButtonFace{}, key::kF2);
  Botao& hold = window.Add<Botao>(CellRect{19, 7, 9, 5}, "Hold", kHold, ButtonFace{}, key::kF3);
  Botao& ignore =
      window.Add<Botao>(CellRect{19, 13, 9, 5}, "Ignore", kIgnore, ButtonFace{}, key::kF4);
  Lista& redirect = window.Add<Lista>(CellRect{30, 1, 17, 25}, "Redirect");
  Botao& print_latest = window.Add<Botao>(CellRect{19, 19, 9, 7}, "Print\\latest", kPrintLatest,
                                          ButtonFace{Icon::kReprint});
  const int employee = CurrentEmployee();
  if (employee != 0 && !EmployeeMay(employee, AccessOption::kReprintDocuments)) {
    print_latest.Disable();
  }
  window.Add<OkButton>(CellPoint{14, 27}, kOk);
  window.Add<CancelButton>(CellPoint{25, 27}, kCancel);
  window.Add<HelpButton>(CellPoint{36, 27}, kHelp);

  const auto refresh = [&] {
    const int edited = static_cast<int>(printers.SelectedCode());
    std::map<int, PrinterStatus> states;
    for (const auto& [number, info] : settings) states[number] = StatusOf(info);
    const PrinterStatus status = states[edited];
    redirect.Clear();
    // In the order of the printers' list.
    const std::vector<int> targets = RedirectTargets(edited, states);
    for (const ListItem& item : names.items()) {
      const int target = static_cast<int>(item.code);
      if (std::ranges::find(targets, target) == targets.end()) continue;
      redirect.AddItem(settings[target].GetText("NAME"), target * 16 + 7);
    }
    redirect.AddItem(TranslateText("None\aprinter"), kNoRedirect);
    normal.SetDown(status.state == PrinterState::kNormal);
    hold.SetDown(status.state == PrinterState::kHold);
    ignore.SetDown(status.state == PrinterState::kIgnore);
    if (status.state != PrinterState::kRedirect || !redirect.SelectCode(status.redirect * 16 + 7)) {
      redirect.SelectCode(kNoRedirect);
    }
  };

  for (;;) {
    refresh();
    const int edited = static_cast<int>(printers.SelectedCode());
    const CommandCode answer = window.Run();
    DriverInfo& info = settings[edited];
    switch (answer) {
      case kNormal: info.SetInt("STATUS", 0); break;
      case kHold: info.SetInt("STATUS", 2); break;
      case kIgnore: info.SetInt("STATUS", 1); break;
      case kHelp: ShowHelp(kHelpTopic); break;
      case kPrintLatest: {
        ByteWriter reprint;
        reprint.I32(6).I32(10000);
        (void)SendDeviceMessage(PrinterId(edited), reprint.bytes());
        break;
      }
      case kOk:
        window.hide();
        for (const auto& [number, changed] : settings) SendDeviceInfoToServer(changed);
        return;
      case kCancel: return;
      default:
        if (answer == kNoRedirect) {
          info.SetInt("STATUS", 0);
        } else if (answer > kNoRedirect && answer % 16 == 7) {
          info.SetInt("STATUS", 3);
          info.SetInt("REDIREC", static_cast<int>(answer / 16));
        }
        break;
    }
  }
}
