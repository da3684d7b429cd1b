#pragma once

// The day's report of the ticket campaigns for the campaign service, written once a business day
// (at the day close, and when the mode is first switched on): the documents counted of each kind
// and each campaign's printed and remaining tickets, signed with the key that the site shares
// with the service. The counters start again only once the file is saved.

#include <string>
#include <string_view>

#include "core/dates.h"

class SMLnode;

// The setting of gastrel.ini that holds the key shared with the campaign service.
inline constexpr std::string_view kTicketCampaignKeySetting = "TicketCampaignKey";

std::string TicketCampaignReportPath(DayNumber day);
// "nonce:digest", the digest being the MD5 of the texts of the parameters' leaves, the nonce and
// the key.
std::string TicketCampaignSignature(const SMLnode& params, std::string_view nonce,
                                    std::string_view key);
// True when the report is written or was already, or the mode is off. False, with the counters
// kept, when it could not be saved or no key is set.
bool WriteTicketCampaignReport(DayNumber day);
