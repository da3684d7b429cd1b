#pragma once

// Levels whose logins an employee of a superior level must confirm: the level's row of
// `gtrlaccs` with `allow` kConditionedAccess names that level in `access_id`.

#include <optional>
#include <string>

// The superior level, when it has a row among the access levels; nothing when the level's
// logins need no confirmation.
std::optional<int> ConfirmingLevel(int level);
// The access level that is refused the most options, the later of two that are refused as many;
// nothing when there are no levels. A new employee starts in it, never with no level at all,
// which would be refused nothing.
std::optional<int> MostRestrictedAccessLevel();
// The name of an access level, as its parameter row has it.
std::string AccessLevelName(int level);

// Whether an employee of that level has this PIN.
bool PinOfLevelMatches(int level, int typed);
// Whether the card read names an employee of that level.
bool CardOfLevelRead(int level);
