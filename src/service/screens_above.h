#pragma once

// The screens of the rooms above that the table service opens, by name
// (`screen/screen_registry.h`). Each is registered in its own screen's file.

#include <string>
#include <string_view>

#include "screen/screen_registry.h"

struct Mesa;

// "Consult Registers" (`cash/consult_records_screen.h`), for the employee.
inline constexpr ScreenName<void(int employee_code)> kConsultRegistersScreen{"Consult Registers"};

// Picking one document of a consultable day (`cash/past_day_document_dialog.h`): true when one was
// chosen, with the context, fiscal number, tax number and process filled in.
inline constexpr ScreenName<bool(Mesa& context, std::string_view title, std::string& fiscal_number,
                                 std::string& tax_number, int excluded_type, int& process)>
    kPastDayDocumentScreen{"Document of a Past Day"};

// The form of a new client (`service/delivery/client_search_dialogs.h`), with the phone number
// given: the new client's code, 999999 when cancelled.
inline constexpr ScreenName<int(std::string_view phone)> kNewClientForm{"New Client Form"};

// The dispatcher's "Distribute" window (`cash/delivery/distribute_screen.h`), for the employee.
inline constexpr ScreenName<void(int employee_code)> kDistributeScreen{"Distribute"};
