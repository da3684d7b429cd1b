/*
 * Converts the payment rows of the parameter table gtrltprm, those of type MPAG, into rows of
 * paymentmethod, and checks both tables after opening them again. The fixture saves three payment
 * parameters and one tax row, which the conversion must leave alone. The second test shows that
 * existing payment methods stop the copying but not the erasing.
 */
#include "tabledb/data_conversions.h"

#include <gmock/gmock.h>

#include "support/temporary_site.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/params.h"

namespace {

using testing::IsEmpty;

class PaymentParameters : public testing::Test {
 protected:
  PaymentParameters() {
    EXPECT_TRUE(gtrltprm.Open());
    EXPECT_TRUE(paymentmethod.Open());
    // The last text packs several values: "USCT" holds the sigla "US", the psymbol "C" and a "T"
    // that turns autopay on.
    for (const auto& [code, name, value, text] :
         std::vector<std::tuple<std::string, std::string, double, std::string>>{
             {"9", "Change", 1, "TR"}, {"1", "Cash", 1, "CAA"}, {"3", "Dollar", 0.9, "USCT"}}) {
      EXPECT_TRUE(gtrltprm.Insert(ParamRow{"MPAG", code, name, value, text}));
    }
    EXPECT_TRUE(gtrltprm.Insert(ParamRow{"TIVA", "1", "Normal", 23}));
    EXPECT_TRUE(gtrltprm.Save());
  }

  TemporarySite site;
};

TEST_F(PaymentParameters, BecomePaymentMethodsAndAreErased) {
  ASSERT_TRUE(ConvertPaymentParameters());
  ASSERT_TRUE(paymentmethod.Open());
  ASSERT_TRUE(gtrltprm.Open());

  // The parameter with code 9 becomes method 0, while codes 1 and 3 are kept. Its text "TR" ends
  // after the sigla, so psymbol falls back to "A".
  const PaymentMethodRow change = paymentmethod.RowOrEmpty(0);
  EXPECT_EQ(change.name, "Change");
  EXPECT_EQ(change.sigla, "TR");
  EXPECT_EQ(change.psymbol, "A");
  EXPECT_FALSE(change.autopay || change.forpay || change.change);

  const PaymentMethodRow cash = paymentmethod.RowOrEmpty(1);
  EXPECT_EQ(cash.parent, 1);
  EXPECT_EQ(cash.sigla, "CA");
  EXPECT_EQ(cash.psymbol, "A");
  EXPECT_EQ(cash.rate, 1.0);
  EXPECT_FALSE(cash.autopay);
  EXPECT_TRUE(cash.forpay && cash.change);

  const PaymentMethodRow dollar = paymentmethod.RowOrEmpty(3);
  EXPECT_EQ(dollar.psymbol, "C");
  EXPECT_EQ(dollar.rate, 0.9);
  EXPECT_TRUE(dollar.autopay);

  EXPECT_EQ(paymentmethod.size(), 3);
  EXPECT_THAT(gtrltprm.RowsWithKey(std::string("MPAG")), IsEmpty());
  EXPECT_TRUE(gtrltprm.ExistsByKey(std::string("TIVA"), std::string("1")));
}

TEST_F(PaymentParameters, AreOnlyErasedWhenTheMethodsWereImported) {
  PaymentMethodRow imported;
  imported.code = 100000;
  // Even a row marked deleted counts as an imported method. The table therefore stays at this one
  // row, and the three parameters are erased without being copied.
  imported.deleted = true;
  ASSERT_TRUE(paymentmethod.Insert(imported));
  ASSERT_TRUE(paymentmethod.Save());

  ASSERT_TRUE(ConvertPaymentParameters());
  ASSERT_TRUE(paymentmethod.Open());
  ASSERT_TRUE(gtrltprm.Open());
  EXPECT_EQ(paymentmethod.size(), 1);
  EXPECT_THAT(gtrltprm.RowsWithKey(std::string("MPAG")), IsEmpty());
}

}  // namespace
