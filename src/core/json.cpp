#include "core/json.h"

#include <nlohmann/json.hpp>

std::optional<std::map<std::string, JsonValue, std::less<>>> ReadJsonObject(std::string_view text) {
  // Without exceptions: a text that is not JSON reads as a discarded value.
  const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return std::nullopt;
  std::map<std::string, JsonValue, std::less<>> members;
  for (const auto& [name, value] : document.items()) {
    JsonValue& member = members[name];
    member.is_null = value.is_null();
    member.is_number = value.is_number();
    if (value.is_string()) {
      member.text = value.get<std::string>();
    } else if (!value.is_null()) {
      member.text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
  }
  return members;
}
