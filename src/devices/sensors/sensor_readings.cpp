/*
 * Defines the tables and the serial that the sensor code shares, and converts a SensorData to its
 * network message and back. Writer and reader must keep the same field order and widths.
 */
#include "devices/sensors/sensor_readings.h"

#include "network/message_types.h"

Table<SensorReadingRow> SensorReadings({.object = "SensorReadings"});
Table<SensorAlarmRow> SensorAlarmState({.object = "SensorAlarmState"});

int AnnouncedSensorSerial = -1;

Bytes SensorDataMessage(const SensorData& data) {
  ByteWriter writer;
  writer.U32(static_cast<std::uint32_t>(NetMessageType::kSensorData));
  writer.I32(data.serial).I32(data.device).I32(data.type).Double(data.value);
  return writer.Take();
}

std::optional<SensorData> ReadSensorData(ByteSpan body) {
  ByteReader reader(body);
  const std::uint32_t type = reader.U32();
  SensorData data;
  data.serial = reader.I32();
  data.device = reader.I32();
  data.type = reader.I32();
  data.value = reader.Double();
  // Tested once after all the reads, so a body that is too short is refused as a whole.
  if (!reader.ok() || type != static_cast<std::uint32_t>(NetMessageType::kSensorData)) {
    return std::nullopt;
  }
  return data;
}
