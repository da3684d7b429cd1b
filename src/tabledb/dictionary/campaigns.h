#pragma once

// The ticket campaigns that an outside campaign service has printed under customers' documents,
// and their texts.

#include <string>

#include "core/dates.h"
#include "tabledb/row_fields.h"
#include "tabledb/table.h"

enum class CampaignState {
  kActive = 0,
  kFinished = 1,   // Its count or last date was reached.
  kWithdrawn = 2,  // The service dropped it while tickets were printed.
  kCensored = 9,   // Suppressed by the operator.
};

struct TicketCampaignRow {
  // clang-format off
  TABLE_FIELDS(TicketCampaignRow,
    (int,           code,            N(9).Key()),
    (int,           priority,        N(6)),     // Its weight in the round robin.
    (int,           count,           N(6)),     // Tickets still to print.
    (int,           daily_limit,     N(6)),     // The most between two reports.
    (DayNumber,     last_valid_date, D()),
    (int,           hour_mask,       N(8)),     // Bit h: no tickets in hour h.
    (int,           print_mask,      N(4)),     // Bit k: prints on documents of kind k.
    (CampaignState, disabled,        N(1)),
    (std::string,   value_range,     C(63)),    // A Set of document values in cents; blank: any.
    (int,           cur_count,       N(6)),     // Printed since the last report.
    (double,        din_prio,        N(2, 5)),  // Its running weight, which may go below 0.
    (int,           has_image,       N(1)))
  // clang-format on
};

// A line of a campaign's text; the lines of code 0 are the service's general information.
struct CampaignTextRow {
  // clang-format off
  TABLE_FIELDS(CampaignTextRow,
    (int,         code, N(9).Key()),
    (int,         line, N(3).Key()),  // 1, 2, ... without gaps.
    (std::string, text, C(55)))
  // clang-format on
};

extern Table<TicketCampaignRow> ticket;
extern Table<CampaignTextRow> tickettx;
