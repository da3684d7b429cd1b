/*
 * Tests what happens to a sensor reading after it leaves the network: it updates the table of last
 * readings and statistics, may raise or end an alarm, and is averaged into the measure table at
 * each quarter hour. Most tests push readings through Receive, which packs them into a message
 * just as the network would deliver them, and then look at the queued texts, the alarm state or
 * the stored rows. The readings, the alarm states and the announced serial are global, so the
 * fixture resets them before each test. The timing tests set the clock themselves, as the quarter
 * hour and the age of a reading decide the result.
 */
#include "devices/sensors/sensor_measures.h"

#include <gmock/gmock.h>

#include "core/clock.h"
#include "devices/device_network.h"
#include "devices/sensors/measure_types.h"
#include "devices/sensors/sensor_alarms.h"
#include "devices/sensors/sensor_readings.h"
#include "devices/transceiver_firmware.h"
#include "support/device_site.h"
#include "support/queued_texts.h"
#include "tabledb/config_keys.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kFridge = 12;   // Serial of the fridge's sensor, in area 1.
constexpr int kCellar = 13;   // In area 2, which has no limits.
constexpr int kLoose = 14;    // In no area.
constexpr int kUnknown = 99;  // Not in the table.

class SensorMeasures : public DeviceSite {
 protected:
  SensorMeasures() {
    // These globals outlive a test. An alarm left standing would keep the next test from seeing it
    // raised, since a text is queued only when an alarm starts.
    SensorReadings.Clear();
    SensorAlarmState.Clear();
    AnnouncedSensorSerial = -1;
    EXPECT_TRUE(sensorarea.Insert({.code = 1, .name = "Kitchen"}));
    EXPECT_TRUE(sensorarea.Insert({.code = 2, .name = "Cellar"}));
    EXPECT_TRUE(sensor.Insert({.code = 1, .name = "Fridge", .serial = kFridge, .areacode = 1}));
    EXPECT_TRUE(sensor.Insert({.code = 2, .name = "Wine", .serial = kCellar, .areacode = 2}));
    EXPECT_TRUE(sensor.Insert({.code = 3, .name = "Door", .serial = kLoose}));
    EXPECT_TRUE(arealimit.Insert({.areacode = 1, .type = kTemperatureMeasure, .min = 0, .max = 5}));
    // Turns the alarm dialog on for this terminal; with 0 here the alarms would queue no text and
    // most tests below would see nothing.
    EXPECT_TRUE(SetConfigInt("OPSNSW", 1, POSTO));
    DiscardQueuedMessages();
  }
  // Stops the timer that one of the tests starts, so it cannot fire on the clock of a later test.
  ~SensorMeasures() override { StopSensorTimer(); }

  // As the network's queue hands the message on.
  static void Receive(int serial, int type, double value) {
    OnSensorData(SensorDataMessage({.serial = serial, .device = 1, .type = type, .value = value}));
  }
  static int Alarms(int type, int serial) {
    // A sensor without an alarm row reads as 0, the same as one whose alarms have all ended.
    return SensorAlarmState.RowOrEmpty(type, serial).State;
  }
};

// The excess is measured from the last reading: 8 against a maximum of 5 gives 3.00, and the 7
// before it only counts as the first of the two.
TEST_F(SensorMeasures, TwoReadingsBeyondALimitRaiseOneAlarmUntilTheyComeBack) {
  Receive(kFridge, kTemperatureMeasure, 7);
  EXPECT_THAT(TakeQueuedTexts(), IsEmpty()) << "one reading is not enough";
  Receive(kFridge, kTemperatureMeasure, 8);
  const std::optional<QueuedMessage> raised = TakeQueuedMessage();
  ASSERT_TRUE(raised);
  EXPECT_EQ(raised->error, ErrorType::kHardware) << "a \"Hardware Error\" dialog";
  EXPECT_EQ(raised->text,
            "Fridge: out of maximum limit measuring Temperature, exceeded by 3.00C (max: 5.00C)");
  EXPECT_THAT(TakeQueuedTexts(), IsEmpty()) << "one dialog";
  Receive(kFridge, kTemperatureMeasure, 8);
  EXPECT_THAT(TakeQueuedTexts(), IsEmpty()) << "raised once, as it starts";

  Receive(kFridge, kTemperatureMeasure, 5);  // Exactly the limit is inside it.
  EXPECT_EQ(Alarms(kTemperatureMeasure, kFridge), 0);
  // The same rule holds below the minimum: -1 is the first reading beyond it, and -2 raises the
  // alarm with an excess of 2.00 under 0.
  Receive(kFridge, kTemperatureMeasure, -1);
  Receive(kFridge, kTemperatureMeasure, -2);
  EXPECT_THAT(TakeQueuedTexts(),
              ElementsAre("Fridge: out of minimum limit measuring Temperature, exceeded by 2.00C "
                          "(min: 0.00C)"));
  // The state equals this one bit, so the earlier alarm above the maximum has left nothing behind.
  EXPECT_EQ(Alarms(kTemperatureMeasure, kFridge), static_cast<int>(SensorAlarmBit::kBelowMinimum));

  // A sensor without an area, or in an area without limits, is never beyond one.
  for (const int serial : {kCellar, kLoose, kUnknown}) {
    // Two readings each, as one alone would raise no limit alarm even where limits exist.
    for (const double value : {100, 200}) Receive(serial, kTemperatureMeasure, value);
  }
  EXPECT_THAT(TakeQueuedTexts(), IsEmpty());
}

