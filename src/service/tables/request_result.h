#pragma once

// What a request on a table answers, with its text on a dialog and on a hand-held's two lines of
// 16 characters.

#include <string>

enum class RequestResult {
  kOk = 0,
  kTableInUse = 1,
  kUsedToday = 2,
  kUnknownAutomaticProduct = 3,
  kSourceTableInUse = 4,
  kSourceTableEmpty = 5,
  kZeroQuantity = 6,
  kUnknownProduct = 7,
  kQuantityLimit = 9,
  kExcludedProduct = 10,
  kPromotionOnly = 11,
  kTableValueLimit = 12,
  kClockedOut = 13,
  kNumberRefused = 14,  // The server could not store a process number for the table it opens.
  kNotStored = 15,      // The disk could not take the table with the request.
};

// A sound request that the server could not store (a full disk): nothing of it is on the table,
// and sent again once there is room it goes through.
inline bool IsNotStored(RequestResult result) {
  return result == RequestResult::kNotStored || result == RequestResult::kNumberRefused;
}

// Translated; "Invalid Request" for any other code.
std::string RequestResultText(int code);
inline std::string RequestResultText(RequestResult result) {
  return RequestResultText(static_cast<int>(result));
}
// The hand-held's form, translated in its context; empty for OK.
std::string RequestResultHandheldText(int code);
