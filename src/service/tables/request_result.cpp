/*
 * Turns a request's result code into a translated text for the dialog or the hand-held. Both
 * functions go through TextsOf, which uses the code as an index into kTexts, so each row must stay
 * at its result's number and a new result needs a row in that place. RequestResult has no 8, but
 * the table keeps a row there so that 9 and up line up.
 */
#include "service/tables/request_result.h"

#include <array>
#include <string_view>

#include "core/translation.h"

namespace {

struct ResultTexts {
  std::string_view text;
  std::string_view handheld;
};

// The hand-held texts fill two lines of 16 characters, blanks included.
constexpr std::array<ResultTexts, 16> kTexts = {{
    {"OK", ""},
    {"This table is being used.", " This table is     being used\aCOM"},
    {"This table has been used today.", " This table has been used today.\aCOM"},
    {"Unknown automatic product.", "     Unknown         product\aCOM"},
    {"Source table is being used.", "  Source table   is being used.\aCOM"},
    {"There are no more products on the source table to transfer.",
     "No more productsin source table.\aCOM"},
    {"Invalid request (zero quantity).", "Invalid request (zero quantity)\aCOM"},
    {"Unknown product.", "     Unknown         product\aCOM"},
    {"", ""},
    {"The requested quantity exceeds the configured limit.",
     "Quantity exceedsthe setup limit.\aCOM"},
    {"There are excluded products in the request.", "Request containsexcluded product\aCOM"},
    {"There are products on the request that can only be used inside a promotion.",
     "Can be used onlyinside promotion\aCOM"},
    {"The total value of the table exceeds the configured limit.",
     " Maximum table   value exceed.\aCOM"},
    {"The employee is clocked-out.", "   Emplyoee is     clocked-out\aCOM"},
    {"The request was not stored: the table got no number.", "  Request not       stored.\aCOM"},
    {"The request was not stored: the table is as it was. Send it again.",
     "Request was not stored on disk.\aCOM"},
}};

constexpr std::string_view kInvalidRequest = "Invalid Request";

// Null for a negative code, one past the table (16 rows, so 15 is the last) or a row without text.
const ResultTexts* TextsOf(int code) {
  if (code < 0 || code >= static_cast<int>(kTexts.size()) || kTexts[code].text.empty()) {
    return nullptr;
  }
  return &kTexts[code];
}

}  // namespace

std::string RequestResultText(int code) {
  const ResultTexts* texts = TextsOf(code);
  return TranslateText(texts ? texts->text : kInvalidRequest);
}

std::string RequestResultHandheldText(int code) {
  const ResultTexts* texts = TextsOf(code);
  if (!texts) return TranslateText(kInvalidRequest);
  // A row without a hand-held text gives an empty string and is not sent to translation.
  return texts->handheld.empty() ? std::string() : TranslateText(texts->handheld);
}
