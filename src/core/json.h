#pragma once

// The members of a JSON object, read by a JSON reader: a value keeps whatever text it holds, commas
// and colons too.

#include <map>
#include <optional>
#include <string>
#include <string_view>

struct JsonValue {
  // A string's text, as UTF-8; a number, true or false as JSON writes it; an object or array as
  // its JSON text. Empty for null.
  std::string text;
  bool is_null = false;
  bool is_number = false;
};

// None when the text is not one JSON object. A member named twice keeps its last value.
std::optional<std::map<std::string, JsonValue, std::less<>>> ReadJsonObject(std::string_view text);