TEST_F(SensorMeasures, TheDialogIsShownOnlyWhereOpsnswSaysSoAndPrintedOnTheAlarmPrinters) {
  std::vector<std::pair<int, std::vector<std::string>>> printed;
  // The callback fills printed by reference, so printed is declared first and outlives the
  // registration.
  const SensorAlarmPrintingRegistration printing{
      {.print = [&](int printer, const std::vector<std::string>& lines) {
        printed.emplace_back(printer, lines);
      }}};
  ASSERT_TRUE(SetConfigInt("OPSNSW", 0, POSTO));
  // The setting is kept per printer: printer 2 has a value other than 0 and printer 4 has 0, so
  // just one print is expected, on printer 2.
  ASSERT_TRUE(SetConfigInt("OPSNSP", 3, 2));
  ASSERT_TRUE(SetConfigInt("OPSNSP", 0, 4));
  // A low battery raises its alarm at the first reading, unlike a limit, which takes two in a row.
  Receive(kFridge, kBatteryMeasure, 2.9);
  EXPECT_THAT(TakeQueuedTexts(), IsEmpty());
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0].first, 2);
  EXPECT_THAT(printed[0].second, ElementsAre("Sensor Fridge: battery not OK"));

  // A long text is wrapped to the ticket's thirty characters.
  printed.clear();
  // With a maximum of 5, the second reading raises the alarm. Its text is far longer than thirty
  // characters and so needs several lines, none of which may be wider than the ticket.
  Receive(kFridge, kTemperatureMeasure, 50);
  Receive(kFridge, kTemperatureMeasure, 60);
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_GT(printed[0].second.size(), 2u);
  for (const std::string& line : printed[0].second) EXPECT_LE(line.size(), 30u) << line;
}

TEST_F(SensorMeasures, TheBatteryAlarmHoldsUntilThreeVolts) {
  // The 2.9 raises the alarm and the 2.8 only keeps it. 3.0 is already good enough to end it,
  // after which 2.9 counts as a new alarm with a new text.
  Receive(kFridge, kBatteryMeasure, 2.9);
  Receive(kFridge, kBatteryMeasure, 2.8);
  EXPECT_THAT(TakeQueuedTexts(), ElementsAre("Sensor Fridge: battery not OK"));
  Receive(kFridge, kBatteryMeasure, 3.0);
  EXPECT_EQ(Alarms(kWholeSensorAlarms, kFridge), 0);
  Receive(kFridge, kBatteryMeasure, 2.9);
  EXPECT_THAT(TakeQueuedTexts(), ElementsAre("Sensor Fridge: battery not OK")) << "raised again";
}

