// The overview of the control areas and their sensors, a sensor's parameters, and an area's
// stored history as a list and as a chart.

#include <algorithm>

#include "core/format.h"
#include "core/translation.h"
#include "devices/sensors/sensor_monitoring.h"
#include "devices/sensors/sensor_readings.h"
#include "devices/sensors/sensor_screens.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "screen/widgets/chart.h"
#include "screen/window.h"
#include "tabledb/dictionary/sensors.h"
#include "tabledb/shared_values.h"

namespace {

// The face of the buttons that show only their picture.
constexpr Colour kWhiteFace = 255;

void FillRows(Lista& list, const std::vector<MonitoringRow>& rows) {
  const ListPosition position = list.SavePosition();
  list.Clear();
  for (const MonitoringRow& row : rows) {
    list.AddItem({.text = row.text, .code = row.code, .colour = row.colour});
  }
  list.RestorePosition(position);
}

void FillMeasureTypes(Lista& list, int selected) {
  for (const MeasureType* type : ShownMeasureTypes()) {
    list.AddItem(TranslateText(type->name), type->code);
  }
  if (!list.SelectCode(selected)) list.SelectIndex(0);
}

}  // namespace

// The overview for the type.
void FillAreasMonitoring(int type, Lista& list) { FillRows(list, AreasMonitoringRows(type)); }

// One point of the chart for each stored moment of the interval.
void FillSensorChart(ChartSeries& series, int type, int area, int interval_minutes) {
  const std::vector<HistoryPoint> points = AreaHistory(type, area, interval_minutes);
  const std::vector<std::string> labels = AreaHistoryLabels(points);
  series.Clear();
  for (std::size_t index = 0; index < points.size(); ++index) {
    series.AddPoint(labels[index], true, points[index].value);
  }
}

void FillSensorHistory(Lista& list, int type, int area, int interval_minutes) {
  FillRows(list, AreaHistoryRows(type, area, interval_minutes));
}

void ShowAreasMonitoring() {
  enum Command : CommandCode { kConfigure = 1, kHistory = 3, kType = 4, kInfo = 6, kRows = 15 };
  Window window({1, 1, 61, 50}, TranslateText("Areas monitoring"));
  Lista& list = window.Add<Lista>(
      CellRect{1, 1, 59, 41},
      TranslateText("Status\tarea/sensor\tmeasure\toverflow\tlow limit\thigh limit"), kRows);
  // Columns of their own rather than tab indents, so that the values stand under their heads.
  list.SetColumns({{.stop = 0},
                   {.stop = 4 * 8},
                   {.stop = 26 * 8},
                   {.stop = 37 * 8},
                   {.stop = 46 * 8},
                   {.stop = 53 * 8}});
  Lista& types = window.Add<Lista>(CellRect{1, 43, 23, 6}, TranslateText("Measure type"), kType);
  Botao& info = window.Add<Botao>(CellRect{25, 43, 6, 6}, "", kInfo,
                                  ButtonFace{Icon::kInformation, kWhiteFace});
  window.Add<Botao>(CellRect{32, 43, 13, 6}, TranslateText("View area\\history"), kHistory);
  window.Add<Botao>(CellRect{48, 43, 12, 6}, TranslateText("Configure"), kConfigure);
  FillMeasureTypes(types, GetSharedInt("SENSSHOWTYPE"));

  for (;;) {
    FillAreasMonitoring(static_cast<int>(types.SelectedCode()), list);
    const CommandCode row = list.SelectedCode();
    info.SetEnabled(!list.empty() && (row & kAreaRowBit) == 0 &&
                    std::ranges::any_of(SensorReadings.Rows(), [&](const SensorReadingRow& r) {
                      return r.SensorID == row;
                    }));
    AnnouncedSensorSerial = -1;
    const CommandCode pressed = window.Run({.exitable = true});
    if (ExitRequestEnds()) break;
    if (AnnouncedSensorSerial != -1) list.SelectCode(AnnouncedSensorSerial);
    switch (pressed) {
      case kInfo: ShowSensorInfo(list.SelectedCode()); break;
      case kHistory: ShowAreaMeasures(); break;
      case kConfigure: ShowControlAreas(); break;
      default: break;
    }
  }
  SetSharedInt("SENSSHOWTYPE", types.SelectedCode(), Broadcast::kYes);
}

