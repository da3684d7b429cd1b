#include "cash/day_close.h"

#include <array>

#include "backoffice/system/maintenance_visit.h"
#include "cash/cash_reports.h"
#include "cash/cashier_date_dialog.h"
#include "cash/cashier_movements.h"
#include "cash/cashier_opening_dialog.h"
#include "cash/cashier_startup.h"
#include "cash/clock_in_dialog.h"
#include "cash/day_serials.h"
#include "cash/reports/daily_report.h"
#include "core/clock.h"
#include "core/country.h"
#include "core/log.h"
#include "core/program_end.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "core/translation.h"
#include "devices/api_events.h"
#include "devices/beverage_credits.h"
#include "devices/device_config.h"
#include "devices/device_message.h"
#include "devices/driver_type.h"
#include "interfaces/day_close_export.h"
#include "interfaces/external_modules.h"
#include "interfaces/kitchen_system_files.h"
#include "network/dispatch.h"
#include "network/message_types.h"
#include "network/terminal_network.h"
#include "printing/production_planning.h"
#include "printing/request_origins.h"
#include "screen/message_dialog.h"
#include "service/closing/fecho_mesa.h"
#include "service/tables/mesa.h"
#include "service/ticket_campaign_report.h"
#include "shop/area_options.h"
#include "shop/business_day.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/orders.h"
#include "tabledb/query/run_query.h"

namespace {

constexpr std::uint32_t kPaymentServerClass = 0x0b080000;
constexpr int kFiscalPrinterEndOfDay = 5;
constexpr int kPaymentServerPeriodClose = 1;
constexpr int kDocumentTypeOfClosedTable = 3;
constexpr std::size_t kTerminateMessageSize = 64;
constexpr int kBetweenBroadcastsMs = 20;
constexpr int kAfterNewDateMs = 1000;

constexpr std::string_view kClockedInQuery =
    "Group(Select(Filter(gtrlses,numero,<>,0),codigo),count)";

void QueueCloseRefusal(std::string_view reason) {
  QueueWarningDialog(TranslateText("Day can't be auto closed due to:") + "\n" +
                     TranslateText(reason));
}

bool IsSaleDocument(int doc_type) {
  return doc_type == 1 || doc_type == 2 || doc_type == 3 || doc_type == 5 || doc_type == 6 ||
         (doc_type >= 9 && doc_type <= 18);
}

bool AnyCashierOpen() {
  for (const CashierDefinition& definition : gtrlcaix) {
    if (definition.aberta == 1) return true;
  }
  return false;
}

Bytes CloseCommand(int command, DayNumber day) {
  ByteWriter writer;
  writer.U8(static_cast<std::uint8_t>(command)).Zeros(3).I32(day);
  return writer.Take();
}

void SendToDeviceType(std::uint32_t type, int command, DayNumber day) {
  const auto message = CloseCommand(command, day);
  for (const auto& record : ConfiguredDevices()) {
    if (record->GetTypeCode() == type) SendDeviceMessage(record->GetInstanceId(), message);
  }
}

// Mode 1 or more: today, or the next working day when the day closed is today.
DayNumber UnattendedNewDate(DayNumber day) {
  const DayNumber today = GetNowSplit().day;
  return today == day ? GetNextWorkingDay(today) : today;
}

// A close that stopped after the broadcast lets the terminals join again.
void ListenAgain() {
  NetSetListening(true);
  // The warning that this terminal sent itself is handled first, or it would set the flag again.
  RunScheduler({.timeout_ms = kBetweenBroadcastsMs}, "Day close stopped");
  WaitNetworkQueueClear();
  ClearShutdownWarned();
}

// Unattended, a file that cannot be written stops the close with a warning instead of a window.
RetryQuestion RetryFor(CloseMode mode) {
  if (mode == CloseMode::kManual) return AskRetryWriting;
  return [](std::string_view path) {
    QueueCloseRefusal(TranslateText("Writing file: %s", path));
    return false;
  };
}

bool CloseOpenTables(CloseMode mode) {
  const bool keep_automatic = IsConfigOn("AUTFOR") || mode == CloseMode::kForced;
  for (bool closed_one = true; closed_one;) {
    closed_one = false;
    std::vector<int> open;
    ForEachMesa([&](Mesa& table) {
      if (table.is_open() && !table.self_consumption) open.push_back(table.number());
    });
    for (const int number : open) {
      // Every wait may change the list, so the table is looked up again after each.
      Mesa* table = FindMesa(number);
      if (table == nullptr || !table->is_open()) continue;
      if (keep_automatic && table->AreaFlags2().Has(AreaOption2::kOpenTablesAtDayClose) &&
          FindConfigInt("EMPAUT", table->opening.opening_emp) == kOpensAtStartup) {
        continue;
      }
      if (mode == CloseMode::kAutomatic ||
          GetAreaOptionValue(table->area(), AreaSetting::kManualInvoiceImport, 0) != 0) {
        QueueCloseRefusal("Opened tables");
        return false;
      }
      if (mode == CloseMode::kManual &&
          !AskOkCancel(TranslateText("Table %d is open. Do you want to close it?", number))) {
        return false;
      }
      table = FindMesa(number);
      if (table == nullptr || !table->is_open()) continue;
      if (table->RetryLockWhileShort(0) != 0) {
        CollectAutoCloseRefusal(ErrorType::kTableInUse, "Table being used by another terminal.",
                                mode);
        return false;
      }
      table = FindMesa(number);
      const FechoMesa record{.closing_emp = table->opening.opening_emp,
                             .origin = FindOriginForTerminal(false, POSTO),
                             .doc_type = kDocumentTypeOfClosedTable};
      const bool closed = table->CloseAsPaymentTable(record, kCashPayMethod);
      if (Mesa* locked = FindMesa(number); locked != nullptr && locked->lock_count > 0) {
        locked->Unlock(true);
      }
      if (!closed) return false;
      closed_one = true;
    }
  }
  return true;
}

}  // namespace

