#pragma once

// The site itself: areas and their settings, the table map, table names, happy hours,
// reservations, card series, the terminals and their keys.

#include <cstdint>
#include <string>

#include "core/flags.h"
#include "tabledb/row_fields.h"
#include "tabledb/table.h"

// The bits of an area's first option word.
enum class AreaOption : std::uint32_t {
  kAllocateTablesDynamically = 0x1,
  kAskNewTableAfterClosing = 0x2,
  kSubtotalOnRequest = 0x4,
  kPeopleCount = 0x8,
  kRequestClosesTableOnTerminal = 0x10,
  kSubtotalOnCancellation = 0x20,
  kSubtotalOnPartialPayment = 0x40,
  kReceiptOnPartialPayment = 0x80,
  kDeliveryArea = 0x100,
  kSubtotalOnClose = 0x200,
  kPricesIncludeDiscounts = 0x400,
  kAutomaticArticlesFree = 0x800,
  kSelfConsumptionArea = 0x1000,
  kFastTableLoading = 0x2000,
  kReceiptOnClosing = 0x4000,
  kVatNotIncluded = 0x8000,
  kTakeAway = 0x10000,
  kPeopleOnlyWhenOpening = 0x20000,
  kRequestsWithAddOnsOnly = 0x40000,
  kBookingButton = 0x80000,
  kCircularAllocation = 0x100000,
  kBigRequestList = 0x200000,
  kTablesOccupiedOnceADay = 0x400000,
  kExternalSoftwareRecords = 0x800000,
  kPeopleWhenOpening = 0x1000000,
  kDoNotGroupDetails = 0x2000000,
  kZeroPersonsAllowed = 0x4000000,
  kSmartPromotionFit = 0x8000000,
  kMustTypeValuePaid = 0x10000000,
  kAskNewTableAfterRequest = 0x20000000,
};

// The bits of an area's second option word.
enum class AreaOption2 : std::uint32_t {
  kDirectRequestPrinter = 0x1,
  kSafeTakeAway = 0x2,
  kOpenTablesAtDayClose = 0x4,
  kRefund = 0x8,
  kPub = 0x10,
  kSplitBeforePromotionFit = 0x20,
  kSelectiveSubtotal = 0x40,
};

struct AreaRow {
  // clang-format off
  TABLE_FIELDS(AreaRow,
    (int,                code,         N(6).Key()),
    (std::string,        description,  C(40)),
    (std::string,        tables,       C(32)),  // The area's table numbers as a set.
    (bool,               mloc_cmco,    L()),  // Print the sub-total on hand-helds.
    (bool,               mloc_celm,    L()),  // Employee colour on lists.
    (Flags<AreaOption>,  mloc_autf,    E(9)),
    (bool,               mloc_fcom,    L()),  // A request on a hand-held closes the table.
    (int,                direct_tax,   N(1)),  // Take-out tax.
    (Flags<AreaOption2>, mloc_aut2,    E(2)),
    (int,                price_type,   N(1)),
    (int,                payment_type, E(1)))  // The default payment method.
  // clang-format on
};

// A numbered setting of an area; no row reads "not set".
struct AreaSettingRow {
  // clang-format off
  TABLE_FIELDS(AreaSettingRow,
    (int, local_code, N(6).Key()),
    (int, conf_id,    N(4).Key()),
    (int, value,      N(6)))
  // clang-format on
};

// A picture of a room on which tables are picked.
struct MapAreaRow {
  // clang-format off
  TABLE_FIELDS(MapAreaRow,
    (int,         maparea,  N(6).Key()),
    (std::string, areadesc, C(100)),
    (std::string, mapimg,   C(100)))  // A picture name, empty for none.
  // clang-format on
};

// A place of a table on a map, in ten-thousandths of the picture's width and height.
struct MapPointRow {
  // clang-format off
  TABLE_FIELDS(MapPointRow,
    (int, maparea,     N(6).Key()),
    (int, tablecodigo, N(6).Key()),
    (int, pointx,      N(6).Key()),
    (int, pointy,      N(6).Key()))
  // clang-format on
};

