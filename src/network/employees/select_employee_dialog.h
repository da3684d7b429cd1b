#pragma once

// Chooses an employee allowed an access option, by button, card, login key or typed code.

#include <optional>
#include <string_view>

#include "shop/access_options.h"

// The employee's code, or -1 when the window was left or nobody may use the option. A card that
// identifies the employee confirms his identity (EmployeeIdentityConfirmed). For the requests'
// option the clocked-in employees are offered, when there are any.
int SelectEmployeeWithAccess(std::optional<AccessOption> option, std::string_view title = {});
