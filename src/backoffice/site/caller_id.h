#pragma once

// The number of a call that the caller identification took and nobody has answered yet.
bool IsPendingPhoneNumberValid();
void ClearPendingPhoneNumber();