TEST_F(SensorMeasures, ADisabledSensorKeepsItsReadingsButRaisesNothingAndStoresNothing) {
  SensorRow fridge = *sensor.FindByKey(1);
  // A state of 1 disables the sensor; the reading row carries this on in its own Disabled field.
  fridge.state = 1;
  ASSERT_TRUE(sensor.Update(fridge));
  Receive(kFridge, kBatteryMeasure, 1);
  // Two readings above the maximum of 5 would raise an alarm on an enabled sensor. Here they still
  // update the last value and the count.
  for (const double value : {10, 11}) Receive(kFridge, kTemperatureMeasure, value);
  EXPECT_THAT(TakeQueuedTexts(), IsEmpty());
  const SensorReadingRow row = SensorReadings.RowOrEmpty(kTemperatureMeasure, kFridge);
  EXPECT_EQ(row.LastValue, 11);
  EXPECT_EQ(row.Count, 2);
  EXPECT_NE(row.Disabled, 0);
  StoreSensorPeriod();
  EXPECT_EQ(measure.size(), 0);
}

TEST_F(SensorMeasures, TheQuarterHourStoresTheAveragesOfTheEnabledSensorsInAnArea) {
  clock.SetNow({2026, 3, 14}, {10, 15, 5});
  // The average is (2 + 3 + 4) / 3 = 3, stored with its count of 3 and the extremes 2 and 4.
  for (const double value : {2, 3, 4}) Receive(kFridge, kTemperatureMeasure, value);
  Receive(kFridge, kBatteryMeasure, 3.3);   // Technical: never stored.
  Receive(kLoose, kTemperatureMeasure, 9);  // No area: never stored.
  Receive(kCellar, kHumidityMeasure, 60);

  StoreSensorPeriod();
  const std::vector<MeasureRow> rows = measure.Rows();
  // Four kinds of reading came in, but only the fridge's temperature and the cellar's humidity are
  // stored.
  ASSERT_EQ(rows.size(), 2u);
  const MeasureRow& fridge = rows[0];
  EXPECT_EQ(fridge.sensorcode, 1);
  // The device code of a stored row is the sensor's serial, 12, while the sensor code is its key
  // in the table, 1.
  EXPECT_EQ(fridge.devicecode, kFridge);
  EXPECT_EQ(fridge.areacode, 1);
  EXPECT_EQ(fridge.timestamp, Now());
  EXPECT_EQ(fridge.value, 3);
  EXPECT_EQ(fridge.count, 3);
  EXPECT_EQ(fridge.value_min, 2);
  EXPECT_EQ(fridge.value_max, 4);
  // The area's limit is copied into the row, so the stored measure carries the maximum that
  // applied; an area without a limit row gives 0.
  EXPECT_EQ(fridge.area_max, 5);
  EXPECT_EQ(rows[1].type, kHumidityMeasure);
  EXPECT_EQ(rows[1].area_max, 0) << "no limit row";

  // The statistics start again; the last reading stays.
  const SensorReadingRow after = SensorReadings.RowOrEmpty(kTemperatureMeasure, kFridge);
  // Count and average start from 0 for the next quarter hour, so no reading is counted in two
  // periods.
  EXPECT_EQ(after.Count, 0);
  EXPECT_EQ(after.Average, 0);
  EXPECT_EQ(after.LastValue, 4);
}

TEST_F(SensorMeasures, TheServerSendsTheStoreCommandOnceEarlyInEachQuarterHour) {
  std::vector<Bytes> sent;
  SetDeviceNetwork({.send = [&](int destination, ByteSpan body) {
    EXPECT_EQ(destination, kEveryTerminal);
    sent.emplace_back(body.begin(), body.end());
    return true;
  }});
  // The last stored measure is dated 10:00:03, in the previous quarter hour, so at 10:15:05 the
  // new one is still due.
  clock.SetNow({2026, 3, 14}, {10, 0, 3});
  ASSERT_TRUE(measure.Insert({.sensorcode = 1,
                              .devicecode = kFridge,
                              .areacode = 1,
                              .timestamp = Now(),
                              .type = 0,
                              .value = 4,
                              .count = 1}));
  clock.SetNow({2026, 3, 14}, {10, 15, 5});
  CheckSensorPeriodDue();
  ASSERT_EQ(sent.size(), 1u);
  const std::optional<SensorData> command = ReadSensorData(sent[0]);
  ASSERT_TRUE(command);
  EXPECT_EQ(command->type, kStoreSensorPeriodCommand);
  // The command travels in the same 24-byte message as a reading and is told apart by its type; it
  // concerns no single sensor, hence serial 0.
  EXPECT_EQ(command->serial, 0);
  EXPECT_EQ(sent[0].size(), 24u);

  // Stands for the result of the command. Ten seconds later the check finds a row of the current
  // quarter hour and sends nothing more.
  ASSERT_TRUE(measure.Insert({.sensorcode = 1,
                              .devicecode = kFridge,
                              .areacode = 1,
                              .timestamp = Now(),
                              .type = 0,
                              .value = 4,
                              .count = 1}));
  clock.SetNow({2026, 3, 14}, {10, 15, 15});
  CheckSensorPeriodDue();
  EXPECT_EQ(sent.size(), 1u) << "stored at 10:15:05";
  // With no measure left at all, storing would be due again, so the silence at 10:15:45 can only
  // come from the late time.
  measure.Clear();
  clock.SetNow({2026, 3, 14}, {10, 15, 45});
  CheckSensorPeriodDue();
  EXPECT_EQ(sent.size(), 1u) << "too late in the quarter hour to look";
  // The callback writes to a local of this test, so it is taken out before that local goes.
  SetDeviceNetwork({});
}

