#pragma once

// Payments by mobile wallet. A consultation prints the bill's payment references, which hide its
// process number; the customer pays one in the wallet, and the wallet service calls back the
// site's HTTP server with the operation. Each operation is stored in `mobilepaytrans`, confirmed
// with the service through the plug-in "plugins/walletpt", and its receipt printed.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

bool IsWalletPaymentEnabled();
// The payment references of a bill: 20 digits (entity, enciphered process, cents), and the short
// one ("entity*reference amount", in base 32 with a check digit).
std::string FormatWalletReference(int process, double amount);
std::string FormatWalletShortReference(int process, double amount);
// The label printed with the references; blank for none.
std::string GetWalletLabel();
// A notification of the wallet service: 0 for an empty body, one that is not JSON, or a failed
// operation; else 1 (also for an event that it ignores).
int HandleWalletCallback(std::string_view body);

// The process number below 10,000,000 enciphered into another below it, keyed by the installation.
int EncipherWalletProcess(int process);
// Back again; none for a value outside 0 to 9,999,999.
std::optional<int> DecipherWalletProcess(std::int64_t reference);
// Bijective base 32 in the z-base-32 alphabet: 0 is "y", 32 "yy".
std::string WalletBase32(std::int64_t value);
// The Verhoeff check digit of a text of decimal digits.
int VerhoeffCheckDigit(std::string_view digits);

// Where a wallet payment's process stands, from the rooms that keep tables: the room of tables
// registers it once, in its own file.
struct WalletTables {
  // The process of the first open table whose process number modulo 10,000,000 is this one.
  std::function<std::optional<int>(int reference)> find_open;
  // The open table's name and the printers of its area for consultations; none when no table is
  // open under the process.
  std::function<std::optional<std::pair<std::string, std::vector<int>>>(int process)> open_table;
};
class WalletTablesRegistration {
 public:
  explicit WalletTablesRegistration(WalletTables tables);
};
