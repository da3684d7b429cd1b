#pragma once

// The business day, the tills, who is clocked in, every movement of money and the ways to pay.

#include <cstdint>
#include <string>

#include "tabledb/row_fields.h"
#include "tabledb/table.h"

// The one row: the business date.
struct BusinessDateRow {
  // clang-format off
  TABLE_FIELDS(BusinessDateRow,
    (DayNumber, data, D().Key()))
  // clang-format on
};

struct CashierDefinition {
  // clang-format off
  TABLE_FIELDS(CashierDefinition,
    (int,         codigo,      N(2).Key()),
    (std::string, dscr,        C(19)),
    (int,         auto_,       N(1)),  // 1: the drawer opens by itself on money movements.
    (int,         impr,        N(2)),  // The printer of its coupons.
    (int,         gaveta,      N(2)),  // Its drawer.
    (int,         aberta,      N(1)),  // 1 while open.
    (int,         turno,       N(2)),  // The current shift.
    (int,         single_user, N(1)),
    (std::string, reserved,    C(6)),
    (int,         ndent,       N(9)),
    (int,         ndsai,       N(9)),
    (double,      valor_res1,  N(9, 2)),
    (double,      valor_res2,  N(9, 2)),
    (double,      valor_res3,  N(9, 2)),
    (double,      valor_res4,  N(9, 2)),
    (double,      valor_res5,  N(9, 2)),
    (double,      valor_res6,  N(9, 2)),
    (double,      valor_res7,  N(9, 2)),
    (double,      valor_res8,  N(9, 2)),
    (double,      valor_res9,  N(9, 2)))
  // clang-format on
};

// An employee's last clock-in. `numero` is 0 once clocked out.
struct ClockInRow {
  // clang-format off
  TABLE_FIELDS(ClockInRow,
    (int,          codigo,     N(6).Key()),
    (std::int64_t, hora,       N(10)),  // Seconds since 1970, local time.
    (int,          comando,    N(8)),   // The hand-held used, 0 at a terminal.
    (int,          caixa,      N(2)),
    (bool,         bolsa,      L()),    // With a purse.
    (int,          numero,     N(2)),   // The employee's shift.
    (std::string,  reserved,   C(6)),
    (double,       valor_res1, N(9, 2)),
    (double,       valor_res2, N(9, 2)),
    (double,       valor_res3, N(9, 2)),
    (double,       valor_res4, N(9, 2)),
    (double,       valor_res5, N(9, 2)),
    (double,       valor_res6, N(9, 2)),
    (double,       valor_res7, N(9, 2)),
    (double,       valor_res8, N(9, 2)),
    (double,       valor_res9, N(9, 2)))
  // clang-format on
};

// What a till kept at its close, for its next opening.
struct CashierTransportRow {
  // clang-format off
  TABLE_FIELDS(CashierTransportRow,
    (int,    code,       N(6).Key()),
    (int,    pay_method, N(4).Key()),
    (double, value,      N(9, 2)))
  // clang-format on
};

// Who gives and who receives the money of a movement.
enum class CashierEntity {
  kCashier = 0,
  kEmployeePurse = 1,
  kClientAccount = 2,
  kEmployeeAccount = 3,
  kOther = 4,  // Numbered by OtherEntity.
  kCashierCount = 9,
};

enum class OtherEntity { kSales = 0, kPurchases = 1, kTransport = 2, kCompensation = 3 };

// One movement of money in one way of paying, from the credit side to the debt side.
struct CashierMovement {
  // clang-format off
  TABLE_FIELDS(CashierMovement,
    (int,           doc_type,             E(2).Key()),  // The operation; 100 more for a variant.
    (int,           doc_number,           N(9).Key()),
    (int,           abs_number,           N(9)),
    (DayNumber,     cashier_date,         D()),
    (std::string,   cashier_hour,         C(5)),
    (CashierEntity, debt_entity_type,     N(2)),
    (int,           debt_entity_number,   N(6)),
    (CashierEntity, credit_entity_type,   N(2)),
    (int,           credit_entity_number, N(6)),
    (int,           pay_method,           N(2).Key()),
    (double,        cashier_value,        N(10, 2)),
    (std::string,   description,          C(18)),
    (std::string,   nif,                  C(32)))
  // clang-format on
};