void PrintDayCloseReports(DayNumber day) {
  const std::optional<int> level = FindConfigInt("GAP41");
  if (IsConfigOn("GAPUR4") && level && *level != -1 &&
      !HasCountryFeature(CountryFeature::kNoAutomaticDailyReport)) {
    PrintDailyReport(day,
                     {.levels = *level,
                      .area_levels = GetConfigInt("GAP43"),
                      .discounts_detailed = IsConfigOn("GAP45"),
                      .sales_per_hour = IsConfigOn("PRTHOR")},
                     true, -1);
  }
  if (IsConfigOn("GAP23")) {
    const SessionReportBlocks blocks{IsConfigOn("GAP11"), IsConfigOn("GAP12"), IsConfigOn("GAP13"),
                                     IsConfigOn("GAP14")};
    PrintAllSessionsReport(day, blocks, -1, 0, true, 0);
  }
}
void CollectAutoCloseRefusal(ErrorType type, std::string_view text, CloseMode mode) {
  if (mode == CloseMode::kManual) {
    ShowErrorDialog(type, text);
    return;
  }
  QueueCloseRefusal(text);
}

bool CloseOpenWorkForDayClose(int employee, CloseMode mode) {
  if (IsConfigOn("MNTTOT")) EndMaintenanceVisit();
  if (!CloseOpenTables(mode)) return false;
  WaitNetworkQueueClear();
  const bool fast = IsConfigOn("GAP42") || mode != CloseMode::kManual;
  while (RunQueryInt(kClockedInQuery, 0) > 0) {
    if (!ClockOutDialog(0, fast, mode)) return false;
  }
  while (AnyCashierOpen()) {
    if (!CashierCloseDialog(employee, fast, mode)) return false;
  }
  return true;
}

double DaySalesTotal() {
  double total = 0;
  for (const DocumentHeaderRow& header : fdocheader) {
    if (!header.canceled && IsSaleDocument(header.doc_type)) total += header.total;
  }
  return total;
}

void StoreDaySalesTotal() { SetDaySalesTotal(GetLogicDate(), DaySalesTotal()); }

void BroadcastDayClose(bool broadcast) {
  if (!broadcast) return;
  NetSetListening(false);
  SendApiEvent("DAY_CLOSE");
  const std::array<std::uint8_t, 1> warn{static_cast<std::uint8_t>(NetMessageType::kWarnShutdown)};
  NetSendMessage(0, warn);
  DelayMs(kBetweenBroadcastsMs);
  ByteWriter terminate;
  terminate.U8(static_cast<std::uint8_t>(NetMessageType::kTerminateClient)).U8(0);
  terminate.FixedText(TranslateText("End of Day."), kTerminateMessageSize - 2);
  NetSendMessage(-1, terminate.bytes());
}

void SendAutoCloseToDevices(std::uint32_t device_class, int command) {
  const auto message = CloseCommand(command, GetLogicDate());
  for (const auto& record : ConfiguredDevices()) {
    if (DeviceKindBits(record->GetInstanceId()) != DeviceKindBits(device_class)) continue;
    if (record->GetInt("AUTO_CLOSE") != 0) SendDeviceMessage(record->GetInstanceId(), message);
  }
}

void CloseDay(int employee, CloseMode mode) {
  bool broadcast = false;
  const auto stop = [&] {
    if (broadcast) ListenAgain();
    LogMessage(LogClass::kFlow, 1, "The day close stopped");
  };
  if (mode >= CloseMode::kForced) {
    BroadcastDayClose(true);
    broadcast = true;
  }
  if (mode == CloseMode::kManual && !AskOkCancel("Are you sure you want to close the day?")) {
    return stop();
  }
  if (PrintBeverageCredits() && mode < CloseMode::kForced) {
    QueueWarningDialog(
        TranslateText("Day can't be closed due to:\nBeverage negative credits. "
                      "Please, regularize the situation."));
    return stop();
  }
  if (!CloseOpenWorkForDayClose(employee, mode)) return stop();
  StoreDaySalesTotal();
  ExternalModulesOnDayClose(static_cast<int>(mode));

  const DayNumber day = GetLogicDate();
  DayNumber new_date = 0;
  if (mode == CloseMode::kManual) {
    const std::optional<DayNumber> chosen = CashierDateUpdateDialog();
    if (!chosen) return stop();
    new_date = *chosen;
  } else {
    new_date = UnattendedNewDate(day);
  }
  SendToDeviceType(kLegalPrinterType, kFiscalPrinterEndOfDay, day);
  SendAutoCloseToDevices(kPaymentServerClass, kPaymentServerPeriodClose);
  if (mode < CloseMode::kForced) {
    BroadcastDayClose(true);
    broadcast = true;
  }
  StopProductionPlanning();
  ExportKitchenSystemFiles(day);
  WriteTicketCampaignReport(day);
  // Archives first, under the day closed: the reports below read the day from them.
  if (!ExportChangedMasterData(RetryFor(mode))) return stop();
  gtrldlvr.Clear();
  if (!gtrldlvr.SaveWholeFile()) return stop();
  if (SetLogicDate(new_date) != SetLogicDateResult::kSet) return stop();
  DelayMs(kAfterNewDateMs);
  RunEventReports(ReportEvent::kDayClose, 0, 0, 0);
  PrintDayCloseReports(day);
  if (mode == CloseMode::kManual) {
    ShowWarningDialog("System is shut off. Press OK when all printing tasks are done.");
  }
  LogMessage(LogClass::kFlow, 1, "The day is closed");
  ShutdownProgram();
}
