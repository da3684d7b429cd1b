#pragma once

// The slip that a refused hand-held request prints: who asked, the answer in the frame of the
// hand-held's screen and, for a refusal by the table service, what was asked. ERRCHM and ERRIMM
// turn it on and choose its printer for refusals, ERRCHS and ERRIMS for employee and command
// errors.

#include <string>
#include <string_view>
#include <vector>

#include "service/handhelds/radio_request.h"

// The slip's lines for the request being served, or none when the result prints no slip.
std::vector<std::string> RadioErrorSlipLines(std::string_view text, RadioResult result);
void PrintRadioErrorSlip(std::string_view text, RadioResult result);
