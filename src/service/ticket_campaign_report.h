#pragma once

// The day's report of the ticket campaigns, written at the day close.

#include "core/dates.h"

void WriteTicketCampaignReport(DayNumber day);