enum class SessionOperationType {
  kCashierOpened = 21,
  kCashierClosed = 22,
  kClockIn = 31,
  kClockOut = 32,
  kDrawerOpened = 41,
  kAttendanceIn = 51,
  kAttendanceOut = 52,
};

// One opening, closing, clock-in, clock-out or drawer opening.
struct SessionOperation {
  // clang-format off
  TABLE_FIELDS(SessionOperation,
    (int,                  abs_number,     N(9).Key()),
    (DayNumber,            session_date,   D()),
    (std::string,          session_hour,   C(5)),
    (int,                  cashier_code,   N(2)),
    (int,                  shift_number,   N(2)),
    (SessionOperationType, operation_type, N(2)),
    (int,                  employee_code,  N(6)))
  // clang-format on
};

struct PaymentMethodRow {
  // clang-format off
  TABLE_FIELDS(PaymentMethodRow,
    (int,         code,         N(6).Key()),
    (int,         parent,       N(6)),  // The head of its group; its own code when none.
    (std::string, user_code,    C(10)),
    (double,      tax,          N(2, 2)),  // Commission in percent.
    (double,      rate,         N(4, 3)),  // Exchange factor.
    (int,         suggest,      N(2)),
    (std::string, name,         C(30)),
    (int,         used,         N(1)),
    (std::string, sigla,        C(2)),
    (std::string, psymbol,      C(1)),  // 'A' to 'L', or '@' for a method shown by its name.
    (int,         daysvalue,    N(3)),
    (bool,        autopay,      L()),  // Paid through the electronic payment system.
    (bool,        forpay,       L()),  // Offered when selling.
    (bool,        forfc,        L()),  // Counted in the financial close.
    (bool,        change,       L()),  // Change may be given.
    (bool,        deleted,      L()),
    (DayNumber,   deleted_date, D()))
  // clang-format on
};

enum class MobilePayStatus { kConfirming = 0, kConfirmed = 1, kFailed = 2, kUnknownTable = 3 };

// One operation reported by the mobile wallet.
struct MobilePayRow {
  // clang-format off
  TABLE_FIELDS(MobilePayRow,
    (std::int64_t,    code,             N(10).Key()),
    (std::string,     ext_email,        C(20)),
    (std::int64_t,    transaction_id,   N(10)),
    (std::string,     mb_ref,           C(20)),
    (std::string,     operation_id,     C(40)),
    (std::string,     event,            C(20)),
    (std::string,     currency,         C(10)),
    (std::string,     ext_customerid,   C(20)),
    (double,          amount,           N(10, 2)),
    (std::string,     operation_status, C(20)),
    (std::string,     user,             C(20)),
    (std::string,     method,           C(10)),
    (MobilePayStatus, status,           N(3)),
    (int,             process,          N(9)),
    (DayNumber,       date,             D()),
    (std::string,     time,             C(5)))
  // clang-format on
};

// What a loyalty step did to a sale (offlineloyalty.event).
enum class LoyaltyEvent { kClosing = 0, kAfterPayment = 1, kCancellation = 2 };

// A loyalty step that could not reach the loyalty system, kept until the server replays it.
struct OfflineLoyaltyRow {
  // clang-format off
  TABLE_FIELDS(OfflineLoyaltyRow,
    (int,          process,     N(10).Key()),
    (LoyaltyEvent, event,       N(2).Key()),
    (DayNumber,    date,        D()),
    (std::string,  card_number, C(60)))  // Typed at a closing only.
  // clang-format on
};

