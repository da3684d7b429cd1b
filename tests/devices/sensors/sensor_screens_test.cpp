/*
 * Tests the sensor screens and the functions that compute their rows: area monitoring, limits,
 * history, control areas, activation code and alarm settings. The screen tests run the screen
 * function under an Operator, which finds windows by their text, presses buttons and keys, and
 * injects readings while the screen is open. The other tests call the row, limit and history
 * functions directly. Readings and alarm states are global tables that the fixture clears, and it
 * gives one area a sensor and limits of 0 to 10 while the other stays empty.
 */
#include "devices/sensors/sensor_screens.h"

#include <gmock/gmock.h>

#include "core/clock.h"
#include "devices/sensors/sensor_measures.h"
#include "devices/sensors/sensor_monitoring.h"
#include "devices/sensors/sensor_readings.h"
#include "screen/input.h"
#include "screen/widgets.h"
#include "support/device_site.h"
#include "support/operator.h"
#include "support/queued_texts.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/sensors.h"
#include "tabledb/edit_session.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr int kFridge = 12;
// The text by which the operator finds the monitoring list: its column headings run together with
// blanks.
constexpr const char* kOverview = "Status area/sensor measure overflow low limit high limit";

class SensorScreens : public DeviceSite {
 protected:
  SensorScreens() {
    SensorReadings.Clear();
    SensorAlarmState.Clear();
    EXPECT_TRUE(sensorarea.Insert({.code = 1, .name = "Kitchen"}));
    EXPECT_TRUE(sensorarea.Insert({.code = 2, .name = "Bar"}));
    EXPECT_TRUE(sensor.Insert({.code = 1, .name = "Fridge", .serial = kFridge, .areacode = 1}));
    EXPECT_TRUE(
        arealimit.Insert({.areacode = 1, .type = kTemperatureMeasure, .min = 0, .max = 10}));
  }
  static const MeasureType& Temperature() { return *MeasureTypeOf(kTemperatureMeasure); }
  // A glyph in a list text is an at sign followed by one byte holding the glyph's number.
  static std::string Glyph(int glyph) { return std::string{'@', static_cast<char>(glyph)}; }
};

TEST_F(SensorScreens, AnAreaNearItsLimitAndBeyondIt) {
  // 9.6 lies inside the limits of 0 to 10 but only 0.4 from the upper one, which is close enough
  // for the warning glyph and colour.
  ProcessSensorMeasure(kTemperatureMeasure, kFridge, 9.6);
  Operator manager([] { ShowAreasMonitoring(); });
  ASSERT_TRUE(manager.Shows("Areas monitoring"));
  const Lista* list = dynamic_cast<const Lista*>(manager.Find(kOverview));
  ASSERT_NE(list, nullptr) << manager.Sees();
  // The areas by name, each followed by its sensors.
  ASSERT_EQ(list->size(), 3);
  EXPECT_EQ(list->ItemAt(0)->text, Glyph(85) + "\tBar\tno data\t");
  EXPECT_EQ(list->ItemAt(1)->text, Glyph(86) + "\tKitchen\t9.60 C\t\t0.00\t10.00");
  EXPECT_EQ(list->ItemAt(1)->colour, 210);
  // Area codes and sensor serials share the code field of the list, so an area row carries an
  // extra bit that marks it as an area; a sensor row holds the bare serial.
  EXPECT_EQ(list->ItemAt(1)->code, 1 | kAreaRowBit);
  EXPECT_EQ(list->ItemAt(2)->text, "\t" + Glyph(23) + "Fridge\t9.60");
  EXPECT_EQ(list->ItemAt(2)->code, kFridge);

  // A reading refreshes the window.
  manager.Do([] { ProcessSensorMeasure(kTemperatureMeasure, kFridge, 10.2); });
  // Looks the list up again instead of trusting the earlier pointer, as the refresh may have
  // rebuilt the window.
  list = dynamic_cast<const Lista*>(manager.Find(kOverview));
  ASSERT_NE(list, nullptr);
  // The overflow column is filled only beyond a limit: 10.20 - 10.00 = 0.20.
  EXPECT_EQ(list->ItemAt(1)->text, Glyph(87) + "\tKitchen\t10.20 C\t0.20\t0.00\t10.00");
  EXPECT_EQ(list->ItemAt(1)->colour, 180);
  manager.PressKey(key::kEscape);
  EXPECT_TRUE(manager.Finished());
}

TEST_F(SensorScreens, TheAreaRowFollowsTheLimitsAndTheData) {
  // Glyph 85 is for values well inside the limits, 86 for those near either end, such as 9.6 and
  // 0.2, and 87 for those beyond. Limits of 0 and 0 count as none, so even 99 gets 85. Missing
  // data gets 87 where limits exist and 85 where they do not.
  const struct {
    double value;
    bool has_data;
    double min, max;
    int glyph;
  } cases[] = {
      {9.6, true, 0, 10, 86}, {5.0, true, 0, 10, 85}, {10.2, true, 0, 10, 87},
      {0.2, true, 0, 10, 86}, {-1, true, 0, 10, 87},  {0, false, 0, 10, 87},
      {0, false, 0, 0, 85},   {99, true, 0, 0, 85},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatAreaStatusRow(Temperature(), "A", c.value, c.has_data, c.min, c.max).glyph,
              c.glyph)
        << c.value << " " << c.min << ".." << c.max;
  }
  EXPECT_EQ(FormatAreaStatusRow(Temperature(), "A", 0, false, 0, 10).text,
            Glyph(87) + "\tA\tno data\t\t0.00\t10.00");

  // Readings older than two minutes are no data.
  ProcessSensorMeasure(kTemperatureMeasure, kFridge, 4);
  // One second more than two minutes makes the reading too old. Row 1 is the kitchen, as the bar
  // sorts before it and has no sensors.
  clock.AdvanceMs(121'000);
  EXPECT_THAT(AreasMonitoringRows(kTemperatureMeasure)[1].text, HasSubstr("no data"));
}

