// The configuration of the sensors: the control areas and their limits, the sensors of an area,
// and which terminals and printers the alarms reach. Nothing is stored until "OK" of "Control
// areas"; its "Cancel" drops every change made here and in the windows opened from here.

#include <algorithm>
#include <map>

#include "core/format.h"
#include "core/settings.h"
#include "core/translation.h"
#include "devices/printer_list.h"
#include "devices/sensors/sensor_monitoring.h"
#include "devices/sensors/sensor_readings.h"
#include "devices/sensors/sensor_screens.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "screen/window.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/sensors.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/edit_session.h"

void ShowControlAreas() {
  enum Command : CommandCode {
    kOk = 1,
    kCancel = 2,
    kNew = 4,
    kDelete = 5,
    kMin = 6,
    kMax = 7,
    kErase = 8,
    kName = 10,
    kSensors = 11,
    kAlarms = 12,
    kList = 15,
  };
  EditSession edit(sensorarea, arealimit, sensor, gtrlsc01);
  Window window({5, 5, 55, 36}, TranslateText("Control areas"));
  Lista& areas = window.Add<Lista>(CellRect{1, 1, 19, 21}, TranslateText("Areas"), kList);
  TextBox& name = window.Add<TextBox>(CellSpan{21, 1, 33}, TranslateText("Name"),
                                      TextBoxOptions{.code = kName});
  window.Add<Relevo>(CellRect{21, 7, 33, 21});
  // The frame's heading is the list's own caption, which the name box's caption leaves room for.
  Lista& limits = window.Add<Lista>(CellRect{22, 8, 31, 12}, TranslateText("Limits"), kList);
  limits.SetColumns({{.stop = 0}, {.stop = 15 * 8}, {.stop = 23 * 8}});
  TextBox& minimum =
      window.Add<TextBox>(CellSpan{34, 21, 9}, TranslateText("Min"),
                          TextBoxOptions{.format = FieldFormat::kNumber, .code = kMin});
  TextBox& maximum =
      window.Add<TextBox>(CellSpan{44, 21, 9}, TranslateText("Max"),
                          TextBoxOptions{.format = FieldFormat::kNumber, .code = kMax});
  Botao& erase =
      window.Add<Botao>(CellRect{27, 21, 6, 6}, "", kErase, ButtonFace{Icon::kDelete, 255});
  window.Add<Botao>(CellRect{1, 22, 9, 6}, TranslateText("New"), kNew);
  Botao& remove = window.Add<Botao>(CellRect{11, 22, 9, 6}, TranslateText("Delete"), kDelete);
  Botao& sensors = window.Add<Botao>(CellRect{1, 29, 12, 6}, TranslateText("Sensors"), kSensors);
  window.Add<Botao>(CellRect{14, 29, 12, 6}, TranslateText("Alarms"), kAlarms);
  window.Add<Botao>(CellRect{33, 29, 10, 6}, TranslateText("Cancel"), kCancel,
                    ButtonFace{Icon::kCancel});
  window.Add<Botao>(CellRect{44, 29, 10, 6}, TranslateText("OK"), kOk, ButtonFace{Icon::kOk});

  std::optional<int> chosen_area;
  int chosen_type = -1;
  for (;;) {
    areas.Clear();
    for (const SensorAreaRow& row : sensorarea.Rows()) areas.AddItem(row.name, row.code);
    if (!chosen_area || !areas.SelectCode(*chosen_area)) areas.SelectIndex(0);
    const int area = areas.empty() ? -1 : areas.SelectedCode();
    chosen_area = area;
    name.SetText(area < 0 ? std::string() : sensorarea.RowOrEmpty(area).name);
    limits.Clear();
    for (const MeasureType* type : ShownMeasureTypes()) {
      const std::optional<AreaLimitRow> limit = arealimit.FindByKey(area, type->code);
      limits.AddItem(limit ? Format("%s\t%0.*f\t%0.*f", TranslateText(type->name), type->decimals,
                                    limit->min, type->decimals, limit->max)
                           : TranslateText(type->name),
                     type->code);
    }
    if (!limits.SelectCode(chosen_type)) limits.SelectIndex(0);
    chosen_type = limits.SelectedCode();
    const MeasureType* type = MeasureTypeOf(chosen_type);
    const std::optional<AreaLimitRow> limit = arealimit.FindByKey(area, chosen_type);
    if (limit && type != nullptr) {
      minimum.SetNumber(limit->min, type->decimals);
      maximum.SetNumber(limit->max, type->decimals);
    } else {
      minimum.SetText("");
      maximum.SetText("");
    }
    erase.SetEnabled(limit.has_value());
    remove.SetEnabled(area >= 0);
    sensors.SetEnabled(area >= 0);

    const CommandCode pressed = window.Run();
    if (ExitRequested()) {
      // Only OK and Cancel leave the window: a request to leave drops the changes.
      edit.Cancel();
      return;
    }
    chosen_area = areas.empty() ? std::optional<int>() : std::optional<int>(areas.SelectedCode());
    chosen_type = limits.SelectedCode();
    const int selected_area = chosen_area.value_or(-1);
    switch (pressed) {
      case kNew: {
        const std::optional<int> code = sensorarea.NewKey();
        if (!code) break;
        static_cast<void>(sensorarea.Insert({.code = *code, .name = TranslateText("New area")}));
        chosen_area = *code;
        break;
      }
      case kDelete:
        if (selected_area < 0) break;
        if (std::ranges::any_of(sensor.Rows(), [&](const SensorRow& row) {
              return row.areacode == selected_area;
            })) {
          ShowErrorDialog(ErrorType::kDatabase,
                          TranslateText("There are still sensors using this area. You must "
                                        "delete them first."));
        } else if (AskOkCancel(TranslateText("Are you sure you want to delete this area?"))) {
          static_cast<void>(sensorarea.Erase(SensorAreaRow{.code = selected_area}));
        }
        break;
      case kMin:
      case kMax:
        if (selected_area < 0) break;
        static_cast<void>(arealimit.InsertOrUpdate(
            SensorAreaLimit(selected_area, chosen_type, minimum.GetNumber(), maximum.GetNumber(),
                            pressed == kMin)));
        break;
      case kErase:
        static_cast<void>(
            arealimit.Erase(AreaLimitRow{.areacode = selected_area, .type = chosen_type}));
        break;
      case kName:
        if (selected_area < 0) break;
        static_cast<void>(sensorarea.Update({.code = selected_area, .name = name.text()}));
        break;
      case kSensors:
        if (selected_area >= 0) ShowAreaSensors(selected_area);
        break;
      case kAlarms: ShowSensorAlarmSettings(); break;
      case kOk:
        // The four tables are stored together.
        if (edit.Commit()) return;
        break;
      case kCancel: edit.Cancel(); return;
      default: break;
    }
  }
}

