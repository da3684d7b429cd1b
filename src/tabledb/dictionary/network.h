#pragma once

// The server's document counters, one for each counter and series, and the attendance clock.

#include <cstdint>
#include <string>

#include "tabledb/row_fields.h"
#include "tabledb/table.h"

struct DocCounterRow {
  // clang-format off
  TABLE_FIELDS(DocCounterRow,
    (int,          counter,    N(9).Key()),
    (std::string,  doc_series, C(6).Key()),
    (std::int64_t, value,      N(10)),
    (std::string,  hash,       C(203)),  // The last signature of this counter and series.
    (DayNumber,    date,       D()))  // Of the last increment.
  // clang-format on
};

// The attendance clock: whether the employee is in, and the clock-ins of his last day.
struct AttendanceRow {
  // clang-format off
  TABLE_FIELDS(AttendanceRow,
    (int,       code,   N(6).Key()),
    (int,       state,  N(1)),  // 1 in, 0 out.
    (DayNumber, date,   D()),
    (int,       number, N(3)))
  // clang-format on
};

// A remote site of the wide-area link.
struct RemoteNetworkRow {
  // clang-format off
  TABLE_FIELDS(RemoteNetworkRow,
    (int,          codigo,        N(6).Key()),  // The store number of that site.
    (std::string,  nome,          C(30)),
    (std::string,  addr,          C(20)),
    (int,          net,           N(6)),
    (int,          device,        N(6)),
    (std::int64_t, last_msg_sent, N(10)),
    (std::int64_t, last_msg_recv, N(10)))
  // clang-format on
};

extern Table<DocCounterRow> doccounter;
extern Table<RemoteNetworkRow> gtrltwan;
extern Table<AttendanceRow> gtrltclk;
