#pragma once

// Every movement of money of the business day: a double entry in `cashier`, from the giving
// ("credit") side to the receiving ("debt") side, in one pay method.

#include <array>
#include <string>
#include <string_view>

#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/documents.h"

inline constexpr int kPayMethodCount = 100;
inline constexpr int kCashPayMethod = 1;
using PayMethodAmounts = std::array<double, kPayMethodCount>;

inline constexpr int kMovementVariant = 100;
inline constexpr int kTillReceipt = 33;
inline constexpr int kTillOutgoing = 34;
inline constexpr int kTransfer = 35;
// A money movement with its own coupon and number.
inline constexpr int kOwnCouponBit = 0x20;
// A movement that keeps the number its writer gave it.
inline constexpr int kKeepsNumberBit = 0x10;

// The operation that the rules test: a variant is tested as its plain code, though stored as it is.
constexpr int MovementOperation(int doc_type) {
  return doc_type >= kMovementVariant ? doc_type - kMovementVariant : doc_type;
}

// The sales on a client's account, whose movements debit the account.
constexpr bool IsClientAccountOperation(int operation) {
  return operation == 18 || operation == 24 || operation == 26;
}

// Whether the till's receipt from a client's account paid that client's sale: a sale to a known
// client that is not charged to the account is written as the sale debiting the account and this
// receipt crediting it back, of equal session number, pay method and value.
bool SettlesClientSale(const CashierMovement& receipt, const CashierMovement& sale);

// The longest description a movement keeps.
inline constexpr std::size_t kMovementDescriptionWidth = 18;

// A movement of the value in the pay method from the credit side to the debt side, its
// description cut to what the row keeps.
CashierMovement MakeMovement(int doc_type, CashierEntity debt_type, int debt_number,
                             CashierEntity credit_type, int credit_number, int pay_method,
                             double value, std::string_view description);

enum class MovementResult { kStored = 0, kRefused = -1 };

// Refused when a cashier on either side is not available to the acting employee (the terminal's
// current one for 0), or when the row cannot be stored; then nothing has changed. A zero value
// without force stores nothing and counts as stored.
[[nodiscard]] MovementResult RegisterCashierMovement(CashierMovement movement, bool remote,
                                                     const char* title, int employee, bool force);
// Stamps and stores one row, posts the client accounts and opens the drawers. A duplicate key is
// reported and changes nothing.
[[nodiscard]] bool StoreCashierMovement(CashierMovement movement, bool remote, int employee,
                                        bool force);
// False when the server could not store the number.
[[nodiscard]] bool AssignMovementDocNumber(CashierMovement& movement);
// Keeps a client account's totals; any other entity has none.
void PostClientAccountMovement(CashierEntity type, int number, double amount);

// What the entity received less what it gave today; per pay method too when asked.
double EntityBalance(CashierEntity type, int number, PayMethodAmounts* per_method = nullptr);
// What the giving cashier holds in the movement's pay method; no limit when it is not a cashier.
double SourceCashierBalance(const CashierMovement& movement);
// Received from compensation less given to it.
double CashierCompensationNet(int cashier);
// The count at the cashier's close, in every pay method but 0.
double CashierCountedTotal(int cashier);

// The printed name of an entity; empty for one that is not printed.
std::string FormatEntityName(CashierEntity type, int number);
// The big title of a movement's coupon.
std::string MovementCouponName(const CashierMovement& movement);
// The title of the operation's coupon when the caller gives none.
std::string DefaultMovementTitle(int doc_type);
// The digit that an entity gives the name of its coupon exclusion key.
int ExclusionEntityDigit(CashierEntity type, int number);
// True when the key "EXCL%c%c" for the movement's sides says not to print its coupon.
bool IsMovementCouponExcluded(const CashierMovement& movement);

// Prints the movement's coupon on the printer of its cashier, else on the system printer.
void PrintMovementCoupon(const CashierMovement& movement, std::string_view title);
// Opens a cashier's drawer (the cashier's own for -1, and then only when it opens by itself) and
// writes the audit line. False when no drawer took the message.
bool OpenDrawerWithAudit(int cashier, int drawer, int employee, bool automatic);

// The operation under which the payments of a closed document of that type are booked in
// `cashier`.
int DocTypeToCashierOperation(int document_type);
// The tax number recorded on the payment movements of a document, in a day's movements; the first
// in text order, empty when none.
std::string FindDocumentByTypeAndNumber(const Table<CashierMovement>& day,
                                        const DocumentHeaderRow& header);
