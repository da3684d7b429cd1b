/*
 * Closes the business day as a chain of steps that each may stop it: open work, the stored sales
 * total, the new date, word to the other terminals, the archive and at last the change of date.
 * CloseDay runs the chain and hands each stage the mode and the day being closed. Once the date is
 * set there is no way back: the reports are printed and the program shuts down. A stop after the
 * broadcast has to undo the closed state of the network, so CloseDay remembers whether it was
 * sent.
 */
#include "cash/day_close.h"

#include <array>

#include "cash/cash_reports.h"
#include "cash/cashier_date_dialog.h"
#include "cash/cashier_opening_dialog.h"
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
#include "network/dispatch.h"
#include "network/message_types.h"
#include "network/network_startup.h"
#include "network/terminal_network.h"
#include "screen/message_dialog.h"
#include "shop/business_day.h"
#include "shop/document_types.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/orders.h"
#include "tabledb/query/run_query.h"

namespace {

constexpr int kBetweenBroadcastsMs = 20;
constexpr int kAfterNewDateMs = 1000;

constexpr std::string_view kClockedInQuery =
    "Group(Select(Filter(gtrlses,numero,<>,0),codigo),count)";

bool AnyCashierOpen() {
  for (const CashierDefinition& definition : gtrlcaix) {
    if (definition.aberta == 1) return true;
  }
  return false;
}

// Mode 1 or more: today, or the next working day when the day closed is today.
DayNumber UnattendedNewDate(DayNumber day) {
  // An early-morning close on the 18th of the day of the 17th gives the 18th; a close on the
  // evening of the 17th gives the next working day after it.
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

}  // namespace

void PrintDayCloseReports(DayNumber day) {
  const std::optional<int> level = FindConfigInt("GAP41");
  // A missing level and a level of -1 both leave the daily report out, as does a country without
  // the automatic one.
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

bool CloseOpenWorkForDayClose(int employee, CloseMode mode) {
  if (!RunDayCloseStage(DayCloseStage::kCloseOpenWork, {.mode = mode, .day = GetLogicDate()})) {
    return false;
  }
  WaitNetworkQueueClear();
  // Unattended modes are always fast; a manual close is fast only by the setting.
  const bool fast = IsConfigOn("GAP42") || mode != CloseMode::kManual;
  // The query runs again after each dialog, so the loop ends when nobody is clocked in any more,
  // and a dialog that returns false stops the day close.
  while (RunQueryInt(kClockedInQuery, 0) > 0) {
    if (!ClockOutDialog(0, fast, mode)) return false;
  }
  // Cashiers follow once everyone has clocked out. The definitions are read again on each turn, so
  // one closed meanwhile is not asked for.
  while (AnyCashierOpen()) {
    if (!CashierCloseDialog(employee, fast, mode)) return false;
  }
  return true;
}

double DaySalesTotal() {
  double total = 0;
  for (const DocumentHeaderRow& header : fdocheader) {
    // Cancelled documents and types that are no sale stay out of the total.
    if (!header.canceled && IsSaleDocumentType(header.doc_type)) total += header.total;
  }
  return total;
}

void StoreDaySalesTotal() { SetDaySalesTotal(GetLogicDate(), DaySalesTotal()); }

void BroadcastDayClose(bool broadcast) {
  if (!broadcast) return;
  // Listening is turned off before the first message goes out, and ListenAgain turns it on again
  // if the close stops later.
  NetSetListening(false);
  SendApiEvent("DAY_CLOSE");
  const std::array<std::uint8_t, 1> warn{static_cast<std::uint8_t>(NetMessageType::kWarnShutdown)};
  NetSendMessage(0, warn);
  // The pause keeps the shutdown warning and the end-of-day message apart.
  DelayMs(kBetweenBroadcastsMs);
  NetSendMessage(-1, EndOfDayMessage());
}

void CloseDay(int employee, CloseMode mode) {
  bool broadcast = false;
  // The common way out: it restores listening only when the broadcast went out, so a close refused
  // early leaves the network alone.
  const auto stop = [&] {
    if (broadcast) ListenAgain();
    LogMessage(LogClass::kFlow, 1, "The day close stopped");
  };
  // Forced modes tell the terminals before anything else; the lower modes wait until the new date
  // is chosen. Either way it is sent once. The comparison relies on the order of the CloseMode
  // values.
  if (mode >= CloseMode::kForced) {
    BroadcastDayClose(true);
    broadcast = true;
  }
  if (mode == CloseMode::kManual && !AskOkCancel("Are you sure you want to close the day?")) {
    return stop();
  }
  if (!RunDayCloseStage(DayCloseStage::kMayClose, {.mode = mode, .day = GetLogicDate()})) {
    return stop();
  }
  if (!CloseOpenWorkForDayClose(employee, mode)) return stop();
  StoreDaySalesTotal();
  // Kept from before SetLogicDate, because the reports after it must still name the day closed.
  const DayNumber day = GetLogicDate();
  const DayClose close{.mode = mode, .day = day};
  if (!RunDayCloseStage(DayCloseStage::kSalesStored, close)) return stop();

  DayNumber new_date = 0;
  if (mode == CloseMode::kManual) {
    const std::optional<DayNumber> chosen = CashierDateUpdateDialog();
    // Leaving the date dialog without a date stops the close while the business date is still the
    // old one.
    if (!chosen) return stop();
    new_date = *chosen;
  } else {
    new_date = UnattendedNewDate(day);
  }
  if (!RunDayCloseStage(DayCloseStage::kDateChosen, close)) return stop();
  if (mode < CloseMode::kForced) {
    BroadcastDayClose(true);
    broadcast = true;
  }
  if (!RunDayCloseStage(DayCloseStage::kTerminalsTold, close)) return stop();
  // Archives first, under the day closed: the reports below read the day from them.
  if (!RunDayCloseStage(DayCloseStage::kArchive, close)) return stop();
  gtrldlvr.Clear();
  if (!gtrldlvr.SaveWholeFile()) return stop();
  // Only kSet lets the close go on; any other result stops it before the reports.
  if (SetLogicDate(new_date) != SetLogicDateResult::kSet) return stop();
  DelayMs(kAfterNewDateMs);
  RunEventReports(ReportEvent::kDayClose, 0, 0, day);
  PrintDayCloseReports(day);
  if (mode == CloseMode::kManual) {
    // The program ends right after this, so the manual close waits here for the printing.
    ShowWarningDialog("System is shut off. Press OK when all printing tasks are done.");
  }
  LogMessage(LogClass::kFlow, 1, "The day is closed");
  ShutdownProgram();
}
