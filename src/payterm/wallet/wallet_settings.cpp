/*
 * Splits the WALLETPT setting at semicolons into one structure, built at the first call and shared
 * by every later one.
 */
#include "payterm/wallet/wallet_settings.h"

#include <vector>

#include "core/log.h"
#include "core/settings.h"
#include "core/text.h"

namespace {

constexpr std::size_t kAuthorisationLength = 255;
constexpr std::size_t kLabelLength = 31;

WalletSettings ReadWalletSettings() {
  const std::vector<std::string> parts = Split(ProgramSettings.GetString("WALLETPT"), ';');
  // The label alone may be left out. The defaults returned here have entity 0, which turns wallet
  // payments off.
  if (parts.size() < 3) {
    LogMessage(LogClass::kFlow, 1, "WalletPT: Invalid ini configuration");
    return {};
  }
  return {.entity = ParseIntAnyBase(StrTrim(parts[0])),
          .authorisation = parts[1].substr(0, kAuthorisationLength),
          .payment_code = ParseInt(StrTrim(parts[2])),
          .label = parts.size() > 3 ? parts[3].substr(0, kLabelLength) : std::string()};
}

}  // namespace

const WalletSettings& GetWalletSettings() {
  static const WalletSettings settings = ReadWalletSettings();
  return settings;
}

int GetWalletPaymentMethodCode() { return GetWalletSettings().payment_code; }