void ShowAreaSensors(int area) {
  enum Command : CommandCode { kNew = 4, kDelete = 5, kFields = 10, kList = 11, kChangeArea = 33 };
  Window window({6, 4, 50, 24}, TranslateText("Sensors"));
  Lista& list = window.Add<Lista>(CellRect{1, 1, 18, 22}, TranslateText("Sensors"), kList);
  TextBox& name = window.Add<TextBox>(CellSpan{20, 1, 29}, TranslateText("Name"),
                                      TextBoxOptions{.code = kFields});
  TextBox& serial =
      window.Add<TextBox>(CellSpan{20, 8, 29}, TranslateText("Activation code"),
                          TextBoxOptions{.format = FieldFormat::kInteger, .code = kFields});
  CheckBox& disabled =
      window.Add<CheckBox>(CellSpan{20, 13, 29}, TranslateText("Disable sensor"), kFields);
  window.Add<Botao>(CellRect{20, 17, 9, 6}, TranslateText("Change\\Area"), kChangeArea);
  window.Add<Botao>(CellRect{30, 17, 9, 6}, TranslateText("New"), kNew);
  Botao& remove = window.Add<Botao>(CellRect{40, 17, 9, 6}, TranslateText("Delete"), kDelete);

  std::optional<int> chosen;
  for (;;) {
    list.Clear();
    for (const SensorRow& row : sensor.Rows()) {
      if (row.areacode == area) list.AddItem(row.name, row.code);
    }
    if (!chosen || !list.SelectCode(*chosen)) list.SelectIndex(0);
    const std::optional<SensorRow> current =
        list.empty() ? std::nullopt : sensor.FindByKey(list.SelectedCode());
    name.SetText(current ? current->name : "");
    serial.SetText(current ? std::to_string(current->serial) : "");
    disabled.SetChecked(current && current->state != 0);
    remove.SetEnabled(current.has_value());

    const CommandCode pressed = window.Run({.exitable = true});
    if (ExitRequestEnds()) return;
    chosen = list.empty() ? std::optional<int>() : std::optional<int>(list.SelectedCode());
    const std::optional<SensorRow> selected =
        chosen ? sensor.FindByKey(*chosen) : std::optional<SensorRow>();
    switch (pressed) {
      case kNew: {
        const int code = AskSensorActivationCode();
        if (code == -1) break;
        const std::vector<SensorRow> rows = sensor.Rows();
        const auto same = std::ranges::find(rows, code, &SensorRow::serial);
        if (same != rows.end()) {
          ShowErrorDialog(ErrorType::kDatabase,
                          TranslateText("Code already used for sensor %s.", same->name));
          break;
        }
        const std::optional<int> key = sensor.NewKey();
        if (!key) break;
        static_cast<void>(sensor.Insert({.code = *key,
                                         .name = TranslateText("New sensor"),
                                         .serial = code,
                                         .areacode = area,
                                         .state = 0}));
        chosen = *key;
        break;
      }
      case kDelete:
        if (selected &&
            AskOkCancel(TranslateText("Are you sure you want to delete this sensor?"))) {
          static_cast<void>(sensor.Erase(*selected));
        }
        break;
      case kFields:
        if (!selected) break;
        static_cast<void>(sensor.Update({.code = selected->code,
                                         .name = name.text(),
                                         .serial = serial.GetInt(),
                                         .areacode = selected->areacode,
                                         .state = disabled.checked() ? 1 : 0}));
        break;
      case kChangeArea:
        if (selected) {
          const int moved_to = AskControlArea(selected->areacode);
          if (moved_to >= 1) {
            SensorRow row = *selected;
            row.areacode = moved_to;
            static_cast<void>(sensor.Update(row));
          }
        }
        break;
      default: break;
    }
  }
}

