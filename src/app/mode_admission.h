#pragma once

// The checks between a login and its mode.

#include "app/login_screen.h"
#include "screen/toolbar_result.h"

// Identifies the employee of the login, asks the PIN when the mode wants it and no card was read,
// has a conditioned level confirmed, and checks the mode's right and, for requests, the clock-in.
// A refusal is shown. True with the employee made current and the mode's inactivity time-out set.
bool AdmitToMode(ToolbarChoice mode, const Login& login);

// A mode that the terminal offers without asking who is there: true, with nobody current and the
// mode's time-out set.
bool AdmitWithoutLogin(ToolbarChoice mode);

// Back at the login: nobody is current and no time-out runs.
void LeaveMode();
