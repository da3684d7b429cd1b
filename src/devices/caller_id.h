#pragma once

#include <string>
#include <string_view>

#include "core/bytes.h"

// The number of a call that the caller identification took and nobody has answered yet, one per
// terminal. It is offered for 30 seconds after it arrived, or until it is used.
bool IsPendingPhoneNumberValid();
const std::string& GetPendingPhoneNumber();
void ClearPendingPhoneNumber();

// The caller identification's notice: the type byte, then the calling number in 32 characters
// (the called number that may follow is not used). A blank number clears the pending one.
void ReceivePendingPhoneNumber(ByteSpan body);

// The notice that the caller-ID drivers send: CALLER_ID_INFO, the calling and the called number
// in 32 characters each (65 bytes).
Bytes CallerIdInfo(std::string_view calling, std::string_view called);
// The digits of the text, at most 31.
std::string PhoneDigits(std::string_view text);