int AskSensorActivationCode() {
  enum Command : CommandCode { kCode = 1, kCancel = 2 };
  Window window({10, 14, 45, 11}, TranslateText("Activation Code"));
  window.Add<Texto>(CellPoint{1, 1},
                    TranslateText("Write the sensor activation code or press the button on the "
                                  "sensor"));
  TextBox& code =
      window.Add<TextBox>(CellSpan{4, 5, 26}, TranslateText("Activation code"),
                          TextBoxOptions{.format = FieldFormat::kInteger, .code = kCode});
  window.Add<Botao>(CellRect{34, 4, 10, 6}, TranslateText("Cancel"), kCancel,
                    ButtonFace{Icon::kCancel});
  AnnouncedSensorSerial = -1;
  for (;;) {
    const CommandCode pressed = window.Run({.exitable = true});
    // A reading wakes the window: a sensor whose button was pressed names itself.
    if (AnnouncedSensorSerial != -1) {
      ExitRequestEnds();
      return AnnouncedSensorSerial;
    }
    if (ExitRequestEnds()) return -1;
    if (pressed == kNoCommand) continue;
    return pressed == kCode ? code.GetInt() : -1;
  }
}

int AskControlArea(int current_area) {
  enum Command : CommandCode { kChange = 1, kList = 11 };
  Window window({16, 10, 31, 24}, TranslateText("Change To Control Area"));
  Lista& list = window.Add<Lista>(CellRect{1, 1, 18, 22}, TranslateText("Areas"), kList);
  for (const SensorAreaRow& row : sensorarea.Rows()) list.AddItem(row.name, row.code);
  if (!list.SelectCode(current_area)) list.SelectIndex(0);
  window.Add<Botao>(CellRect{20, 1, 10, 6}, TranslateText("Change\\aArea"), kChange);
  for (;;) {
    const CommandCode pressed = window.Run({.exitable = true});
    if (ExitRequestEnds()) return -1;
    if (pressed == kChange) return list.empty() ? -1 : list.SelectedCode();
  }
}

void ShowSensorAlarmSettings() {
  enum Command : CommandCode { kTerminals = 1, kPrinters = 2, kTerminalMark = 3, kPrinterMark = 4 };
  Window window({8, 8, 47, 23}, TranslateText("Alarm settings"));
  Lista& terminals =
      window.Add<Lista>(CellRect{1, 1, 19, 21}, TranslateText("Terminal"), kTerminals);
  Lista& printers = window.Add<Lista>(CellRect{27, 1, 19, 21}, TranslateText("Printer"), kPrinters);
  Botao& terminal_mark =
      window.Add<Botao>(CellRect{20, 1, 6, 10}, "", kTerminalMark, ButtonFace{Icon::kMarkAll});
  Botao& printer_mark =
      window.Add<Botao>(CellRect{21, 12, 6, 10}, "", kPrinterMark, ButtonFace{Icon::kMarkAll});
  terminals.AttachMarkButton(terminal_mark);
  printers.AttachMarkButton(printer_mark);
  const auto marked = [](std::string_view key, int owner) {
    const std::optional<ConfigKeyRow> row = gtrlsc01.FindByKey(owner, std::string(key));
    return row && row->valor != 0;
  };
  for (const TerminalRow& row : gtrltpos.Rows()) {
    terminals.AddItem(row.mpos_nome, row.mpos_codg);
    terminals.SetMarkedByCode(row.mpos_codg, marked("OPSNSW", row.mpos_codg));
  }
  terminals.SelectCode(POSTO);
  for (const ListedDevice& printer : ListDevicePrinters(PrinterListing::kTicketPrinters)) {
    printers.AddItem(printer.name, printer.number);
    printers.SetMarkedByCode(printer.number, marked("OPSNSP", printer.number));
  }
  printers.SelectIndex(0);
  for (;;) {
    const CommandCode pressed = window.Run({.exitable = true});
    if (ExitRequestEnds()) break;
    if (pressed == kTerminalMark) terminals.MarkFromButton();
    if (pressed == kPrinterMark) printers.MarkFromButton();
  }
  // Into the edit session of "Control areas".
  for (const ListItem& item : terminals.items()) {
    static_cast<void>(gtrlsc01.InsertOrUpdate(ConfigKeyRow{
        static_cast<int>(item.code), "OPSNSW", "", terminals.IsMarkedByCode(item.code) ? 1 : 0}));
  }
  for (const ListItem& item : printers.items()) {
    static_cast<void>(gtrlsc01.InsertOrUpdate(ConfigKeyRow{
        static_cast<int>(item.code), "OPSNSP", "", printers.IsMarkedByCode(item.code) ? 1 : 0}));
  }
}
