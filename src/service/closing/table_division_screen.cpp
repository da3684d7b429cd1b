/*
 * Divides a bill into several documents and sends them as one close. The division is a vector in
 * which element 0 holds what stays at the table and elements 1 to `parts` are the documents. The
 * screen moves lines between these elements, by hand or by a computed division, and takes a
 * payment for each part. On OK the parts are numbered and opened, element 0 is copied into the
 * table and Mesa::SendClose gets the whole vector; on Cancel the vector is simply dropped.
 */
#include "service/closing/table_division_screen.h"

#include "core/clock.h"
#include "core/format.h"
#include "core/money.h"
#include "core/scheduler.h"
#include "network/document_counters.h"
#include "screen/entry_dialog.h"
#include "screen/help.h"
#include "screen/message_dialog.h"
#include "screen/widgets.h"
#include "service/closing/bill_division.h"
#include "service/closing/line_transfer.h"
#include "service/closing/payment_rules.h"
#include "service/closing/payment_screen.h"
#include "service/closing/transfer_buttons_screen.h"
#include "service/request/line_list_screen.h"
#include "tabledb/dictionary/people.h"

namespace {

enum Command : CommandCode {
  kOk = 5,
  kCancel = 6,
  kAutomatic = 7,
  kWanted = 8,
  kHelp = 9,
  kPay = 10,
  kExact = 11,
  kParts = 12,
};

constexpr int kHelpTopic = 5062;

// Builds one row in the column order of the list: wanted value, actual total, "@F" for a fixed
// value, method and client. Method and client come from the first payment line and stay blank
// while the part has none.
std::string PartRow(const fac_rec& part) {
  std::string method;
  std::string client;
  if (!part.record.payments.empty()) {
    const PaymentLine& line = part.record.payments.front();
    method = PaymentMethodName(line.method);
    if (const auto row = gtrlmcli.FindByKey(line.client)) client = row->name;
  }
  return Format("%s\t%s\t%s\t%s\t%s", FormatMoney(part.wanted_value),
                FormatMoney(part.table.total()), part.fixed ? "@F" : "", method, client);
}

// A progress window while the search runs, which lets the other work go on.
void DivideWithProgress(const Mesa& table, std::vector<fac_rec>& division) {
  Window window({25, 25, 30, 5}, "Estimate");
  window.Centre();
  Bar& progress = window.Add<Bar>({1, 1, 28}, "Progress");
  window.show();
  // The clock seeds the search, so running it again on the same bill may give another division.
  DivideGenetically(table, division, static_cast<std::uint32_t>(TickClock()), [&](int percent) {
    progress.SetValue(percent);
    RunScheduler({.timeout_ms = 0}, "Genetico::Optimize");
  });
}

// Opens each part with its own process number, and sends the division as one close.
bool SendDivision(Mesa& table, std::vector<fac_rec>& division) {
  // Element 0 is the remainder and not a document, so it takes no process number.
  const int parts = static_cast<int>(division.size()) - 1;
  // Takes all the numbers in one request and gets the last one back: with 3 parts and 120
  // returned, the parts use 118, 119 and 120. It comes first, so a failure returns before the
  // table is changed.
  const std::optional<std::int64_t> last = GetCounterForCurrentSeries(kProcessCounter, parts);
  if (!last) return false;
  int next = static_cast<int>(*last) - parts + 1;
  division[0].table.CopyTo(table);
  table.NumberSecondListLines();
  table.RecomputeTotal();
  // The cancellations of a table left without lines go with the first part that has lines.
  if (table.lines.empty() && !table.cancellations.empty()) {
    for (int index = 1; index <= parts; ++index) {
      if (division[index].table.lines.empty()) continue;
      division[index].table.cancellations = std::move(table.cancellations);
      // A moved-from list has no promised content, so it is emptied explicitly.
      table.cancellations.FreeLines();
      break;
    }
  }
  for (int index = 1; index <= parts; ++index) {
    Mesa& part = division[index].table;
    // A part without lines is not opened and uses no number; SendClose passes over it as well.
    if (part.lines.empty()) continue;
    // Both values are read before Open. The client is written back afterwards, so that it holds
    // whatever Open does to the header.
    const int people = part.opening.persons;
    const int client = part.opening.client_code;
    static_cast<void>(part.Open(table.opening.opening_emp, people, next++));  // Numbered already.
    part.opening.client_code = client;
  }
  for (fac_rec& element : division) {
    element.table.NumberSecondListLines();
    element.table.RecomputeTotal();
    if (!element.record.payments.empty()) {
      std::vector<PaymentLine> lines = element.record.payments;
      // Lines may have been transferred after the payment was chosen, so the first payment line
      // takes the part's final total. This has to follow RecomputeTotal.
      lines.front().amount = element.table.total();
      element.record.SetPayments(lines);
    }
  }
  division[0].table.CopyTo(table);
  // While the table keeps lines, SendClose skips element 0 and closes the others.
  return table.SendClose(division);
}

}  // namespace

