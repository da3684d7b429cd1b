#pragma once

// What a card or bar-code reader does with each code it ends: in the normal mode it hands it to
// the screens; otherwise it validates it (a unique code with the server, or a table card by the
// table's state), shows the outcome on its validation display, opens or refuses the gate, credits
// a beverage dispenser, and writes the audit line.

#include <optional>
#include <string>
#include <string_view>

class Device02010000;

// Refusals of the reader's own, beside the unique-code results of shop/unique_codes.h.
inline constexpr int kCodeRefused = -1;            // No prefix, a refused table card or request.
inline constexpr int kReservedProductFailed = -2;  // A valid code whose product was not requested.

// The gate's message: 8 opens it, 9 says no.
inline constexpr std::uint8_t kAccessGranted = 8;
inline constexpr std::uint8_t kAccessDenied = 9;

// The rules of table cards, by their stored value.
enum class TableCardRule {
  kNotUsed = 0,
  kBeingUsed = 1,
  kFreeAlreadyUsed = 2,
  kPaid = 3,
  kFree = 4,
  kActivate = 5,
};

struct CodeOutcome {
  int result = 0;
  std::string reason;
};

// Validates the code as read and acts on the result.
CodeOutcome ProcessReaderCode(Device02010000& reader, std::string_view code_as_read);

// A request of up to two products (0 for none) for the employee on the table, each at its price or,
// without one, at the RESPEU level or the table's price. 0, or -1 with the reason.
int RequestProductsToTable(int table_number, int employee, int first_product,
                           std::optional<double> first_price, int second_product,
                           std::optional<double> second_price, std::string& reason);

// The check digit of a 12-character code: 3 times its odd positions and once its even ones.
int MisalignedCodeCheckDigit(std::string_view code);
