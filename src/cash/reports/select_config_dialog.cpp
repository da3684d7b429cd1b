/*
 * Runs the window that keeps one report's saved configurations. The tree loaded from the report's
 * path backs the list, and a row's code leads back to a child of that tree. New, Edit and Delete
 * work on scratch data first and then go through one save step, which has the stored tree changed
 * and refills the list. Edit and Delete find their target there by key, since places may have
 * shifted. Print hands the chosen configuration's data to the report run and leaves the window
 * open.
 */
#include "cash/reports/select_config_dialog.h"

#include <algorithm>
#include <functional>

#include "cash/reports/report_configurations.h"
#include "cash/reports/report_definition.h"
#include "cash/reports/report_files.h"
#include "cash/reports/report_parameters_dialog.h"
#include "cash/reports/report_run.h"
#include "core/error_queue.h"
#include "core/translation.h"
#include "devices/device_lists_screen.h"
#include "printing/system_printer.h"
#include "screen/entry_dialog.h"
#include "screen/keys.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "shop/business_day.h"

namespace {

// A list answers its own code, so that choosing an item is never taken for a button.
enum Command : CommandCode { kEdit = 1, kNew = 2, kDelete = 3, kPrint = 4, kChoice = 5 };
// A row's code is its configuration's place in the file, times 16, plus 15.
constexpr CommandCode kRowStep = 16;
// Keeps row codes clear of the button codes 1 to 5: the lowest row code, for place 0, is 15.
constexpr CommandCode kRowPart = 15;
constexpr int kLongestName = 128;

CommandCode RowCode(int index) { return index * kRowStep + kRowPart; }

void FillConfigurationList(Lista& list, const SMLnode& configurations) {
  const ListPosition position = list.SavePosition();
  list.Clear();
  // The index also counts the skipped configurations, so a code still gives the place in the file.
  // With place 1 skipped, places 0 and 2 get the codes 15 and 47.
  for (int index = 0; index < configurations.ChildCount(); ++index) {
    const SMLnode& configuration = *configurations.Child(index);
    if (IsXmlRpcConfiguration(configuration)) continue;
    list.AddItem(ReportConfigurationName(configuration), RowCode(index));
  }
  list.RestorePosition(position);
}

// The configuration of the selected row; null without one.
SMLnode* SelectedConfiguration(const Lista& list, SMLnode& configurations) {
  if (list.SelectedItem() == nullptr) return nullptr;
  // Whole division drops the added 15: 47 / 16 gives place 2.
  return configurations.Child(static_cast<int>(list.SelectedCode() / kRowStep));
}

}  // namespace