// Returns 0 when cancelled, otherwise the result of the division screen. The box takes two digits,
// so at most 99 documents can be asked for here, well under kMostDivisionParts.
int AskDivisionParts(Mesa& table, const EmployeeRow& employee) {
  Window window({28, 22, 24, 14}, "Table Division");
  window.Centre();
  TextBox& count = window.Add<TextBox>(
      {1, 1, 22}, "N. of Documents",
      TextBoxOptions{.format = FieldFormat::kInteger, .max_length = 2, .text = "2"});
  window.Add<CancelButton>({1, 8}, kCancel);
  window.Add<OkButton>({13, 8}, kOk);
  for (;;) {
    const CommandCode command = window.Run({.exitable = true});
    if (command == kOk) {
      window.hide();
      return TableDivisionScreen(table, count.GetInt(), employee);
    }
    if (command == kCancel || ExitRequested()) {
      ClearEscape();
      return 0;
    }
  }
}

// A count of zero or less, too many parts, Cancel and a failed send all give 0.
int TableDivisionScreen(Mesa& table, int parts, const EmployeeRow& employee) {
  if (parts <= 0) return 0;
  if (parts > kMostDivisionParts) {
    ShowErrorDialog(ErrorType::kInternal, "Not possible to divide in more than 255 parts.");
    return 0;
  }
  std::vector<fac_rec> division = MakeDivision(table, parts, employee.code);
  Window window({9, 6, 61, 42}, "Division");
  window.Centre();
  Lista& rest = window.Add<Lista>({1, 1, 22, 20}, "Consumption at Table");
  Lista& current = window.Add<Lista>({31, 1, 29, 20}, "Partial Consumption");
  rest.SetStyle(ListStyle::kAmounts);
  current.SetStyle(ListStyle::kAmounts);
  TransferButtons buttons(window, {24, 1}, "Qt.", 4, CellSpan{39, 22, 10});
  Lista& list = window.Add<Lista>({1, 22, 37, 13}, "Requested\tActual\tPri\tPM\tClient", kParts);
  list.SetColumns({{0}, {72}, {144}, {176}, {232}});
  list.SetCodeOnNoChange(true);
  window.Add<Botao>({50, 22, 10, 6}, "Wanted Value", kWanted, ButtonFace{Icon::kEdit});
  window.Add<Botao>({39, 29, 21, 6}, "Pay", kPay, ButtonFace{Icon::kPayment});
  window.Add<HelpButton>({1, 36}, kHelp);
  window.Add<Botao>({12, 36, 12, 6}, "Automatic\\Division", kAutomatic,
                    ButtonFace{Icon::kStatistics});
  window.Add<Botao>({25, 36, 12, 6}, "Exact\\Division", kExact, ButtonFace{Icon::kStatistics});
  window.Add<CancelButton>({39, 36}, kCancel);
  window.Add<OkButton>({50, 36}, kOk);

  // Stays at 1 or above, because element 0 is the remainder shown in the left list.
  int selected = 1;
  for (;;) {
    // Transfers and divisions move lines between the elements, so the totals are brought up to
    // date before each redraw.
    for (fac_rec& element : division) element.table.RecomputeTotal();
    ShowTableLines(&rest, division[0].table, false);
    ShowTableLines(&current, division[selected].table, false);
    list.Clear();
    for (int index = 1; index <= parts; ++index) list.AddItem(PartRow(division[index]), index);
    list.SelectCode(selected);

    const CommandCode command = window.Run();
    // Lines move between the remainder and the selected part only. To pass a line from part 1 to
    // part 2 by hand, it goes back to the table first.
    if (buttons.Transfer(command, &rest, &current, division[0].table, division[selected].table)) {
      continue;
    }
    switch (command) {
      case kParts:
        // Keeps the selection off the remainder if the list reports no part.
        selected = static_cast<int>(std::max<CommandCode>(1, list.SelectedCode()));
        break;
      case kWanted: {
        const std::optional<std::string> typed = RunEntryDialog(
            {.title = "Wanted Value", .format = FieldFormat::kAmount, .max_length = 10});
        if (!typed) break;
        division[selected].wanted_value = ParseDouble(*typed);
        // Set before the values are distributed, so that the distribution sees this part as fixed
        // by hand.
        division[selected].fixed = true;
        DistributeWantedValues(table, division);
        break;
      }
      case kPay: {
        fac_rec& part = division[selected];
        part.table.RecomputeTotal();
        // The payment screen is opened again for as long as it reports kAdvanced. What it leaves
        // in part.record travels with the division on OK.
        for (;;) {
          const PaymentResult paid = PaymentScreen(part.table, employee, part.record, {}, true);
          if (paid != PaymentResult::kAdvanced) break;
        }
        break;
      }
      case kAutomatic:
      case kExact:
        DistributeWantedValues(table, division);
        // A negative remainder means that the parts ask for more than the bill: 60 and 50 wanted
        // from 100 leave -10. The epsilon lets small rounding differences through.
        if (division[0].wanted_value < -kQuantityEpsilon) {
          ShowWarningDialog("Total of parts is superior to the table value");
          break;
        }
        if (command == kExact) {
          DivideExactly(table, division);
        } else {
          DivideWithProgress(table, division);
        }
        break;
      case kHelp: ShowHelp(kHelpTopic); break;
      case kCancel: return 0;
      // The screen ends here even when sending fails, and the caller then gets 0.
      case kOk: window.hide(); return SendDivision(table, division) ? 1 : 0;
      default: break;
    }
  }
}
