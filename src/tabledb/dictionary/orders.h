#pragma once

// Delivery orders still in progress, and the clients of other sites.

#include <cstdint>
#include <string>

#include "tabledb/row_fields.h"
#include "tabledb/table.h"

struct DeliveryOrderRow {
  // clang-format off
  TABLE_FIELDS(DeliveryOrderRow,
    (int,          proc,   N(9).Key()),  // The table's process, or -3 and below before it opens.
    (bool,         lock,   L()),  // The document has been issued.
    (int,          entr,   N(6)),  // Who delivers: an employee, a group -1 to -26, or 0.
    (int,          mesa,   N(6)),
    (std::string,  resp,   C(40)),
    (std::string,  obsf,   C(120)),  // For the receipt.
    (std::string,  obsp,   C(120)),  // For the request.
    (int,          mpag,   N(2)),
    (std::int64_t, hora,   N(10)),  // Promised, in seconds since 1970, local time.
    (int,          ccli,   N(6)),
    (std::int64_t, hora_p, N(10)))  // When it was prepared, 0 before.
  // clang-format on
};

// A client of another site and the code it has here.
struct RemoteClientRow {
  // clang-format off
  TABLE_FIELDS(RemoteClientRow,
    (int, source,     N(6).Key()),
    (int, remote_cod, N(6).Key()),
    (int, local_cod,  N(6)))
  // clang-format on
};

extern Table<DeliveryOrderRow> gtrldlvr;
extern Table<RemoteClientRow> gtrltrct;
