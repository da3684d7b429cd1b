/*
 * Puts together the refusal message from the option's name and the name of the employee's access
 * level, and translates it.
 */
#include "service/rights/access_refusal.h"

#include <algorithm>

#include "core/translation.h"
#include "service/rights/access_confirmation.h"
#include "tabledb/dictionary/people.h"

std::string AccessRefusalText(int employee, AccessOption option) {
  const auto options = AccessOptionTable();
  const auto entry = std::ranges::find(options, option, &AccessOptionEntry::option);
  // An option that is not in the table is named by its number.
  const std::string what = entry == options.end() ? std::to_string(static_cast<int>(option))
                                                  : TranslateText(entry->text);
  const int level = gtrlmemp.RowOrEmpty(employee).category;
  return TranslateText("%s: not allowed for the access level %s.", what, AccessLevelName(level));
}
