/*
 * Moves the given tables from one employee to another and prints what was moved, in a single pass.
 * Each transfer is made while the slip is being built, and the value it gives back becomes both
 * that table's row and a part of the total.
 */
#include "cash/product_transfer.h"

#include "core/clock.h"
#include "core/format.h"
#include "core/money.h"
#include "core/translation.h"
#include "printing/print_job.h"
#include "printing/system_printer.h"
#include "service/tables/employee_tables.h"
#include "shop/business_day.h"
#include "tabledb/dictionary/people.h"

double TransferProducts(int from, int to, const std::vector<int>& tables) {
  const std::optional<EmployeeRow> giver = gtrlmemp.FindByKey(from);
  const std::optional<EmployeeRow> taker = gtrlmemp.FindByKey(to);
  // Tested before the first transfer, because the slip needs both names and no table may move
  // without them.
  if (!giver || !taker) return 0;
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  job.AddDoubleCentredLine(TranslateText("PRODUCT\aC20"));
  job.AddDoubleCentredLine(TranslateText("TRANSFER\aC20"));
  job.AddSeparatorLine(1);
  const HmsTime now = GetNowSplit().time;
  job.AddCentredLine(Format("%s  %02d:%02d", DateToText(GetLogicDate()), now.hour, now.minute));
  job.AddSeparatorLine(1);
  job.AddLine(Format("%18s -> %-18s", giver->internal_name, taker->internal_name));
  job.AddSeparatorLine(1);
  double total = 0;
  for (const int table : tables) {
    // Values of 12 and 8 print as two rows and a total of 20.
    const double moved = TransferTableOwnership(from, to, table);
    job.AddTableRow(TranslateText("Table %-5d %28s\aLEN 40", table, FormatMoney(moved)));
    total += moved;
  }
  job.EndTable();
  job.AddLine(TranslateText("Total %34s\aLEN 40", FormatMoney(total)));
  job.AddCode(PrintJobCode::kEndDocument);
  job.Send(GetSystemPrinter(), nullptr);
  return total;
}
