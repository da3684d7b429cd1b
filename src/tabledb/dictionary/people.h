#pragma once

// Employees with their access rights, clients, and the buyers named on fiscal documents.

#include <cstdint>
#include <string>

#include "tabledb/row_fields.h"
#include "tabledb/table.h"

struct EmployeeRow {
  // clang-format off
  TABLE_FIELDS(EmployeeRow,
    (int,          code,                   N(6).Key()),
    (std::string,  name,                   C(35)),
    (std::string,  dictionary,             C(5)),   // The language of the employee's screens.
    (std::string,  internal_name,          C(16)),  // Shown in lists and on buttons.
    (std::string,  address,                C(35)),
    (std::string,  city,                   C(30)),
    (std::string,  postal_code,            C(25)),
    (std::string,  phone,                  C(20)),
    (std::string,  tax_number,             C(20)),
    (std::string,  identification,         C(20)),
    (DayNumber,    hire_date,              D()),
    (std::int64_t, card_number,            N(10)),
    (int,          receive_from,           N(1)),
    (int,          send_to,                N(1)),
    (int,          comission_code,         N(1)),
    (int,          category,               E(1)),  // The access level.
    (int,          passwfo,                N(4)),  // The PIN, scrambled.
    (int,          button_color,           N(3)),
    (std::string,  table_group,            C(32)),  // The tables the employee may use, as a set.
    (bool,         locks_table,            L()),
    (bool,         purge_order,            L()),
    (bool,         purge_wsubtotal,        L()),
    (bool,         handle_order,           L()),
    (bool,         query_table,            L()),
    (bool,         close_table,            L()),
    (bool,         radio_close_table,      L()),
    (bool,         handle_invoice,         L()),
    (bool,         update_cc,              L()),
    (int,          offer_price_code,       N(1)),
    (double,       perc_offer_price,       N(3, 2)),
    (double,       base_offer,             M(6, 2)),
    (int,          consumption_price,      N(1)),
    (double,       perc_consumption_price, N(3, 2)),
    (double,       base_consumption,       M(6, 2)),
    (bool,         changed,                L()),
    (bool,         deleted,                L()),
    (DayNumber,    deleted_date,           D()),
    (double,       cashierfund,            M(6, 2)),
    (int,          reserved1,              N(9)))
  // clang-format on
};

// Whether a level may use an access option. The row with `allow` kConditioned names in
// `access_id` the level that confirms the level's logins.
struct AccessRightRow {
  // clang-format off
  TABLE_FIELDS(AccessRightRow,
    (int, group_code, N(2).Key()),
    (int, access_id,  N(4).Key()),
    (int, allow,      N(1)))
  // clang-format on
};

inline constexpr int kConditionedAccess = 2;

struct ClientRow {
  // clang-format off
  TABLE_FIELDS(ClientRow,
    (int,          code,             N(6).Key()),
    (int,          associate,        N(6)),
    (std::string,  name,             C(40)),
    (std::string,  address,          C(35)),
    (std::string,  city,             C(30)),
    (std::string,  postal_code,      C(25)),
    (std::string,  phone,            C(20)),
    (std::string,  fax,              C(20)),
    (std::string,  tax_number,       C(20)),
    (int,          discount_group,   E(1)),
    (std::int64_t, card_number,      N(10)),
    (DayNumber,    card_expiration,  D()),
    (int,          monolevel_client, N(6)),
    (int,          quality,          N(1)),
    (double,       credit_limit,     M(10, 2)),
    (double,       total_credit,     M(10, 2)),
    (double,       total_debt,       M(10, 2)),
    (double,       balance,          M(10, 2)),
    (DayNumber,    birth_date,       D()),
    (int,          zone,             N(4)),
    (std::string,  obs,              C(43)),
    (int,          pvp,              N(1)),  // The price type, 0 the regular one.
    (int,          points,           N(6)),
    (std::string,  address_obs,      C(40)),
    (bool,         changed,          L()),
    (bool,         deleted,          L()),
    (DayNumber,    deleted_date,     D()),
    (int,          reserved1,        N(9)),
    (int,          reserved2,        N(9)))
  // clang-format on
};

// A buyer named on a document, under the tax number's normal form.
struct FiscalDataRow {
  // clang-format off
  TABLE_FIELDS(FiscalDataRow,
    (std::string, number,      C(32).Key()),
    (std::string, name,        C(40)),
    (std::string, address,     C(40)),
    (DayNumber,   last_update, D()))
  // clang-format on
};

extern Table<EmployeeRow> gtrlmemp;
extern Table<AccessRightRow> gtrlaccs;
extern Table<ClientRow> gtrlmcli;
extern Table<FiscalDataRow> fiscaldata;