TEST_F(SensorScreens, LimitsAreHeldWithinTheTypeAndTheEditedOneWins) {
  // The last argument tells which limit was edited. With true the minimum stands and the maximum
  // is lifted to it, so 20 and 10 become 20 and 20; with false the maximum stands and the minimum
  // drops to 10. The type's own range applies as well: -300 becomes -274, and a humidity of 150
  // becomes 100.
  EXPECT_EQ(SensorAreaLimit(1, kTemperatureMeasure, -300, 10, true).min, -274);
  const AreaLimitRow raised = SensorAreaLimit(1, kTemperatureMeasure, 20, 10, true);
  EXPECT_EQ(raised.max, 20);
  const AreaLimitRow lowered = SensorAreaLimit(1, kTemperatureMeasure, 20, 10, false);
  EXPECT_EQ(lowered.min, 10);
  EXPECT_EQ(SensorAreaLimit(1, kHumidityMeasure, 0, 150, false).max, 100);
}

TEST_F(SensorScreens, TheHourlyHistoryShowsOnlyFullHoursAndNamesEachDay) {
  // The measures fall at 23:00, 23:15, 00:00 and 00:30, across midnight, so that the labels must
  // name two days.
  const std::int64_t day = MakeSeconds(DateToDayNumber({2026, 3, 14}), {23, 0, 0});
  int code = 0;
  for (const std::int64_t at : {day, day + 900, day + 3600, day + 3600 + 1800}) {
    // Two measures share each time, with equal counts of 2: the point shows their average, (4 + 6)
    // / 2 = 5, and the sum of the counts, 4.
    for (const double value : {4.0, 6.0}) {
      ASSERT_TRUE(measure.Insert({.sensorcode = ++code,
                                  .devicecode = 1,
                                  .areacode = 1,
                                  .timestamp = at,
                                  .type = 0,
                                  .value = value,
                                  .count = 2}));
    }
  }
  const std::vector<HistoryPoint> hourly = AreaHistory(kTemperatureMeasure, 1, 60);
  // A step keeps only the times that fall on it: 60 minutes leaves 23:00 and 00:00, 30 adds 00:30,
  // and 15 adds 23:15 as well.
  ASSERT_EQ(hourly.size(), 2u);
  EXPECT_EQ(hourly[0].value, 5);
  EXPECT_EQ(hourly[0].count, 4);
  EXPECT_THAT(AreaHistoryLabels(hourly), ElementsAre("14 23:00", "15 00:00"));
  EXPECT_EQ(AreaHistory(kTemperatureMeasure, 1, 30).size(), 3u);
  EXPECT_EQ(AreaHistory(kTemperatureMeasure, 1, 15).size(), 4u);
  EXPECT_THAT(
      AreaHistoryRows(kTemperatureMeasure, 1, 60),
      ElementsAre(testing::Field(&MonitoringRow::text, "14/03/2026\t23:00\t5.00C\t\t0.00\t10.00"),
                  testing::_));
}

TEST_F(SensorScreens, AnAreaWithSensorsIsNotDeletedAndCancelDropsEveryChange) {
  Operator manager([] { ShowControlAreas(); });
  manager.Choose("Kitchen").Press("Delete");
  EXPECT_TRUE(
      manager.Shows("There are still sensors using this area. You must delete them first."));
  manager.Press("OK");
  manager.Press("New");
  // The new area is in the table as soon as the button is pressed, so Cancel has to take it out
  // again.
  EXPECT_EQ(sensorarea.size(), 3);
  manager.Press("Cancel");
  EXPECT_TRUE(manager.Finished());
  EXPECT_EQ(sensorarea.size(), 2) << "the new area is dropped";
  EXPECT_TRUE(sensorarea.FindByKey(1));
}

TEST_F(SensorScreens, TheSensorsButtonAnswersTheActivationCode) {
  // The check runs once the dialog has returned. A state reading from any sensor closes it, and
  // the serial of that sensor, 77, is the answer.
  Operator manager([] { EXPECT_EQ(AskSensorActivationCode(), 77); });
  ASSERT_EQ(manager.Title(), "Activation Code");
  manager.Do([] { ProcessSensorMeasure(kSensorStateMeasure, 77, 1); });
  EXPECT_TRUE(manager.Finished());
}

TEST_F(SensorScreens, TheAlarmSettingsMarkTerminalsAndPrinters) {
  ASSERT_TRUE(SetConfigInt("OPSNSW", 1, 1));
  Operator manager([] {
    // The session is opened before the screen and committed after it closes, so the unmarking is
    // in the table when it is read below.
    EditSession edit(gtrlsc01);
    ShowSensorAlarmSettings();
    EXPECT_TRUE(edit.Commit());
  });
  ASSERT_EQ(manager.Title(), "Alarm settings");
  manager.Choose("Bar").PressCode(3);
  manager.PressKey(key::kEscape);
  EXPECT_TRUE(manager.Finished());
  EXPECT_EQ(gtrlsc01.RowOrEmpty(1, std::string("OPSNSW")).valor, 0) << "unmarked";
}

}  // namespace
