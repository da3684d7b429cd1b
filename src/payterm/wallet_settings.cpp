/*
 * Splits WALLETPT at every call and parses its third field, keeping nothing between calls.
 */
#include "payterm/wallet_settings.h"

#include "core/settings.h"
#include "core/text.h"

int GetWalletPaymentMethodCode() {
  constexpr std::size_t kPaymentCodeField = 2;
  const std::vector<std::string> fields = Split(ProgramSettings.GetString("WALLETPT"), ';');
  return fields.size() > kPaymentCodeField ? ParseInt(StrTrim(fields[kPaymentCodeField])) : 0;
}
