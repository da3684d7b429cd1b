#pragma once

// What the operations of a hand-held share: how they answer, where their requests come from,
// the employee's rights and the table's lock.

#include <string_view>

#include "core/translation.h"
#include "printing/request_origins.h"
#include "service/handhelds/handheld_command.h"
#include "service/tables/mesa.h"
#include "shop/access_rights.h"
#include "tabledb/dictionary/people.h"

// Translates the text, fills it in and writes it on the hand-held being served.
template <typename... Arguments>
void AnswerHandheld(RadioResult result, std::string_view text, const Arguments&... arguments) {
  if constexpr (sizeof...(Arguments) == 0) {
    AnswerHandheldText(TranslateText(text), result);
  } else {
    AnswerHandheldText(TranslateText(text, arguments...), result);
  }
}

// The refusal of a request that the disk did not take: the table is as it was stored.
void TellHandheldNotStored();

template <typename... Arguments>
void RefuseHandheld(std::string_view text, const Arguments&... arguments) {
  AnswerHandheld(RadioResult::kRefused, text, arguments...);
}

template <typename... Arguments>
void InformHandheld(std::string_view text, const Arguments&... arguments) {
  AnswerHandheld(RadioResult::kDone, text, arguments...);
}

// The request origin of the hand-held.
inline int HandheldOrigin(const RadioRequest& request) {
  return FindOriginForTerminal(true, request.handheld);
}

// What every table operation of a hand-held tells the closing, the requests and the lines.
inline constexpr int kHandheldDevice = 1;

inline constexpr std::string_view kTableInUseText = "Table %3d is   being used.\aCOM";

// The access options of the hand-held's employee are those of the employee's level.
inline bool HandheldEmployeeMay(int employee, AccessOption option) {
  return IsOptionAllowedForLevel(gtrlmemp.RowOrEmpty(employee).category, option);
}

// Takes the table's lock for the hand-held. A table that this terminal holds already is being
// worked on here, and so as busy as one that another terminal holds.
[[nodiscard]] inline bool LockForHandheld(Mesa& table) {
  return table.detached || (table.lock_count == 0 && table.RetryLockWhileShort(0) == 0);
}

// Takes the table's lock for the hand-held and gives the table again after the wait; null, with
// the hand-held told, when the table is in use.
inline Mesa* HoldForHandheld(Mesa& table, RadioResult refusal = RadioResult::kRefused) {
  const int number = table.number();
  if (!LockForHandheld(table)) {
    AnswerHandheld(refusal, kTableInUseText, number);
    return nullptr;
  }
  return FindMesa(number);
}

// Moves the hand-held's items between two tables that the caller holds (Mesa::MoveLines without
// the locks and the closing of an emptied source). A destination that cannot open for the lines
// refuses them: both tables are then back as stored.
MoveLinesResult MoveHandheldItems(Mesa& from, Mesa& to, std::span<const RadioPair> items,
                                  int employee);
