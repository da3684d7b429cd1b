#pragma once

// The quick-actions panel that the toolbar's drawer bar opens at the right edge of the screen:
// the terminal's cash drawer, the shown currency, the kitchen's request screen, the staff
// messages and the pop-up plug-ins. The terminal's toolbar option 7 says who may use it.

// Whether the panel may be used, and in whose name: the current employee, or one chosen from the
// list, whose PIN is asked when the option wants it and no card identified him. A wrong PIN says
// "Invalid password". The employee is written to `employee` whatever the answer.
bool CheckDrawerPassword(int& employee);

// Runs the panel; the terminal's current employee is the same afterwards.
void ShowQuickActionsPanel();
