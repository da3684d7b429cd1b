/*
 * Works out the rights to close a table from the employee's level, the printed subtotal and the
 * options of the area and this terminal.
 */
#include "service/closing/closing_rights.h"

#include "core/settings.h"
#include "service/tables/mesa.h"
#include "shop/access_rights.h"
#include "shop/area_options.h"
#include "shop/exclusions.h"
#include "tabledb/dictionary/people.h"

ClosingRights ClosingRightsOf(const Mesa& table, const EmployeeRow& employee) {
  const int level = employee.category;
  // Once the subtotal is printed, the level no longer matters for this test.
  const bool subtotal_ok = table.state.subtotal_printed ||
                           IsOptionAllowedForLevel(level, AccessOption::kCloseBeforeSubtotal);
  // The two rights are worked out apart: client_account can be true while close is false, so a
  // caller must look at both.
  return {
      .close = subtotal_ok && IsOptionAllowedForLevel(level, AccessOption::kCloseTables) &&
               !IsAccessExcluded(ExcludedAccess::kCloseTables, table.area(), POSTO),
      .client_account = !IsExternalSoftwareArea(table) && !IsManualInvoiceArea(table) &&
                        IsOptionAllowedForLevel(level, AccessOption::kToCurrentAccount),
  };
}

bool IsManualInvoiceArea(const Mesa& table) {
  return GetAreaOptionValue(table.area(), AreaSetting::kManualInvoiceImport, 0) != 0;
}

bool IsExternalSoftwareArea(const Mesa& table) {
  return table.AreaFlags().Has(AreaOption::kExternalSoftwareRecords);
}
