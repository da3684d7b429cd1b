/*
 * Tests a total against its area's minimum; 9.9999999 still reaches 10.
 */
#include "service/closing/invoice_minimum.h"

#include "tabledb/config_keys.h"

namespace {

constexpr double kNoMinimum = 999999.0;

}  // namespace

bool MinimumInvoiceReached(double total, int area) {
  return total >= FindConfigNumber("MINFAC", area).value_or(kNoMinimum) - 0.000001;
}
