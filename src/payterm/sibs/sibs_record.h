#pragma once

// A reply of the interbank message family read field by field into a record: each field takes its
// width from where the last one ended, unless its condition says that this reply lacks it, in
// which case it takes no characters. Text fields are kept trimmed and cut to their length, number
// fields as integers.
//
//   constexpr SibsRecordField<Purchase> kFields[] = {{4, &Purchase::code, 4}, {1, &Purchase::tip}};
//   const Purchase purchase = ReadSibsRecord<Purchase>(reply, kFields);

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "core/log.h"
#include "core/text.h"
#include "payterm/sibs/sibs_message.h"

template <typename Record>
struct SibsRecordField {
  std::size_t width = 0;
  std::variant<std::string Record::*, int Record::*> field;
  std::size_t kept = 0;  // The most characters that a text field keeps.
  // Whether the reply holds the field, given the fields read so far and the field's trimmed
  // characters; always when null.
  bool (*taken)(std::string_view reply, const Record& read, std::string_view value) = nullptr;
};

template <typename Record>
Record ReadSibsRecord(std::string_view reply, std::span<const SibsRecordField<Record>> fields) {
  Record record;
  std::size_t at = 0;
  for (const SibsRecordField<Record>& entry : fields) {
    const std::string value = StrTrim(SibsField(reply, {at, entry.width}));
    if (entry.taken && !entry.taken(reply, record, value)) continue;
    at += entry.width;
    if (const auto text = std::get_if<std::string Record::*>(&entry.field)) {
      record.*(*text) = value.substr(0, entry.kept);
    } else {
      record.*std::get<int Record::*>(entry.field) = ParseInt(value);
    }
  }
  return record;
}

// Logs the name of a state of a driver's machines, as it is set, on DEVICE at level 4.
template <typename Enum, std::size_t N>
void LogSibsStateName(const std::array<std::string_view, N>& names, Enum value,
                      std::string_view unknown = {}) {
  const auto index = static_cast<std::size_t>(value);
  LogMessage(LogClass::kDevice, 4, "%s\r\n", index < N ? names[index] : unknown);
}