void ShowSensorInfo(int serial) {
  Window window({10, 8, 40, 33}, TranslateText("Sensor info"));
  Lista& list = window.Add<Lista>(CellRect{1, 1, 38, 31}, TranslateText("Sensor parameters"), 10);
  list.SetColumns({{.stop = 0}, {.stop = 20 * 8}, {.stop = 31 * 8}});
  for (;;) {
    FillRows(list, SensorInfoRows(serial));
    window.Run({.exitable = true});
    if (ExitRequestEnds()) return;
  }
}

void ShowAreaMeasures() {
  enum Command : CommandCode { kArea = 1, kType = 2, kInterval = 3, kGraph = 4 };
  constexpr int kIntervalMinutes[] = {15, 30, 60};
  Window window({2, 4, 58, 48}, TranslateText("Area measures"));
  window.BuildPage(1);
  Lista& history = window.Add<Lista>(
      CellRect{1, 1, 56, 32}, TranslateText("Date\ttime\tvalue\toverflow\tlow limit\ttop limit"));
  history.SetColumns({{.stop = 0},
                      {.stop = 12 * 8},
                      {.stop = 19 * 8},
                      {.stop = 30 * 8},
                      {.stop = 39 * 8},
                      {.stop = 48 * 8}});
  window.BuildPage(2);
  Chart& chart = window.Add<Chart>(CellRect{1, 1, 56, 32}, TranslateText("Sensor values"));
  window.BuildPage(0);
  ChartSeries* series = chart.AddSeries(
      {.style = static_cast<ChartStyle>(std::clamp(GetSharedInt("CHARTTIPO"), 0, 3)),
       .colour = GetSharedInt("CHARTCOR"),
       .colour2 = GetSharedInt("CHARTCOR2"),
       .line_width = 4});
  Lista& interval = window.Add<Lista>(CellRect{1, 34, 21, 6}, TranslateText("Interval"), kInterval);
  interval.AddItem(TranslateText("1 Hour"), 2);
  interval.AddItem(TranslateText("30 min"), 1);
  interval.AddItem(TranslateText("15 min"), 0);
  if (!interval.SelectCode(GetSharedInt("SENSINTERVAL"))) interval.SelectIndex(0);
  Lista& types = window.Add<Lista>(CellRect{1, 41, 21, 6}, TranslateText("Measure type"), kType);
  FillMeasureTypes(types, GetSharedInt("SENSGSHOWTYPE"));
  Lista& areas = window.Add<Lista>(CellRect{24, 34, 23, 13}, TranslateText("Area"), kArea);
  for (const SensorAreaRow& area : sensorarea.Rows()) areas.AddItem(area.name, area.code);
  areas.SelectIndex(0);
  Botao& graph = window.Add<Botao>(CellRect{48, 34, 9, 7}, TranslateText("Graph"), kGraph);
  graph.SetMode(ButtonMode::kToggle);
  window.ShowPage(1);

  bool refill = true;
  for (;;) {
    if (refill) {
      const int type = types.SelectedCode();
      const MeasureType* measure = MeasureTypeOf(type);
      if (measure != nullptr) {
        chart.SetCaption(
            Format("%s (%s)", TranslateText(measure->name), TranslateText(measure->unit)));
      }
      const int code = std::clamp(static_cast<int>(interval.SelectedCode()), 0, 2);
      const int minutes = kIntervalMinutes[code];
      const int area = static_cast<int>(areas.SelectedCode());
      FillSensorChart(*series, type, area, minutes);
      FillSensorHistory(history, type, area, minutes);
    }
    const CommandCode pressed = window.Run({.exitable = true});
    if (ExitRequestEnds()) break;
    refill = pressed == kArea || pressed == kType || pressed == kInterval;
    if (pressed == kGraph) window.ShowPage(graph.down() ? 2 : 1);
  }
  SetSharedInt("SENSINTERVAL", interval.SelectedCode(), Broadcast::kYes);
  SetSharedInt("SENSGSHOWTYPE", types.SelectedCode(), Broadcast::kYes);
}
