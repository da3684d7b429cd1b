#pragma once

// At login: when the employee's level needs the confirmation of a superior level, asks for the
// card or the PIN of an employee of that level. True when confirmed, or when none is needed.
bool ConfirmAccessLevel(int level);
