#pragma once

#include <string_view>

// The text of the licence, with OK and Cancel. True when it was accepted.
bool LicenceAgreementDialog(std::string_view text);