void SelectReportConfigDialog(const SMLnode& report, std::string_view report_path,
                              DayNumber first_day, DayNumber last_day, int printer) {
  // Settled once, because printing overwrites first_day with the date from the field. Later passes
  // of the loop must still read the fields again.
  const bool asks_run = first_day < 0;
  Window window({0, 0, 44, asks_run ? 36 : 29}, "Select Config");
  window.Centre();
  Lista list(window, {1, 1, 29, 27}, "Config", kChoice);
  Botao edit(window, {31, 1, 12, 6}, "Edit", kEdit);
  Botao add(window, {31, 8, 12, 6}, "New", kNew);
  Botao remove(window, {31, 15, 12, 6}, "Delete", kDelete);
  Botao print(window, {31, 22, 12, 6}, "Print", kPrint, {Icon::kPrint}, key::kF2);
  Lista printers(window, {1, 29, 20, 6}, "Printer", kChoice);
  TextBox first(window, {22, 29, 10}, "Initial Date", {.format = FieldFormat::kDate});
  TextBox last(window, {33, 29, 10}, "Final Date", {.format = FieldFormat::kDate});
  if (asks_run) {
    ListDevicePrinters(printers, PrinterListing::kTicketPrinters);
    printers.SelectCode(GetSystemPrinter());
    first.SetDate(GetLogicDate());
    last.SetDate(GetLogicDate());
  } else {
    printers.SetVisible(false);
    first.SetVisible(false);
    last.SetVisible(false);
  }

  // Each change is written into the file as it is then, so that what the report server or
  // another terminal saved meanwhile stays; the list then shows the file.
  SMLnode configurations = LoadReportConfigurations(report_path);
  const auto save = [&](const std::function<void(SMLnode & stored)>& change) {
    if (!UpdateReportConfigurations(report_path, configurations, change)) {
      ShowErrorDialog(ErrorType::kFile,
                      TranslateText("Writing file: %s", ReportConfigurationPath(report_path)));
    }
    FillConfigurationList(list, configurations);
  };
  FillConfigurationList(list, configurations);
  for (;;) {
    const bool listed = !list.empty();
    edit.SetEnabled(listed);
    remove.SetEnabled(listed);
    print.SetEnabled(listed);
    // Pulls the final date up to the initial one before the window is run again.
    if (last.GetDate() < first.GetDate()) last.SetDate(first.GetDate());
    const CommandCode pressed = window.Run({.exitable = true});
    if (ExitRequested()) {
      ClearEscape();
      return;
    }
    // Handled before the selection is looked up, so that it also works on an empty list.
    if (pressed == kNew) {
      const std::string name = AskText("Configuration Name", kLongestName);
      if (name.empty()) continue;
      // The new configuration is built in a tree of its own, so leaving the parameters dialog
      // without kOk writes nothing.
      SMLnode made("config");
      SMLnode& added = AddReportConfiguration(made, name);
      if (ReportParametersDialog(report, ReportConfigurationData(added)) != ReportDataAnswer::kOk) {
        continue;
      }
      save([&](SMLnode& stored) { stored.AddChild(added); });
      // The row to select is taken from the last place: with three configurations in the tree it
      // is 2 * 16 + 15 = 47.
      list.SelectCode(RowCode(configurations.ChildCount() - 1));
      continue;
    }
    SMLnode* configuration = SelectedConfiguration(list, configurations);
    if (configuration == nullptr) continue;
    // The key is taken before any dialog or save, because the change is applied to the stored
    // tree, where this pointer means nothing.
    const ReportConfigurationKey key = KeyOfReportConfiguration(configurations, *configuration);
    switch (pressed) {
      case kDelete:
        if (!AskOkCancel("Are you sure you want to delete this configuration?")) break;
        save([&](SMLnode& stored) {
          // If the configuration is already gone from the stored tree, there is nothing to remove
          // and the list is just refreshed.
          if (SMLnode* deleted = FindReportConfiguration(stored, key)) stored.RemoveChild(deleted);
        });
        break;
      case kEdit: {
        // Editing a copy leaves the listed configuration as it was when the dialog is not
        // confirmed.
        SMLnode edited = *configuration;
        if (ReportParametersDialog(report, ReportConfigurationData(edited)) !=
            ReportDataAnswer::kOk) {
          break;
        }
        // One deleted meanwhile elsewhere comes back with what was chosen here.
        save([&](SMLnode& stored) {
          SMLnode* found = FindReportConfiguration(stored, key);
          if (found == nullptr) found = &stored.AddChild(SMLnode());
          *found = edited;
        });
        break;
      }
      case kPrint:
        if (asks_run) {
          first_day = first.GetDate();
          last_day = last.GetDate();
          printer = static_cast<int>(printers.SelectedCode());
        }
        // The date fields may have changed since the loop last aligned them, so the end is raised
        // here too: days 10 to 8 run as 10 to 10.
        static_cast<void>(RunReport(&report, ReportConfigurationData(*configuration), first_day,
                                    std::max(first_day, last_day), printer));
        break;
      default: break;
    }
  }
}

void OpenReportAndSelectConfig(std::string_view report_path, DayNumber first_day,
                               DayNumber last_day, int printer) {
  const SMLnode report = LoadReportFile(report_path);
  // Declared after the report it is built from, so it is also destroyed before it, and it lasts
  // until the window closes.
  const ReportDictionaryScope dictionary(report);
  SelectReportConfigDialog(report, report_path, first_day, last_day, printer);
}
