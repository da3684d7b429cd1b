/*
 * Finds which level confirms another's logins and tests whether a PIN or a card belongs to an
 * employee of a level. The levels are parameter rows of type NACS, and their rights are rows of
 * gtrlaccs under the level's number.
 */
#include "service/rights/access_confirmation.h"

#include "core/text.h"
#include "shop/access_rights.h"
#include "shop/employee_identification.h"
#include "shop/param_table.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"

namespace {

constexpr std::string_view kAccessLevels = "NACS";

std::optional<ParamRow> AccessLevelRow(int level) {
  return gtrltprm.FindByKey(std::string(kAccessLevels), std::to_string(level));
}

}  // namespace

std::optional<int> ConfirmingLevel(int level) {
  for (const AccessRightRow& row : gtrlaccs.RowsWithKey(level)) {
    if (row.allow != kConditionedAccess) continue;
    // The first conditioned row decides: when it names 0 or a level that has no row, no
    // confirmation is asked.
    if (row.access_id == 0 || !AccessLevelRow(row.access_id)) return std::nullopt;
    return row.access_id;
  }
  return std::nullopt;
}

std::optional<int> MostRestrictedAccessLevel() {
  std::optional<int> chosen;
  int most = -1;
  for (int n = 0; const auto row = FindParamRowByType(kAccessLevels, n); ++n) {
    const int level = ParseInt(row->code);
    int refused = 0;
    for (const AccessRightRow& right : gtrlaccs.RowsWithKey(level)) {
      if (right.allow == 0) ++refused;
    }
    // The count to beat starts at -1, so even a level that is refused nothing can be chosen.
    if (refused >= most) {
      most = refused;
      chosen = level;
    }
  }
  return chosen;
}

std::string AccessLevelName(int level) {
  const auto row = AccessLevelRow(level);
  return row ? StrTrim(row->description) : std::to_string(level);
}

bool PinOfLevelMatches(int level, int typed) {
  if (typed < 0) return false;
  // PINs are stored encoded, so the typed one is encoded and the codes compared.
  const int stored = EncodeEmployeePin(typed);
  for (const EmployeeRow& employee : gtrlmemp) {
    if (!employee.deleted && employee.category == level && employee.passwfo == stored) return true;
  }
  return false;
}

bool CardOfLevelRead(int level) {
  EmployeeRow employee;
  return IdentifyEmployee(&employee) > 0 && employee.category == level;
}
