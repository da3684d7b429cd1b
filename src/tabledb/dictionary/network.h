#pragma once

// The server's document counters, one for each counter and series, the attendance clock, the
// hand-helds' employee request codes, the remote sites and the messages that the staff send one
// another.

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

// A slot of the request codes by which a hand-held names an employee: slot n is typed as 900 + n.
struct RequestCodeSlotRow {
  // clang-format off
  TABLE_FIELDS(RequestCodeSlotRow,
    (int, slot,     N(2).Key()),  // 1 to 91.
    (int, employee, N(6)))        // 0 names nobody.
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

// One recipient of a staff message. A message is read once `recv_timestamp` is set.
struct StaffMessageRow {
  // clang-format off
  TABLE_FIELDS(StaffMessageRow,
    (int,          id,             N(9).Key()),  // Counter 13 of the document series.
    (int,          seq_number,     N(3).Key()),  // 1, 2, ... a recipient.
    (int,          in_reply_to_id, N(9)),        // 0 for none.
    (int,          from_terminal,  N(4)),
    (int,          from_employee,  N(6)),
    (int,          to_terminal,    N(4)),        // Minus the printer's number for a printed copy.
    (int,          to_employee,    N(6)),        // 0 for a terminal or a printer.
    (std::string,  message,        C(140)),      // Line breaks stored as "|".
    (std::int64_t, sent_timestamp, N(10)),       // Seconds since 1970.
    (std::int64_t, recv_timestamp, N(10)),       // 0 while unread.
    (int,          recv_terminal,  N(4)),
    (int,          recv_employee,  N(6)))
  // clang-format on
};

// The server's counter of unique codes for each day-and-meal key.
struct UidCountRow {
  // clang-format off
  TABLE_FIELDS(UidCountRow,
    (int, date_meal, N(6).Key()),
    (int, count,     N(6)))
  // clang-format on
};

extern Table<DocCounterRow> doccounter;
extern Table<UidCountRow> uidcount;
extern Table<RemoteNetworkRow> gtrltwan;
extern Table<AttendanceRow> gtrltclk;
extern Table<RequestCodeSlotRow> comempcode;
extern Table<StaffMessageRow> message;
