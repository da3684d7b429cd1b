#pragma once

// The screens of the rooms above that the table service opens, by name
// (`screen/screen_registry.h`). Each is registered in its own screen's file.

#include <string>
#include <string_view>

#include "screen/screen_registry.h"

class HappyState;
struct Mesa;

// "Consult Registers" (`cash/consult_records_screen.h`), for the employee.
inline constexpr ScreenName<void(int employee_code)> kConsultRegistersScreen{"Consult Registers"};

// Picking one document of a consultable day (`cash/past_day_document_dialog.h`): true when one was
// chosen, with the context, fiscal number, tax number and process filled in.
inline constexpr ScreenName<bool(Mesa& context, std::string_view title, std::string& fiscal_number,
                                 std::string& tax_number, int excluded_type, int& process)>
    kPastDayDocumentScreen{"Document of a Past Day"};

// The "Fiscal Data" window (`backoffice/documents/fiscal_data_dialog.h`): true when accepted.
inline constexpr ScreenName<bool(bool require_name_and_address, int reference, std::string& number,
                                 int client_code, std::string_view initial_number,
                                 std::string_view initial_name, std::string_view initial_address,
                                 bool cancel_allowed, bool use_associate)>
    kFiscalDataScreen{"Fiscal Data"};

// The form of a new client (`backoffice/people/client_file_screen.h`), with the phone number
// given: the new client's code, 0 when cancelled.
inline constexpr ScreenName<int(std::string_view phone)> kNewClientForm{"New Client Form"};

// The tabs of a pub (`backoffice/site/table_names_editor.h`): the table that now holds the bill; 0
// when the employee went to the transfer screen instead; -1 when nothing was done.
inline constexpr ScreenName<int(const Mesa& table, int employee_code)> kTableNamesScreen{
    "Table Names"};

// The "Happy Hour" notice of the areas that entered or left a happy hour
// (`backoffice/catalogue/happy_hour_notice.h`).
inline constexpr ScreenName<void(int number, bool entered, const HappyState& previous)>
    kHappyHourNotice{"Happy Hour Notice"};
