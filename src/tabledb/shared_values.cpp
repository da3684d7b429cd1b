/*
 * Holds one process-wide map from short names to an int or a double, and moves it between
 * terminals and a file. Setters and received messages pass through Store, which checks the name,
 * marks the map as changed and sends the value on if asked; loading fills the map directly and
 * leaves it unmarked. Encode and Decode give messages and file records the same form. Saving and
 * recording write the whole map and clear the mark once the write is accepted.
 */
#include "tabledb/shared_values.h"

#include <map>
#include <optional>
#include <string>
#include <variant>

#include "core/file.h"
#include "core/log.h"
#include "tabledb/record_file.h"
#include "tabledb/replication.h"
#include "tabledb/transaction.h"

namespace {

constexpr std::string_view kSharedValuesFile = "files\\data\\shared.dat";
constexpr std::size_t kNameField = kSharedNameLength + 1;

using SharedValue = std::variant<int, double>;

struct SharedValues {
  std::map<std::string, SharedValue, std::less<>> values;
  bool changed = false;
};

SharedValues& Values() {
  static SharedValues shared;
  return shared;
}

// The form of a message body, which is also a record of the file.
Bytes Encode(std::string_view name, const SharedValue& value) {
  ByteWriter writer;
  writer.FixedText(name, kNameField);
  // The length byte is also the type tag: 4 is read back as an int, 8 as a double.
  if (const int* number = std::get_if<int>(&value)) {
    writer.U8(sizeof(std::int32_t)).I32(*number);
  } else {
    writer.U8(sizeof(double)).Double(std::get<double>(value));
  }
  return writer.Take();
}

struct NamedValue {
  std::string name;
  SharedValue value;
};

std::optional<NamedValue> Decode(ByteReader& reader) {
  NamedValue named{reader.FixedText(kNameField), 0};
  const std::uint8_t length = reader.U8();
  if (length == sizeof(std::int32_t)) {
    named.value = reader.I32();
  } else if (length == sizeof(double)) {
    named.value = reader.Double();
  } else {
    return std::nullopt;
  }
  if (!reader.ok() || named.name.empty()) return std::nullopt;
  return named;
}

std::optional<SharedValue> Find(std::string_view name) {
  const auto& values = Values().values;
  const auto found = values.find(name);
  return found == values.end() ? std::nullopt : std::optional(found->second);
}

void Store(std::string_view name, const SharedValue& value, Broadcast broadcast) {
  // A name of 15 characters passes; one of 16 is logged and dropped, and is not sent either.
  if (name.empty() || name.size() > kSharedNameLength) {
    LogMessage(LogClass::kData, 2, "Shared value not kept, its name is \"%s\"", std::string(name));
    return;
  }
  SharedValues& shared = Values();
  shared.values.insert_or_assign(std::string(name), value);
  shared.changed = true;
  if (broadcast == Broadcast::kYes && Replication().send_shared_value) {
    Replication().send_shared_value(Encode(name, value));
  }
}

}  // namespace

int GetSharedInt(std::string_view name) { return GetSharedInt(name, 0); }

int GetSharedInt(std::string_view name, int absent) {
  const auto value = Find(name);
  if (!value) return absent;
  // The fraction is cut off, so a stored 2.9 reads as 2.
  if (const double* number = std::get_if<double>(&*value)) return static_cast<int>(*number);
  return std::get<int>(*value);
}

double GetSharedDouble(std::string_view name) {
  const auto value = Find(name);
  if (!value) return 0;
  if (const int* number = std::get_if<int>(&*value)) return *number;
  return std::get<double>(*value);
}

void SetSharedInt(std::string_view name, int value, Broadcast broadcast) {
  Store(name, value, broadcast);
}

void SetSharedDouble(std::string_view name, double value, Broadcast broadcast) {
  Store(name, value, broadcast);
}

void OnSharedValueMessage(ByteSpan body) {
  ByteReader reader(body);
  if (const auto named = Decode(reader)) {
    // Sending it on would make terminals pass the same value round and round.
    Store(named->name, named->value, Broadcast::kNo);
  } else {
    LogMessage(LogClass::kNet, 1, "Malformed shared value of %d bytes", body.size());
  }
}

bool LoadSharedValues() {
  SharedValues& shared = Values();
  const bool sound = ReadRecordFile(kSharedValuesFile, [&](ByteReader& reader) {
    const auto named = Decode(reader);
    // Values already in the map that the file does not name stay as they are.
    if (named) shared.values.insert_or_assign(named->name, named->value);
    return named.has_value();
  });
  shared.changed = false;
  return sound;
}

namespace {

// Every value, as the records of the file.
Bytes FileImage() {
  ByteWriter writer;
  for (const auto& [name, value] : Values().values) writer.Append(Encode(name, value));
  return writer.Take();
}

}  // namespace

bool SaveSharedValues() {
  SharedValues& shared = Values();
  if (!shared.changed) return true;
  // On failure the mark stays set, so the next call tries again.
  if (!ReplaceFile(kSharedValuesFile, AsText(FileImage()))) return false;
  shared.changed = false;
  return true;
}

// Unlike SaveSharedValues it does not look at the mark, and hands the full image to the journal on
// each call.
bool RecordSharedValues() {
  if (!RecordJournalChange({.path = std::string(kSharedValuesFile), .data = FileImage()})) {
    return false;
  }
  Values().changed = false;
  return true;
}
