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

// A street of the towns delivered to, for the new-client form.
struct StreetRow {
  // clang-format off
  TABLE_FIELDS(StreetRow,
    (int,         linha,      N(9).Key()),
    (std::string, localidade, C(30)),
    (std::string, rua,        C(80)),  // May end in a note in parentheses.
    (std::string, i_p,        C(1)),   // "I" odd door numbers only, "P" even ones, else both.
    (int,         n_ini,      N(6)),
    (int,         n_fim,      N(6)),
    (std::string, cp,         C(30)),
    (int,         zona,       N(4)))
  // clang-format on
};

// A delivered order, from the closing run that brought its courier back.
struct DeliveryRecordRow {
  // clang-format off
  TABLE_FIELDS(DeliveryRecordRow,
    (int,          proc,             N(9).Key()),
    (int,          order_num,        N(9)),
    (int,          count,            N(3)),
    (int,          emp_atendedor,    N(6)),
    (std::int64_t, hora_atendimento, N(10)),
    (int,          emp_despachador,  N(6)),
    (std::int64_t, hora_despacho,    N(10)),
    (int,          emp_entregador,   N(6)),
    (std::int64_t, hora_prevista,    N(10)),
    (std::int64_t, hora_retorno,     N(10)),
    (std::string,  entreg_nint,      C(16)),
    (std::string,  mcli_nome,        C(40)),
    (std::string,  mcli_mora,        C(35)),
    (std::string,  mcli_loca,        C(30)),
    (std::string,  mcli_cpos,        C(25)),
    (std::string,  mcli_telf,        C(20)),
    (std::string,  mcli_obsv,        C(44)),
    (std::string,  mcli_obsm,        C(40)),
    (std::int64_t, hora_preparado,   N(10)),
    (std::string,  entreg_nome,      C(35)))
  // clang-format on
};

extern Table<DeliveryOrderRow> gtrldlvr;
extern Table<RemoteClientRow> gtrltrct;
extern Table<StreetRow> gtrlruas;
extern Table<DeliveryRecordRow> fdocorder;