// One financial movement of a business day: a deposit, a value taken, an expense, or the totals
// of a card network's contract at the close of a terminal's period.
struct FinancialCloseRow {
  // clang-format off
  TABLE_FIELDS(FinancialCloseRow,
    (DayNumber,   dia,    D().Key()),
    (int,         codigo, N(6).Key()),  // The movement: 40000 + 10 x method for a deposit.
    (int,         nseq,   N(4).Key()),  // From 1 within the day's code.
    (int,         taxa,   N(3).Key()),  // A tax code; a card contract's number of operations.
    (std::string, ndoc,   C(24)),
    (double,      valor,  N(10, 2)),
    (double,      valor2, N(10, 2)))  // VAT, a commission or a discount.
  // clang-format on
};

// The balance that the financial close carries from day to day in a payment method; only one that
// is not zero has a row.
struct FinancialBalanceRow {
  // clang-format off
  TABLE_FIELDS(FinancialBalanceRow,
    (int,    mpag,  N(2).Key()),
    (double, valor, M(10, 2)))
  // clang-format on
};

// The payment methods of the financial close as an older import left them, read where the methods
// carry no marker of their own.
struct OlderPayMethodRow {
  // clang-format off
  TABLE_FIELDS(OlderPayMethodRow,
    (int,         code,    N(6).Key()),
    (double,      tax,     N(2, 2)),  // Commission in percent.
    (std::string, name,    C(30)),
    (int,         suggest, N(2)),
    (int,         used,    N(1)))
  // clang-format on
};

enum class AccountUse {
  kExpense = 1,
  // 2 to 4: accounts of external movements.
  kExternalOutput = 2,
  kExternalInput = 3,
  kExternalOther = 4,
};

// An account of the financial close: an expense, or an external movement of money.
struct AccountRow {
  // clang-format off
  TABLE_FIELDS(AccountRow,
    (int,         code,  N(6).Key()),
    (std::string, name,  C(30)),
    (std::string, sigla, C(5)),
    (int,         used,  N(1)))  // An AccountUse.
  // clang-format on
};

struct TaxRateRow {
  // clang-format off
  TABLE_FIELDS(TaxRateRow,
    (int,    code, N(2).Key()),
    (double, tax,  N(2, 2)))  // The rate in percent.
  // clang-format on
};

// An envelope of cash in the safe.
struct EnvelopeRow {
  // clang-format off
  TABLE_FIELDS(EnvelopeRow,
    (int,         envelope_codigo,  N(6).Key()),  // One above the highest when made.
    (std::string, envelope_envcode, C(20).Key()),
    (double,      envelope_value,   M(10, 2)),
    (DayNumber,   envelope_dia,     D()))
  // clang-format on
};

enum class EnvelopeOperation { kRemoved = 0, kPlaced = 1, kSeen = 2 };

// What was done with an envelope: placed in the safe, removed from it, or seen at a shift's close.
struct EnvelopeOperationRow {
  // clang-format off
  TABLE_FIELDS(EnvelopeOperationRow,
    (EnvelopeOperation, envop_operation, N(6).Key()),
    (std::string,       envop_envcode,   C(20).Key()),
    (double,            envop_value,     M(10, 2)),
    (DayNumber,         envop_dia,       D().Key()),
    (int,               envop_hora,      N(10).Key()),  // Seconds since midnight.
    (int,               envop_user,      N(6)))
  // clang-format on
};

extern Table<BusinessDateRow> gtrldata;
extern Table<CashierDefinition> gtrlcaix;
extern Table<FinancialCloseRow> fechofin;
extern Table<FinancialBalanceRow> fcbalance;
extern Table<OlderPayMethodRow> fps_dat;
extern Table<AccountRow> ccontas_dat;
extern Table<TaxRateRow> iva_dat;
extern Table<EnvelopeRow> gtrlenv;
extern Table<EnvelopeOperationRow> gtrlenvo;
extern Table<ClockInRow> gtrlses;
extern Table<CashierTransportRow> cashiertransport;
extern Table<CashierMovement> cashier;
extern Table<SessionOperation> session;
extern Table<PaymentMethodRow> paymentmethod;
extern Table<MobilePayRow> mobilepaytrans;
extern Table<OfflineLoyaltyRow> offlineloyalty;
