#pragma once

// The "Multiple Close" window: several open tables closed into one document.
void MultipleCloseScreen(int employee_code);