struct HappyHourRow {
  // clang-format off
  TABLE_FIELDS(HappyHourRow,
    (int, code,      N(2).Key()),
    (int, local,     N(2).Key()),
    (int, dow,       N(1).Key()),  // 0 Sunday.
    (int, starttime, N(5)),  // Seconds after midnight.
    (int, endtime,   N(5)),
    (int, price,     N(1)))  // The price level, 1 to 5.
  // clang-format on
};

struct ReservationRow {
  // clang-format off
  TABLE_FIELDS(ReservationRow,
    (int,         Rsv_codigo,   N(6).Key()),
    (DayNumber,   Rsv_diai,     D()),
    (int,         Rsv_horai,    N(5)),  // Seconds after midnight.
    (DayNumber,   Rsv_diaf,     D()),
    (int,         Rsv_horaf,    N(5)),
    (std::string, Rsv_mesas,    C(40)),  // The tables as a set.
    (int,         Rsv_pessoas,  N(6)),
    (std::string, Rsv_cliente,  C(40)),
    (std::string, Rsv_telefone, C(20)))
  // clang-format on
};

// A table's own name, or at minus an area's number the area's name pattern.
struct TableNameRow {
  // clang-format off
  TABLE_FIELDS(TableNameRow,
    (int,         local,  N(6).Key()),
    (int,         offset, N(6)),
    (std::string, nome,   C(31)))
  // clang-format on
};

// A range of table numbers on cards handed to clients, with its rules.
struct CardSeriesRow {
  // clang-format off
  TABLE_FIELDS(CardSeriesRow,
    (std::int64_t, id,               N(10).Key()),
    (std::string,  description,      C(40)),
    (int,          start,            N(8)),
    (int,          end,              N(8)),
    (double,       minvalue,         M(8, 2)),
    (double,       maxvalue,         M(10, 2)),
    (std::string,  tipo,             C(3)),
    (std::string,  obsreq,           C(120)),
    (std::string,  obsclose,         C(120)),
    (double,       fixed_comission,  N(3, 2)),
    (double,       fixed_discount,   N(3, 2)),
    (int,          discount_group,   N(2)),
    (bool,         active,           L()),
    (bool,         needs_activation, L()))
  // clang-format on
};

enum class TerminalRole { kFundamental = 0, kImportant = 1, kSecondary = 2, kDevicesOnly = 3 };

struct TerminalRow {
  // clang-format off
  TABLE_FIELDS(TerminalRow,
    (int,          mpos_codg, N(6).Key()),
    (std::string,  mpos_nome, C(18)),
    (int,          mpos_talt, N(2)),
    (int,          mpos_ttec, N(2)),
    (int,          mpos_clbm, N(1)),
    (int,          mpos_tscr, N(1)),
    (TerminalRole, mpos_tipo, N(1)),
    (bool,         mpos_rato, L()),
    (int,          mpos_scxa, N(5)),
    (int,          mpos_scxb, N(5)),
    (int,          mpos_scya, N(5)),
    (int,          mpos_scyb, N(5)))
  // clang-format on
};

// A key of a terminal's keyboard with its function, or a step of a recorded key sequence.
struct TerminalKeyRow {
  // clang-format off
  TABLE_FIELDS(TerminalKeyRow,
    (int, mtec_post, N(6).Key()),
    (int, mtec_codg, N(6).Key()),
    (int, mtec_func, N(3)),
    (int, mtec_valo, N(9)))
  // clang-format on
};

extern Table<AreaRow> gtrltloc;
extern Table<AreaSettingRow> localsetting;
extern Table<MapAreaRow> gtrltmap;
extern Table<MapPointRow> gtrltpoints;
extern Table<HappyHourRow> gtrlhapy;
extern Table<ReservationRow> gtrlrsv;
extern Table<TableNameRow> gtrltali;
extern Table<CardSeriesRow> cardseries;
extern Table<TerminalRow> gtrltpos;
extern Table<TerminalKeyRow> gtrlttec;