TEST_F(SensorMeasures, ASensorThatStopsSendingIsMissedFiftySecondsAfterTheStartThenEachMinute) {
  // Starting at 10:01:00 keeps the whole run, just under four minutes, clear of the next quarter
  // hour and its store command.
  clock.SetNow({2026, 3, 14}, {10, 1, 0});  // Not at a quarter hour.
  StartSensorTimer();
  clock.RunForMs(45'000);
  EXPECT_THAT(TakeQueuedTexts(), IsEmpty());
  // Now 55 seconds after the start, past the first check at 50. None of the three sensors has sent
  // anything, so each is reported once.
  clock.RunForMs(10'000);
  EXPECT_THAT(TakeQueuedTexts(),
              ElementsAre("No data from Sensor: Fridge", "No data from Sensor: Wine",
                          "No data from Sensor: Door"));
  Receive(kFridge, kTemperatureMeasure, 3);
  clock.RunForMs(60'000);
  EXPECT_EQ(Alarms(kWholeSensorAlarms, kFridge), 0) << "it sent within two minutes";
  EXPECT_THAT(TakeQueuedTexts(), IsEmpty());
  // The reading came at 55 seconds and the checks fall at 110, 170 and 230. At 170 it is 115
  // seconds old and still counts; at 230 it is 175 seconds old, beyond two minutes. The other two
  // sensors are not named again, as their alarms still stand.
  clock.RunForMs(120'000);
  EXPECT_THAT(TakeQueuedTexts(), ElementsAre("No data from Sensor: Fridge"));
}

TEST_F(SensorMeasures, TheSensorButtonAnnouncesTheSerialAndOtherCodesAreIgnored) {
  Receive(kCellar, kSensorStateMeasure, 1);
  EXPECT_EQ(AnnouncedSensorSerial, kCellar);
  // Code 55 is no known measure type, so the reading leaves no row.
  Receive(kCellar, 55, 1);
  EXPECT_FALSE(SensorReadings.FindByKey(55, kCellar));
  // Five bytes instead of 24. The message is dropped whole, and the only row in the table is that
  // of the button's reading.
  OnSensorData(Bytes{70, 0, 0, 0, 1});  // Cut short.
  EXPECT_EQ(SensorReadings.size(), 1);
  EXPECT_EQ(FindMeasureType(kHumidityMeasure), 2);
  // A code without a measure type gives -1, so the result has to be checked before it is used as a
  // position.
  EXPECT_EQ(FindMeasureType(120), -1);
}

TEST_F(SensorMeasures, TheFirmwareFileNamesItsVersion) {
  std::string header = "VERSION 2.14";
  // The header takes 32 bytes, padded with blanks. The version is the text after the word VERSION
  // without the padding, and the image starts at byte 32.
  header.resize(32, ' ');
  site.Write("config/gtrlsc00.gst", header + "image");
  EXPECT_EQ(ReadTransceiverFirmwareVersion(), "2.14");
  EXPECT_EQ(ReadTransceiverFirmwareImage(), Bytes({'i', 'm', 'a', 'g', 'e'}));
  // Shorter than a header and without the word VERSION, so there is no version to report and all
  // 20 bytes count as image.
  site.Write("config/gtrlsc00.gst", std::string(20, 'x'));
  EXPECT_EQ(ReadTransceiverFirmwareVersion(), std::nullopt);
  EXPECT_EQ(ReadTransceiverFirmwareImage()->size(), 20u) << "no header: the whole file";
}

}  // namespace
