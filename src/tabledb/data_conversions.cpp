#include "tabledb/data_conversions.h"

#include "core/text.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/transaction.h"

namespace {

constexpr std::string_view kOldPaymentMethod = "MPAG";
// Imports of the payment-method table add it, so that old rows are not converted over them.
constexpr int kImportedMethodsMark = 100000;
// The old rows could not be numbered 0.
constexpr int kOldCodeOfMethodZero = 9;
constexpr char kPaidElectronically = 'T';

// The row's text holds the short name in two characters, the symbol and the electronic mark.
PaymentMethodRow MethodFromParameter(const ParamRow& parameter) {
  PaymentMethodRow method;
  method.code = ParseInt(parameter.code);
  if (method.code == kOldCodeOfMethodZero) method.code = 0;
  method.parent = method.code;
  method.name = parameter.description;
  method.rate = parameter.param_value;
  const std::string_view text = parameter.text;
  method.sigla = text.substr(0, 2);
  if (text.size() > 2) {
    method.psymbol = text.substr(2, 1);
    method.autopay = text.size() > 3 && text[3] == kPaidElectronically;
  } else {
    method.psymbol = "A";
  }
  method.forpay = method.change = method.code != 0;
  return method;
}

}  // namespace

bool ConvertPaymentParameters() {
  const std::vector<ParamRow> parameters = gtrltprm.RowsWithKey(std::string(kOldPaymentMethod));
  if (parameters.empty()) return true;
  Transaction transaction;
  if (!paymentmethod.ExistsByKey(kImportedMethodsMark)) {
    for (const ParamRow& parameter : parameters) {
      if (!paymentmethod.InsertOrUpdate(MethodFromParameter(parameter))) return false;
    }
  }
  gtrltprm.EraseByKey(std::string(kOldPaymentMethod));
  return paymentmethod.Save() && gtrltprm.Save() && transaction.Commit();
}
