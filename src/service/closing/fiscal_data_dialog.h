#pragma once

#include <string>
#include <string_view>

// The "Fiscal Data" window, where the buyer of a document gives a tax number, name and address.
// True when they were accepted (and always where the country has no such window), with the
// number in `number`; the buyer is then remembered under it. A buyer with a name and no number is
// remembered under "#" and `reference`, the document's process number. `client_code` (0 or
// kNoClient for none) offers the client's own data.
bool FiscalDataDialog(bool require_name_and_address, int reference, std::string& number,
                      int client_code, std::string_view initial_number,
                      std::string_view initial_name, std::string_view initial_address,
                      bool cancel_allowed, bool use_associate);
